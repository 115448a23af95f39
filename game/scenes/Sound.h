#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
class Engine;
}  // namespace engine

// The music and click player of the whole run. The music plays while the BGM node is active and
// keeps playing across scene loads while the track stays the same; a click restarts the click
// rather than overlapping it. It also holds the sound switch: with "Sound" at 0 the listener is off
// and nothing is heard, music included.
class InstanceBgm : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("BGM", &InstanceBgm::bgm).Field("SFX", &InstanceBgm::sfx).Field("clickClip", &InstanceBgm::clickClip);
  }
  static InstanceBgm* OpenIn(const engine::Engine& engine);  // given: instance

  void PlayClickSFX();
  // Scene changes switch the music on or off by activating the BGM node.
  void SetMusicOn(bool on);
  bool IsMusicOn() const;
  // The track the BGM node plays; changing it while the music plays starts the new one.
  void SetMusicTrack(std::string key);
  const std::string& MusicTrack() const { return track_; }

  // The stored sound switch: 1 (the default) plays, 0 silences everything.
  static bool IsSoundOn(engine::Engine& engine);
  static void SetSoundOn(engine::Engine& engine, bool on);

  engine::Handle<engine::Node> bgm;  // given: BGM
  engine::Handle<engine::AudioSource> sfx;  // given: SFX
  engine::AssetRef clickClip;
  bool isBlockRaycast = false;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ApplyMusic();
  void ApplyListener();

  std::string track_;
  std::string playing_;
  bool soundOn_ = true;
};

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

// Gives every listed button the click sound.
class SFXInvoke : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("listButton", &SFXInvoke::listButton);
  }
  std::vector<engine::Handle<engine::Button>> listButton;

 protected:
  void Start() override;

 private:
  std::vector<engine::ScopedConnection> clicks_;
};

// Shows the device volume as "Hard Volume : v / max" where the platform can tell it.
class VolumeUI : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("displayText", &VolumeUI::displayText);
  }
  // The device volume and its maximum; empty where the platform has no reader.
  using VolumeReader = std::function<std::optional<std::pair<int, int>>()>;
  void SetVolumeReader(VolumeReader reader) { reader_ = std::move(reader); }

  engine::Handle<engine::Text> displayText;

 protected:
  void Start() override;

 private:
  VolumeReader reader_;
};

// The title's sound button: flips "Sound", saves it and shows the matching icon.
class SoundSwitch : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("icon", &SoundSwitch::icon).Field("spriteOn", &SoundSwitch::spriteOn).Field("spriteOff", &SoundSwitch::spriteOff);
  }
  void Toggle();

  engine::Handle<engine::UiImage> icon;
  engine::AssetRef spriteOn;
  engine::AssetRef spriteOff;

 protected:
  void Start() override;

 private:
  void ShowState();
  engine::ScopedConnection click_;
};
