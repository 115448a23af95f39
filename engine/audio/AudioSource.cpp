#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSource::Play() {
  playing_ = !clip_.Empty();
  ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::IsPlaying() const { return playing_; }

}  // namespace engine
