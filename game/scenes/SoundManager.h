#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Engine;
}  // namespace engine

// The pool of effect players of the whole run. It stays in the run-long scene and follows the
// main camera of whichever scene is open, so a scene unload never takes it along. A sound asked for
// while every player is busy is dropped; the playing ones are not cut.
class SoundManager : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("bgSound", &SoundManager::bgSound)
        .Field("listFxSound", &SoundManager::listFxSound)
        .Field("audioTap", &SoundManager::audioTap)
        .Field("audioBack_ClosePopup", &SoundManager::audioBackClosePopup)
        .Field("audioHitObjectDestroy", &SoundManager::audioHitObjectDestroy)
        .Field("audioHitObjectNotDestroy", &SoundManager::audioHitObjectNotDestroy)
        .Field("audioMainHit1", &SoundManager::audioMainHit1)
        .Field("audioMainHit2", &SoundManager::audioMainHit2)
        .Field("audioScream", &SoundManager::audioScream)
        .Field("audioPickItems", &SoundManager::audioPickItems);
  }
  static SoundManager* OpenIn(const engine::Engine& engine);  // given: THIS

  // False when every player was busy and the sound was dropped. `isLoop` has no effect.
  bool PlaySoundFX(const engine::AssetRef& audio, bool isLoop = false);
  void PlayPickSound();

  engine::Handle<engine::AudioSource> bgSound;
  std::vector<engine::Handle<engine::AudioSource>> listFxSound;
  engine::AssetRef audioTap;
  engine::AssetRef audioBackClosePopup;  // given: audioBack_ClosePopup
  engine::AssetRef audioHitObjectDestroy;
  engine::AssetRef audioHitObjectNotDestroy;
  engine::AssetRef audioMainHit1;
  engine::AssetRef audioMainHit2;
  engine::AssetRef audioScream;
  std::vector<engine::AssetRef> audioPickItems;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
};
