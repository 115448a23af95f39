/*
 * Loads sound clips and plays them through a swappable backend, starting with one that only
 * records events. A play request looks its clip up in a cache, which reads the file on first use,
 * and then starts a backend voice whose id is kept under the source's instance id. Once per frame
 * a hook advances the backend's clock and drops the voices that have ended. Music goes past the
 * voice table and uses a volume and mute state kept here, so both can be handed to a new backend.
 */
#include "engine/audio/Audio.h"

#include <cstring>

#include "engine/assets/AssetManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Assembles the bytes in little-endian order whatever the host's own order. Each byte is widened
// before its shift, so a high top byte cannot overflow a signed int.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Length of a RIFF/WAVE file from its "fmt " and "data" chunks; 0 when it cannot tell.
double WavLength(const std::vector<std::uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return 0.0;
  std::uint32_t byteRate = 0;
  // The first chunk follows the 12-byte header: "RIFF", a 4-byte size and "WAVE".
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = ReadU32(b.data() + at + 4);
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && at + 8 + 16 <= b.size()) {
      // Bytes per second sit 8 bytes into the chunk's body, after format, channel count and sample
      // rate.
      byteRate = ReadU32(b.data() + at + 8 + 8);
      (void)ReadU16(b.data() + at + 8);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      // Uses the declared size: 176400 bytes at 88200 per second give 2.0 seconds. A "data" chunk
      // met before "fmt " has no rate yet and gives 0.
      return byteRate == 0 ? 0.0 : static_cast<double>(size) / byteRate;
    }
    at += 8 + size + (size & 1u);
  }
  return 0.0;
}

}  // namespace

Result<std::shared_ptr<AudioClip>> ReadAudioClip(const std::filesystem::path& root, const std::string& key) {
  auto path = AssetManager::ResolvePath(root, key, {".ogg", ".wav"});
  if (!path) return Error{"AUDIO: no clip for key '" + key + "'"};
  auto text = AssetManager::ReadFile(*path);
  if (!text) return Error{text.error()};
  auto clip = std::make_shared<AudioClip>();
  clip->key = key;
  clip->extension = path->extension().string();
  clip->bytes.assign(text->begin(), text->end());
  clip->lengthSeconds = WavLength(clip->bytes);
  return clip;
}

// --- silent backend ---

int SilentAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
  // Ids start at 1, which leaves 0 free to mean that nothing played.
  const int voice = nextVoice_++;
  // A clip of unknown length counts as playing for a second, like a short effect.
  const double length = clip.lengthSeconds > 0.0 ? clip.lengthSeconds : 1.0;
  voices_[voice] = Voice{clip.key, loop ? -1.0 : length, volume};
  events_.push_back(Event{Event::Kind::Play, clip.key, voice, loop, volume, muted_});
  return voice;
}

void SilentAudioBackend::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  events_.push_back(Event{Event::Kind::Stop, it->second.key, voice, false, 0.0f, muted_});
  voices_.erase(it);
}

bool SilentAudioBackend::IsPlaying(int voice) { return voices_.count(voice) != 0; }

void SilentAudioBackend::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  events_.push_back(Event{Event::Kind::Volume, it->second.key, voice, false, volume, muted_});
}

std::optional<float> SilentAudioBackend::VoiceVolume(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return std::nullopt;
  return it->second.volume;
}

void SilentAudioBackend::PlayMusic(const AudioClip& clip, bool loop, float volume) {
  musicKey_ = clip.key;
  musicVolume_ = volume;
  events_.push_back(Event{Event::Kind::Music, clip.key, 0, loop, volume, muted_});
}

void SilentAudioBackend::StopMusic() {
  events_.push_back(Event{Event::Kind::StopMusic, musicKey_, 0, false, 0.0f, muted_});
  // Cleared only after the event above has copied the key.
  musicKey_.clear();
}

