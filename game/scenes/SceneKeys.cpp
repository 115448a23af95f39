/*
 * Guards the names that decide which scene loads next, and reaches the plain store and the run's
 * scene-change flag without assuming either is there. StayRoom and SceneBeforeCustomize pass what
 * they read through the name checks and return an owned string that is a known scene. The flag
 * functions look SDKManager up on each call and keep no pointer to it.
 */
#include "game/scenes/SceneKeys.h"

#include <algorithm>

#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "game/world/SDKManager.h"

namespace scene_keys {

bool IsRoom(std::string_view name) { return std::find(kRooms.begin(), kRooms.end(), name) != kRooms.end(); }

bool IsKnownScene(std::string_view name) {
  return IsRoom(name) || name == kHome || name == kSelectMap || name == kCustomize || name == kLoadingScene;
}

std::string StayRoom(const engine::PlainStore& plain) {
  std::string stored = plain.GetString(kSceneStay, kGameRoom1);
  return IsRoom(stored) ? stored : std::string(kGameRoom1);
}

std::string SceneBeforeCustomize(const engine::PlainStore& plain, std::string_view fallback) {
  const auto acceptable = [](std::string_view name) { return IsKnownScene(name) && name != kCustomize; };
  // The fallback is checked too: a caller passing "Customize" gets "SelectMap", so the character
  // scene can't become its own way back.
  const std::string def = acceptable(fallback) ? std::string(fallback) : std::string(kSelectMap);
  std::string stored = plain.GetString(kLastSceneBeforeCustomize, def);
  return acceptable(stored) ? stored : def;
}

engine::PlainStore* PlainOf(engine::Engine& engine) {
  auto& prefs = engine.Module<engine::Preferences>();
  return prefs.IsOpen() ? &prefs.Plain() : nullptr;
}

}  // namespace scene_keys

namespace scene_flow {

bool IsLoadScene(engine::Engine& engine) {
  const SDKManager* sdk = SDKManager::OpenIn(engine);
  return sdk != nullptr && sdk->isLoadScene;
}

void SetIsLoadScene(engine::Engine& engine, bool value) {
  if (SDKManager* sdk = SDKManager::OpenIn(engine)) sdk->isLoadScene = value;
}

}  // namespace scene_flow
