#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// One sound channel: playing a new clip replaces the one that plays. The engine's Audio module does
// the playing (a device where there is one, a silent recorder in headless runs and tests).
class AudioSource : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("clip", &AudioSource::clip_)
        .Field("loop", &AudioSource::loop_)
        .Field("volume", &AudioSource::volume_)
        .Field("playOnAwake", &AudioSource::playOnAwake_);
  }

  const AssetRef& Clip() const { return clip_; }
  void SetClip(AssetRef clip) { clip_ = std::move(clip); }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  bool PlayOnAwake() const { return playOnAwake_; }

  // Starts the current clip from its beginning, replacing whatever this source played.
  void Play();
  void Stop();
  bool IsPlaying() const;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AssetRef clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playOnAwake_ = false;
};

}  // namespace engine
