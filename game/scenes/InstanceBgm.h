#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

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

  engine::Handle<engine::Node> bgm;         // given: BGM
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
