#pragma once

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Result.h"

namespace engine {

// Sound through SDL_mixer: effects on mixer channels, music on the music stream. No SDL type is
// visible here.
class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the audio device; fails with a clear error where there is none.
  static Result<std::unique_ptr<SdlAudioBackend>> Open();
  ~SdlAudioBackend() override;

  int Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  void SetVolume(int voice, float volume) override;
  void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetMuted(bool muted) override;

 private:
  struct Impl;
  explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
