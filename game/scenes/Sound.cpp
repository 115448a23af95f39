/*
 * Keeps the music, the effects and the stored sound switch in step for the whole run. InstanceBgm
 * records what is wanted, then ApplyMusic and ApplyListener compare it with what was last applied,
 * again in LateUpdate, so a change made elsewhere is picked up without a call. SoundManager lends
 * each effect to the first idle player of its pool. Both claim a singleton slot in Awake, and a
 * copy that loses the claim destroys its own node.
 */
#include "game/scenes/Sound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneSingleton.h"
#include "game/scenes/SceneKeys.h"
#include "game/world/GameManager.h"

namespace {

engine::Engine& EngineOf(const engine::Component& component) { return component.node().GetScene()->GetEngine(); }

}  // namespace

// --- InstanceBgm ---

InstanceBgm* InstanceBgm::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<InstanceBgm>::OpenIn(engine);
}

void InstanceBgm::Awake() {
  if (!engine::SceneSingleton<InstanceBgm>::Claim(*this)) {
    engine::Destroy(&node());
    return;
  }
  engine::Engine& eng = EngineOf(*this);
  // Detached first, since under a scene's node it would be destroyed with that scene.
  if (node().Parent() != nullptr) node().SetParent(nullptr);
  eng.DontDestroyOnLoad(&node());
  // Starts from the stored value, so a run that begins with sound on shows ApplyListener no
  // off-to-on step and leaves the listener to the room.
  soundOn_ = IsSoundOn(eng);
}

void InstanceBgm::OnDestroy() {
  // A copy rejected in Awake is destroyed too; without this check it would stop the music of the
  // one that holds the slot.
  if (!engine::SceneSingleton<InstanceBgm>::IsHeldBy(*this)) return;
  if (!playing_.empty()) EngineOf(*this).Module<engine::Audio>().StopMusic();
  engine::SceneSingleton<InstanceBgm>::Release(*this);
}

void InstanceBgm::PlayClickSFX() {
  engine::AudioSource* player = sfx.Get();
  if (player == nullptr) return;
  player->Stop();
  player->SetClip(clickClip);
  // Full volume whatever the switch says: silence comes from the listener being off.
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

// An inactive music node counts as wanting the empty track. With "a" playing and the node switched
// off, wanted is "", the music stops and playing_ becomes "". The next frame finds both equal and
// returns, which also keeps a playing track from restarting every frame.
void InstanceBgm::ApplyMusic() {
  if (GetNode() == nullptr || node().GetScene() == nullptr || !HasAwoken()) return;  // not in a scene yet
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
  // Without a store or a saved value the sound is on; any number but 0 counts as on.
  return plain == nullptr || plain->GetInt(scene_keys::kSound, 1) != 0;
}

void InstanceBgm::SetSoundOn(engine::Engine& engine, bool on) {
  if (engine::PlainStore* plain = scene_keys::PlainOf(engine)) {
    plain->SetInt(scene_keys::kSound, on ? 1 : 0);
    // A failed save is only logged, and the listener is still updated below.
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
    // Checked every frame, because a room that finishes building may have turned the listener on
    // again.
    if (audio.ListenerEnabled()) audio.SetListenerEnabled(false);
  } else if (!soundOn_) {
    const GameManager* room = GameManager::OpenIn(eng);
    if (room == nullptr || room->isLoadedAllObject) audio.SetListenerEnabled(true);
  }
  // Recorded even while a room is building: the off-to-on step is taken once, and the room then
  // turns the listener on itself.
  soundOn_ = on;
}

// --- SoundManager ---

SoundManager* SoundManager::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<SoundManager>::OpenIn(engine);
}

void SoundManager::Awake() {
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
  // With the switch off the effect still runs at volume 0, so it takes up a player and the call
  // returns true.
  const float volume = InstanceBgm::IsSoundOn(EngineOf(*this)) ? 1.0f : 0.0f;
  for (const auto& handle : listFxSound) {
    engine::AudioSource* player = handle.Get();
    if (player == nullptr || player->IsPlaying()) continue;
    player->SetVolume(volume);
    player->SetClip(audio);
    // A looping player would never become idle and would be lost to the pool.
    player->SetLoop(false);
    player->Play();
    return true;
  }
  return false;
}

void SoundManager::PlayPickSound() {
  if (audioPickItems.empty()) return;
  // Relies on Range leaving out its upper bound: with three clips the valid picks are 0 to 2.
  const int pick = engine::Random::Range(0, static_cast<int>(audioPickItems.size()));
  PlaySoundFX(audioPickItems[static_cast<std::size_t>(pick)]);
}

// --- SFXInvoke ---

void SFXInvoke::Start() {
  engine::Engine* eng = &EngineOf(*this);
  for (const auto& handle : listButton) {
    if (engine::Button* button = handle.Get()) {
      clicks_.push_back(button->AddClickListener([eng] {
        // Looked up at each click, so the buttons may start before the click player exists.
        if (InstanceBgm* bgm = InstanceBgm::OpenIn(*eng)) bgm->PlayClickSFX();
      }));
    }
  }
}

// --- VolumeUI ---

void VolumeUI::Start() {
  // The reader must be set before Start, as the text is written once. A reading of 7 and 15 gives
  // "Hard Volume : 7 / 15"; without a reader or a reading the text stays as it was.
  if (!reader_) return;
  const auto volume = reader_();
  engine::Text* text = displayText.Get();
  if (!volume || text == nullptr) return;
  text->SetText("Hard Volume : " + std::to_string(volume->first) + " / " + std::to_string(volume->second));
}

// --- SoundSwitch ---

void SoundSwitch::Start() {
  if (engine::Button* button = node().GetComponent<engine::Button>()) {
    click_ = button->AddClickListener([this] { Toggle(); });
  }
  ShowState();
}

void SoundSwitch::Toggle() {
  engine::Engine& eng = EngineOf(*this);
  InstanceBgm::SetSoundOn(eng, !InstanceBgm::IsSoundOn(eng));
  ShowState();
}

void SoundSwitch::ShowState() {
  if (engine::UiImage* image = icon.Get()) image->SetSprite(InstanceBgm::IsSoundOn(EngineOf(*this)) ? spriteOn : spriteOff);
}
