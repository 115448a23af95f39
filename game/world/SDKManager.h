#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/RecordDictionary.h"

namespace engine {
class Engine;
}  // namespace engine

// The run-long instance, made with the first scene and kept across scene loads (every scene may
// bring one; later copies remove themselves). It switches the log output off, seeds the four rooms
// on the very first run, merges the Lunar New Year packs into the first room, and carries the
// records of a character walking from one room to the next.
class SDKManager : public engine::Component {
 public:
  // The instance of this engine, or null before the first scene made one: the one way to reach it
  // (one left behind by an abandoned engine does not count).
  static SDKManager* OpenIn(const engine::Engine& engine);  // given: THIS

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("effectDissapear", &SDKManager::effectDisappear);
  }

  bool moveCameraToStartPos = false;  // the next room opens at its start camera position
  bool MoveCameraToStartPos() const { return moveCameraToStartPos; }
  void SetMoveCameraToStartPos(bool value) { moveCameraToStartPos = value; }
  RecordDictionary dictObjectChangeScene;  // the carry-over: records travelling to the next room
  std::string guidCharacterTransition;     // the character arriving by a stair or door
  engine::Handle<engine::ParticleEmitter>
      effectDisappear;  // the puff where a gift box bursts; authored as "effectDissapear"
  bool isLoadScene = false;

  // Merge a pack into "GameRoom1" once. A pack record whose GUID the room has already is skipped
  // (one log line each), so a merge interrupted by a crash adds only what is missing when it runs
  // again; the flag is set only once the room is committed. True when this call merged the pack.
  bool GetLunarPackFree();
  bool GetLunarPremium();
  void AppearEffect(glm::vec3 position);

  // A character has been sent out of a room and no room has taken it yet. Another character may
  // not leave meanwhile, or the first one's records would be lost.
  bool IsTransferPending() const { return isTransferPending_; }
  void SetTransferPending(bool pending) { isTransferPending_ = pending; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SeedRooms();
  bool MergePack(const char* flagKey, const char* assetKey);
  engine::Engine& GetEngine() const;

  bool isTransferPending_ = false;
};
