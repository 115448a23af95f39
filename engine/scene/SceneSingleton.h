#pragma once

#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

/// The scene-wide and run-long instances of one engine, one slot per component type. Each engine
/// keeps its own, so a store left behind by an abandoned engine (tests make many) is never read
/// through another engine.
class SingletonSlots final : public EngineModule {
 public:
  explicit SingletonSlots(Engine& /*engine*/) {}

  /// The live instance of `type`: claimed, not destroyed and not marked for destruction; else null.
  Component* Find(std::type_index type) const {
    for (const auto& [slotType, holder] : slots_) {
      if (slotType == type) return holder.IsValid() ? holder.Get() : nullptr;
    }
    return nullptr;
  }
  /// Whoever holds the slot of `type`, even while it is being destroyed; null when nobody does.
  const Component* Holder(std::type_index type) const {
    for (const auto& [slotType, holder] : slots_) {
      if (slotType == type) return holder.Get();
    }
    return nullptr;
  }
  /// Takes the slot of `type` for `instance`; false (nothing changes) while another live instance
  /// holds it. Claiming again with the holder itself answers true.
  bool Claim(std::type_index type, Component& instance) {
    for (auto& [slotType, holder] : slots_) {
      if (slotType != type) continue;
      if (holder.IsValid() && holder.Get() != &instance) return false;
      holder = Handle<Component>(&instance);
      return true;
    }
    slots_.emplace_back(type, Handle<Component>(&instance));
    return true;
  }
  /// Empties the slot of `type` if `instance` holds it; a later copy that never held it releases
  /// nothing.
  void Release(std::type_index type, const Component& instance) {
    for (auto& [slotType, holder] : slots_) {
      if (slotType == type && holder.Get() == &instance) holder = Handle<Component>();
    }
  }

 private:
  std::vector<std::pair<std::type_index, Handle<Component>>> slots_;
};

/// The one way to reach a scene-wide or run-long component T: the instance claims its slot when it
/// wakes and releases it when it is destroyed; readers ask their own engine for the live one.
/// Nothing else writes the slot.
template <class T>
class SceneSingleton {
 public:
  /// The live instance of this engine, or null when none is open.
  static T* OpenIn(const Engine& engine) {
    const SingletonSlots* slots = engine.FindModule<SingletonSlots>();
    return slots == nullptr ? nullptr : static_cast<T*>(slots->Find(std::type_index(typeid(T))));
  }
  /// Called by T when it wakes (it must be in a scene). False when another live T holds the slot:
  /// the newcomer is the copy to remove.
  static bool Claim(T& instance) {
    Scene* scene = instance.node().GetScene();
    if (scene == nullptr) return false;
    return scene->GetEngine().template Module<SingletonSlots>().Claim(std::type_index(typeid(T)), instance);
  }
  /// Called by T when it is destroyed.
  static void Release(T& instance) {
    Scene* scene = instance.GetNode() == nullptr ? nullptr : instance.node().GetScene();
    if (scene == nullptr) return;
    if (SingletonSlots* slots = scene->GetEngine().template FindModule<SingletonSlots>()) {
      slots->Release(std::type_index(typeid(T)), instance);
    }
  }
  /// Whether `instance` holds the slot (also while it is being destroyed): a copy that removed
  /// itself owns nothing.
  static bool IsHeldBy(const T& instance) {
    const Scene* scene = instance.GetNode() == nullptr ? nullptr : instance.node().GetScene();
    if (scene == nullptr) return false;
    const SingletonSlots* slots = scene->GetEngine().template FindModule<SingletonSlots>();
    return slots != nullptr && slots->Holder(std::type_index(typeid(T))) == &instance;
  }
};

}  // namespace engine
