/*
 * Plays one-shot effects through a fixed set of players that outlives scene loads. Awake claims
 * the single slot and makes the node run-long, LateUpdate keeps it at the main camera, and
 * PlayPickSound draws a random clip and passes it to PlaySoundFX.
 */
#include "game/scenes/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneSingleton.h"
#include "game/scenes/InstanceBgm.h"

namespace {

engine::Engine& EngineOf(const engine::Component& component) { return component.node().GetScene()->GetEngine(); }

}  // namespace

SoundManager* SoundManager::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<SoundManager>::OpenIn(engine);
}

void SoundManager::Awake() {
  // A second copy, such as one brought by a reloaded scene, removes itself here before it changes
  // anything else.
  if (!engine::SceneSingleton<SoundManager>::Claim(*this)) {
    engine::Destroy(&node());
    return;
  }
  if (node().Parent() != nullptr) node().SetParent(nullptr);
  EngineOf(*this).DontDestroyOnLoad(&node());
}

void SoundManager::OnDestroy() { engine::SceneSingleton<SoundManager>::Release(*this); }

// Kept beside the open scene's main camera instead of under it: a run-long node under a scene's
// node would be destroyed with that scene.
void SoundManager::LateUpdate() {
  if (engine::Camera* camera = engine::Camera::Main()) {
    if (camera->GetNode() != nullptr) node().SetPosition(camera->node().Position());
  }
}

bool SoundManager::PlaySoundFX(const engine::AssetRef& audio, bool /*isLoop*/) {
  if (audio.key.empty()) return false;
  const float volume = InstanceBgm::IsSoundOn(EngineOf(*this)) ? 1.0f : 0.0f;
  for (const auto& handle : listFxSound) {
    engine::AudioSource* player = handle.Get();
    // Empty handles and busy players are passed over; if none is left, the loop ends and the sound
    // is dropped.
    if (player == nullptr || player->IsPlaying()) continue;
    player->SetVolume(volume);
    player->SetClip(audio);
    player->SetLoop(false);
    player->Play();
    return true;
  }
  return false;
}

void SoundManager::PlayPickSound() {
  // Returning here keeps an empty list from being indexed.
  if (audioPickItems.empty()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(audioPickItems.size()));
  PlaySoundFX(audioPickItems[static_cast<std::size_t>(pick)]);
}
