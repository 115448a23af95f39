/*
 * Plays sound effects and one music stream through SDL_mixer. Play decodes a clip once per key,
 * lets the mixer pick a channel and returns a voice number; later calls look that number up to
 * find the channel, and do nothing once another sound has taken it. Requested volumes are
 * remembered apart from what the mixer is told, so muting can silence everything and unmuting can
 * bring the levels back. Open must succeed first, as it starts what the destructor shuts down.
 */
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kChannels = 32;
// Adding 0.5 rounds to the nearest step: with a maximum of 128, a volume of 0.7 gives 90.1 and so
// 90.
int ToMixVolume(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

struct SdlAudioBackend::Impl {
  std::map<std::string, Mix_Chunk*> chunks;
  // 0 means no voice. A sound that ends by itself leaves its number here until the channel is
  // reused.
  std::vector<int> voiceOnChannel = std::vector<int>(kChannels, 0);
  std::vector<float> volumeOnChannel = std::vector<float>(kChannels, 1.0f);
  int nextVoice = 1;
  Mix_Music* music = nullptr;
  float musicVolume = 1.0f;
  bool muted = false;

  // The cache goes by key alone, so different bytes under a known key are not decoded. A failed
  // decode is stored as null, which keeps a bad clip from being decoded and logged at every play.
  Mix_Chunk* Chunk(const AudioClip& clip) {
    if (auto it = chunks.find(clip.key); it != chunks.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) LogLine() << "AUDIO: cannot decode '" << clip.key << "': " << Mix_GetError();
    chunks[clip.key] = chunk;
    return chunk;
  }
  int ChannelOf(int voice) const {
    for (int c = 0; c < kChannels; ++c) {
      if (voiceOnChannel[static_cast<std::size_t>(c)] == voice) return c;
    }
    return -1;
  }
};

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{std::string("AUDIO: no audio device: ") + SDL_GetError()};
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before the shutdown below can replace the mixer's error text.
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Error{"AUDIO: cannot open the audio device: " + why};
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::make_unique<Impl>()));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Playback stops before the chunks and music it reads are freed, and they are freed before the
  // device closes.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (impl_->music != nullptr) Mix_FreeMusic(impl_->music);
  for (auto& [key, chunk] : impl_->chunks) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
  Mix_Chunk* chunk = impl_->Chunk(clip);
  if (chunk == nullptr) return 0;
  // For effects the argument counts repeats: -1 loops forever and 0 plays once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: this sound is skipped
  const int voice = impl_->nextVoice++;
  impl_->voiceOnChannel[static_cast<std::size_t>(channel)] = voice;
  impl_->volumeOnChannel[static_cast<std::size_t>(channel)] = volume;
  Mix_Volume(channel, impl_->muted ? 0 : ToMixVolume(volume));
  return voice;
}

void SdlAudioBackend::Stop(int voice) {
  const int channel = impl_->ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  impl_->voiceOnChannel[static_cast<std::size_t>(channel)] = 0;
}

bool SdlAudioBackend::IsPlaying(int voice) {
  const int channel = impl_->ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
  const int channel = impl_->ChannelOf(voice);
  if (channel < 0) return;
  impl_->volumeOnChannel[static_cast<std::size_t>(channel)] = volume;
  // While muted only the stored level changes; SetMuted(false) applies it.
  if (!impl_->muted) Mix_Volume(channel, ToMixVolume(volume));
}

void SdlAudioBackend::PlayMusic(const AudioClip& clip, bool loop, float volume) {
  Mix_HaltMusic();
  if (impl_->music != nullptr) Mix_FreeMusic(impl_->music);
  impl_->music = nullptr;
  // The stream reads straight from the clip's memory without a copy, and music is decoded as it
  // plays, so the clip's bytes must outlive the music.
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
  impl_->music = rw != nullptr ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (impl_->music == nullptr) {
    LogLine() << "AUDIO: cannot decode music '" << clip.key << "': " << Mix_GetError();
    return;
  }
  SetMusicVolume(volume);
  // Music counts plays, not repeats, so once is 1 here where an effect uses 0.
  Mix_PlayMusic(impl_->music, loop ? -1 : 1);
}

void SdlAudioBackend::StopMusic() { Mix_HaltMusic(); }

void SdlAudioBackend::SetMusicVolume(float volume) {
  impl_->musicVolume = volume;
  Mix_VolumeMusic(impl_->muted ? 0 : ToMixVolume(volume));
}

void SdlAudioBackend::SetMuted(bool muted) {
  impl_->muted = muted;
  for (int c = 0; c < kChannels; ++c) {
    Mix_Volume(c, muted ? 0 : ToMixVolume(impl_->volumeOnChannel[static_cast<std::size_t>(c)]));
  }
  Mix_VolumeMusic(muted ? 0 : ToMixVolume(impl_->musicVolume));
}

}  // namespace engine
