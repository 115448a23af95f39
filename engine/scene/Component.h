#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Node;
class Scene;
class Engine;
class RoutineSet;
class Collider2D;

// Base of all behaviour. The engine calls the hooks below; derived classes override what they need.
//
// Lifecycle, for a component on a node that is in a scene:
//   Awake      once, when the node is first active in the hierarchy (instantiation wakes a whole
//              template in tree order after its fields and references are set)
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before its first Update, even when added in the middle of a frame
//   FixedUpdate, Update, LateUpdate   while enabled
//   OnDisable  each time it stops being enabled (disable, node deactivated, destroyed); its routines stop
//   OnDestroy  once, at the end of the frame in which it (or its node) was destroyed, after Awake
class Component : public Object {
 public:
  Component();
  ~Component() override;

  Node* GetNode() const { return node_; }
  Node& node() const { return *node_; }

  // The enabled flag of the component itself; IsActiveAndEnabled also needs the node active.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabledState_; }
  bool HasStarted() const { return started_; }
  bool HasAwoken() const { return awoken_; }

  RoutineSet& Routines();

  // The per-frame hooks as bits, for the engine's walks of the live components (routines: the
  // component has a routine set to resume).
  enum FrameHook : std::uint8_t { kFrameFixedUpdate = 1, kFrameUpdate = 2, kFrameLateUpdate = 4, kFrameRoutines = 8 };

  // The trigger hooks as bits, for the physics module's bookkeeping of who listens.
  enum TriggerHook : std::uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4 };

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A crowded room has thousands of components and few of them tick: the defaults tell the engine
  // once, and from then on it walks past this component for that hook.
  virtual void FixedUpdate() { IgnoreFrameHook(kFrameFixedUpdate); }
  virtual void Update() { IgnoreFrameHook(kFrameUpdate); }
  virtual void LateUpdate() { IgnoreFrameHook(kFrameLateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Trigger overlaps of a collider on this node with `other`, sent by the physics module after a
  // fixed step (exit also when either collider is disabled or destroyed while overlapping).
  // Crowded rooms overlap in thousands of pairs: the defaults say once that they handle nothing,
  // and from then on that kind is never sent to this component (nor to its node, when no other
  // component there handles it).
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) { IgnoreTriggerHook(kTriggerEnter); }
  virtual void OnTriggerStay2D(Collider2D& /*other*/) { IgnoreTriggerHook(kTriggerStay); }
  virtual void OnTriggerExit2D(Collider2D& /*other*/) { IgnoreTriggerHook(kTriggerExit); }

  // For an override that only forwards to an empty hook of its own: call this from that empty
  // default, as the defaults above do. Never from an override that does something.
  void IgnoreTriggerHook(TriggerHook hook);
  // The same for FixedUpdate, Update and LateUpdate.
  void IgnoreFrameHook(FrameHook hook);

 private:
  friend class Node;
  friend class Engine;
  friend class Scene;
  friend class Physics2D;

  // Brings awake/enabled state in line with the node and the flag, calling hooks on transitions.
  void RefreshState();
  void RunStart();
  void RunDestroy();
  // The FrameHook bits the engine's walks still have to visit this component for.
  std::uint8_t FrameHooksWanted() const;
  void RefreshLiveHooks();  // tells the engine when FrameHooksWanted changed while live

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  std::uint8_t ignoredTriggerHooks_ = 0;  // TriggerHook bits this component said it does not handle
  std::uint8_t ignoredFrameHooks_ = 0;    // FrameHook bits this component said it does not handle
  std::size_t liveIndex_ = static_cast<std::size_t>(-1);
  std::unique_ptr<RoutineSet> routines_;
};

}  // namespace engine
