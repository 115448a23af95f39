/*
 * Passes a source's play, stop and volume calls to the engine's Audio module, found through its
 * node and scene. Without either, playback calls have no effect and the source reports that it is
 * not playing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
Audio* ModuleOf(const AudioSource& source) {
  const Node* node = source.GetNode();
  if (node == nullptr || node->GetScene() == nullptr) return nullptr;
  return &node->GetScene()->GetEngine().Module<Audio>();
}
}  // namespace

void AudioSource::Awake() {
  if (playOnAwake_ && !clip_.Empty()) Play();
}

void AudioSource::Play() {
  if (Audio* audio = ModuleOf(*this)) audio->Play(*this);
}

void AudioSource::Stop() {
  if (Audio* audio = ModuleOf(*this)) audio->Stop(*this);
}

bool AudioSource::IsPlaying() const {
  const Audio* audio = ModuleOf(*this);
  return audio != nullptr && audio->IsPlaying(*this);
}

void AudioSource::SetVolume(float volume) {
  // The clamped value is kept even with no module to tell, and the next Play uses it.
  volume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  if (Audio* audio = ModuleOf(*this)) audio->SetSourceVolume(*this, volume_);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
