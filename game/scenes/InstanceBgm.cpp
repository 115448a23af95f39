/*
 * Keeps one music and click player alive across scenes. The setters record what is wanted, in the
 * BGM node's active state and in track_, and ApplyMusic calls the audio module only when that
 * differs from playing_. LateUpdate repeats both Apply steps, so a node or stored setting changed
 * from elsewhere is picked up too.
 */
#include "game/scenes/InstanceBgm.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneSingleton.h"
#include "game/scenes/SceneKeys.h"
#include "game/world/GameManager.h"

namespace {

engine::Engine& EngineOf(const engine::Component& component) { return component.node().GetScene()->GetEngine(); }

}  // namespace

InstanceBgm* InstanceBgm::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<InstanceBgm>::OpenIn(engine);
}

void InstanceBgm::Awake() {
  if (!engine::SceneSingleton<InstanceBgm>::Claim(*this)) {
    engine::Destroy(&node());
    return;
  }
  engine::Engine& eng = EngineOf(*this);
  // A child is destroyed along with its parent, so the node becomes a root before it is kept
  // across loads.
  if (node().Parent() != nullptr) node().SetParent(nullptr);
  eng.DontDestroyOnLoad(&node());
  // Starting from the stored value keeps the first ApplyListener from seeing a false off-to-on
  // change and enabling the listener while a room builds.
  soundOn_ = IsSoundOn(eng);
}

void InstanceBgm::OnDestroy() {
  // A duplicate turned away in Awake also ends here, and it must not stop the holder's music.
  if (!engine::SceneSingleton<InstanceBgm>::IsHeldBy(*this)) return;
  if (!playing_.empty()) EngineOf(*this).Module<engine::Audio>().StopMusic();
  engine::SceneSingleton<InstanceBgm>::Release(*this);
}

void InstanceBgm::PlayClickSFX() {
  engine::AudioSource* player = sfx.Get();
  if (player == nullptr) return;
  player->Stop();
  player->SetClip(clickClip);
  player->SetVolume(1.0f);
  player->Play();
}

void InstanceBgm::SetMusicOn(bool on) {
  if (engine::Node* music = bgm.Get()) music->SetActive(on);
  ApplyMusic();
}

bool InstanceBgm::IsMusicOn() const {
  const engine::Node* music = bgm.Get();
  return music != nullptr && music->ActiveSelf();
}

void InstanceBgm::SetMusicTrack(std::string key) {
  track_ = std::move(key);
  ApplyMusic();
}

void InstanceBgm::ApplyMusic() {
  if (GetNode() == nullptr || node().GetScene() == nullptr || !HasAwoken()) return;  // not in a scene yet
  // Music off is treated as an empty track. With "a" playing and the node switched off, wanted is
  // "" and the music stops; switched on again, "a" differs from "" and starts.
  const std::string wanted = IsMusicOn() ? track_ : std::string();
  if (wanted == playing_) return;
  auto& audio = EngineOf(*this).Module<engine::Audio>();
  if (wanted.empty()) {
    audio.StopMusic();
  } else {
    audio.PlayMusic(wanted, true);
  }
  playing_ = wanted;
}

bool InstanceBgm::IsSoundOn(engine::Engine& engine) {
  const engine::PlainStore* plain = scene_keys::PlainOf(engine);
  return plain == nullptr || plain->GetInt(scene_keys::kSound, 1) != 0;
}

void InstanceBgm::SetSoundOn(engine::Engine& engine, bool on) {
  if (engine::PlainStore* plain = scene_keys::PlainOf(engine)) {
    plain->SetInt(scene_keys::kSound, on ? 1 : 0);
    if (engine::Status saved = plain->Save(); !saved) engine::LogLine() << saved.error();
  }
  if (InstanceBgm* bgm = OpenIn(engine)) bgm->ApplyListener();
}

void InstanceBgm::LateUpdate() {
  ApplyMusic();
  ApplyListener();
}

// The room switches the listener off while it builds and on when it is whole; the switch only
// ever holds it off, and gives it back when turned on unless a room is still building.
void InstanceBgm::ApplyListener() {
  engine::Engine& eng = EngineOf(*this);
  auto& audio = eng.Module<engine::Audio>();
  const bool on = IsSoundOn(eng);
  if (!on) {
    // Off is enforced on every pass, since a finished room may have enabled the listener again.
    if (audio.ListenerEnabled()) audio.SetListenerEnabled(false);
  } else if (!soundOn_) {
    const GameManager* room = GameManager::OpenIn(eng);
    // If the room is still building, soundOn_ turns true all the same and enabling the listener is
    // left to the room.
    if (room == nullptr || room->isLoadedAllObject) audio.SetListenerEnabled(true);
  }
  soundOn_ = on;
}
