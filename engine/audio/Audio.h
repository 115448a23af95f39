#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/Engine.h"

namespace engine {

class AudioSource;

// A sound file's bytes, read off the main thread by the asset manager ("audio/pop" reads
// assets/audio/pop.ogg or .wav). The backend decodes it once, on first play.
struct AudioClip {
  std::string key;
  std::string extension;  // ".ogg" or ".wav"
  std::vector<std::uint8_t> bytes;
  double lengthSeconds = 0.0;  // known for WAV files; 0 when unknown
};

// What plays sounds: a device (SDL_mixer) or a silent recorder for headless runs and tests.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip on a new voice and returns its id (0 when it could not play).
  virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // Everything silent while muted (the listener is off), without stopping anything.
  virtual void SetMuted(bool muted) = 0;
  // Advances the backend's clock (the silent one ends clips by their length).
  virtual void Advance(double /*seconds*/) {}
};

// The silent backend records what it is told, in order: what tests and headless checks read.
// Every call is an event (a volume change only for a voice that still plays, as on a device); each
// event carries whether the backend was muted at the time.
class SilentAudioBackend final : public AudioBackend {
 public:
  struct Event {
    enum class Kind : std::int32_t {
      Play = 0,         // key, voice, loop, volume
      Stop = 1,         // key, voice
      Music = 2,        // key, loop, volume
      StopMusic = 3,    // key
      Volume = 4,       // a playing voice's new volume: key, voice, volume
      MusicVolume = 5,  // key (of the music, empty when none plays), volume
      Mute = 6,         // muted is the new state
    };
    Kind kind;
    std::string key;
    int voice = 0;
    bool loop = false;
    float volume = 1.0f;
    bool muted = false;
  };

  int Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  void SetVolume(int voice, float volume) override;
  void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetMuted(bool muted) override;
  void Advance(double seconds) override;

  const std::vector<Event>& Events() const { return events_; }
  bool IsMuted() const { return muted_; }
  float MusicVolume() const { return musicVolume_; }
  std::string MusicKey() const { return musicKey_; }
  /// The volume a voice plays at now; empty once it has ended or stopped.
  std::optional<float> VoiceVolume(int voice) const;

 private:
  struct Voice {
    std::string key;
    double remaining;  // negative: plays until stopped
    float volume;
  };
  std::vector<Event> events_;
  std::map<int, Voice> voices_;
  int nextVoice_ = 1;
  bool muted_ = false;
  float musicVolume_ = 1.0f;
  std::string musicKey_;
};

// The engine's sound: clips by key, one voice per audio source (a new clip replaces the playing
// one), music with its own volume, and the listener switch.
class Audio final : public EngineModule {
 public:
  explicit Audio(Engine& engine);
  ~Audio() override;

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  // The silent backend, when that is what plays (headless runs, tests); else null.
  SilentAudioBackend* Silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

  // Clips are read once and kept until the engine goes; a missing clip logs once and is silent.
  const AudioClip* Clip(const std::string& key);

  void Play(AudioSource& source);
  void Stop(AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  void SetSourceVolume(AudioSource& source, float volume);

  void PlayMusic(const std::string& key, bool loop = true);
  void StopMusic();
  float MusicVolume() const { return musicVolume_; }
  void SetMusicVolume(float volume);

  // With the listener off nothing is heard (the room is silent while it builds).
  void SetListenerEnabled(bool enabled);
  bool ListenerEnabled() const { return listenerEnabled_; }

 private:
  void Update();

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
  std::map<InstanceId, int> voices_;  // audio source → its voice
  float musicVolume_ = 1.0f;
  bool listenerEnabled_ = true;
  std::uint64_t hook_ = 0;
};

// Reads a clip's bytes and, for WAV files, its length. Keys name files under <root>/.
Result<std::shared_ptr<AudioClip>> ReadAudioClip(const std::filesystem::path& root, const std::string& key);

}  // namespace engine
