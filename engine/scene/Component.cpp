/*
 * Carries a component through awake, enable, start, disable and destroy, using flags to keep
 * repeated calls harmless. RefreshState works out whether it should be enabled, compares that with
 * enabledState_, and on a difference updates the engine's registration and runs the callback.
 * Ignored hooks and the routine set, made on first use, decide which frame hooks it wants.
 */
#include "engine/scene/Component.h"

#include "engine/routine/Routine.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

void Component::IgnoreTriggerHook(TriggerHook hook) {
  if ((ignoredTriggerHooks_ & hook) != 0) return;
  ignoredTriggerHooks_ |= hook;
  if (node_ != nullptr) node_->MarkTriggerHooksStale();
}

void Component::IgnoreFrameHook(FrameHook hook) {
  if ((ignoredFrameHooks_ & hook) != 0) return;
  ignoredFrameHooks_ |= hook;
  RefreshLiveHooks();
}

void Component::RefreshLiveHooks() {
  if (liveIndex_ == static_cast<std::size_t>(-1) || node_ == nullptr || node_->GetScene() == nullptr) return;
  node_->GetScene()->GetEngine().RefreshLiveHooks(*this);
}

std::uint8_t Component::FrameHooksWanted() const {
  // With only kFrameUpdate ignored, the fixed and late bits remain; the routines bit is added even
  // when all three are ignored.
  const auto ticks =
      static_cast<std::uint8_t>(~ignoredFrameHooks_ & (kFrameFixedUpdate | kFrameUpdate | kFrameLateUpdate));
  return static_cast<std::uint8_t>(ticks | (routines_ ? kFrameRoutines : 0));
}

RoutineSet& Component::Routines() {
  if (!routines_) {
    routines_ = std::make_unique<RoutineSet>(*this);
    // Must follow the assignment, since FrameHooksWanted tests routines_.
    RefreshLiveHooks();
  }
  return *routines_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshState();
}

void Component::RefreshState() {
  if (destroyed_ || node_ == nullptr) return;
  Scene* scene = node_->GetScene();
  const bool active = scene != nullptr && node_->ActiveInHierarchy();
  if (active && !awoken_) {
    // Set before the call, so a RefreshState from inside Awake cannot run Awake twice.
    awoken_ = true;
    Awake();
  }
  // Awake may have changed anything: look again.
  const bool should = !destroyed_ && node_->GetScene() != nullptr && node_->ActiveInHierarchy() && awoken_ && enabled_;
  if (should && !enabledState_) {
    enabledState_ = true;
    node_->GetScene()->GetEngine().RegisterLive(*this);
    OnEnable();
  } else if (!should && enabledState_) {
    enabledState_ = false;
    if (liveIndex_ != static_cast<std::size_t>(-1) && scene != nullptr) scene->GetEngine().UnregisterLive(*this);
    if (routines_) routines_->StopAll();
    OnDisable();
  }
}

void Component::RunStart() {
  if (started_) return;
  started_ = true;
  Start();
}

void Component::RunDestroy() {
  if (destroyed_) return;
  if (enabledState_) {
    enabledState_ = false;
    if (node_ != nullptr && node_->GetScene() != nullptr) node_->GetScene()->GetEngine().UnregisterLive(*this);
    if (routines_) routines_->StopAll();
    OnDisable();
  }
  // Set before OnDestroy, so a SetEnabled there changes the flag but fires no callbacks.
  destroyed_ = true;
  if (awoken_) OnDestroy();
  // Last, so routines created during OnDestroy are dropped too.
  routines_.reset();
}

}  // namespace engine