void SilentAudioBackend::SetMusicVolume(float volume) {
  musicVolume_ = volume;
  events_.push_back(Event{Event::Kind::MusicVolume, musicKey_, 0, false, volume, muted_});
}

void SilentAudioBackend::SetMuted(bool muted) {
  muted_ = muted;
  events_.push_back(Event{Event::Kind::Mute, {}, 0, false, 0.0f, muted});
}

// A one-second voice stepped by 0.5 is erased on the second step. A countdown that passes zero is
// erased at once, so it is never left negative and taken for a looping voice. Ending this way
// records no event.
void SilentAudioBackend::Advance(double seconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.remaining >= 0.0) {
      it->second.remaining -= seconds;
      if (it->second.remaining <= 0.0) {
        it = voices_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

// --- the module ---

Audio::Audio(Engine& engine) : engine_(engine), backend_(std::make_unique<SilentAudioBackend>()) {
  hook_ = engine_.AddHook(FramePhase::EndOfFrame, [this] { Update(); });
}

// The hook captures this object, so it must not outlive it.
Audio::~Audio() { engine_.RemoveHook(hook_); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  // Voice ids belong to the backend that issued them, so they are stopped and forgotten before the
  // swap.
  for (auto& [id, voice] : voices_) backend_->Stop(voice);
  voices_.clear();
  backend_ = std::move(backend);
  backend_->SetMuted(!listenerEnabled_);
  backend_->SetMusicVolume(musicVolume_);
}

const AudioClip* Audio::Clip(const std::string& key) {
  // A null entry counts as found, so a failed key is not read from disk again.
  if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
  auto read = ReadAudioClip(engine_.Assets().Root(), key);
  if (!read) {
    LogLine() << read.error();
    clips_[key] = nullptr;  // logged once; silent from now on
    return nullptr;
  }
  clips_[key] = *read;
  return clips_[key].get();
}

void Audio::Play(AudioSource& source) {
  Stop(source);  // one voice per source: the new clip replaces the old
  const AudioClip* clip = Clip(source.Clip().key);
  // The old voice has already stopped here, so a missing clip leaves the source silent.
  if (clip == nullptr) return;
  const int voice = backend_->Play(*clip, source.Loop(), source.Volume());
  if (voice != 0) voices_[source.GetInstanceID()] = voice;
}

void Audio::Stop(AudioSource& source) {
  auto it = voices_.find(source.GetInstanceID());
  if (it == voices_.end()) return;
  backend_->Stop(it->second);
  voices_.erase(it);
}

bool Audio::IsPlaying(const AudioSource& source) const {
  auto it = voices_.find(source.GetInstanceID());
  // The table may still hold a voice that ended since the last update, so the backend decides.
  return it != voices_.end() && backend_->IsPlaying(it->second);
}

void Audio::SetSourceVolume(AudioSource& source, float volume) {
  if (auto it = voices_.find(source.GetInstanceID()); it != voices_.end()) backend_->SetVolume(it->second, volume);
}

void Audio::PlayMusic(const std::string& key, bool loop) {
  const AudioClip* clip = Clip(key);
  if (clip == nullptr) return;
  backend_->PlayMusic(*clip, loop, musicVolume_);
}

void Audio::StopMusic() { backend_->StopMusic(); }

void Audio::SetMusicVolume(float volume) {
  // Clamped to 0..1: 1.5 becomes 1. Music started later uses this stored value.
  musicVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  backend_->SetMusicVolume(musicVolume_);
}

void Audio::SetListenerEnabled(bool enabled) {
  listenerEnabled_ = enabled;
  backend_->SetMuted(!enabled);
}

void Audio::Update() {
  // Advancing before the sweep lets a voice that runs out this frame be forgotten in the same
  // frame. Unscaled time keeps clip lengths independent of the game's time scale.
  backend_->Advance(engine_.GetTime().unscaledDeltaTime);
  // Forget voices that ended by themselves, so IsPlaying stays cheap and true to the device.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!backend_->IsPlaying(it->second)) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
