#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

// Small steps every behaviour family repeats: the optional pieces of a look (a node, a particle
// system, a clip) are tested for presence, so a template that leaves one out just has less to show.
namespace pose {

inline void Show(engine::Node* node, bool visible) {
  if (node != nullptr) node->SetActive(visible);
}

inline void Emit(engine::ParticleEmitter* particles, bool emit) {
  if (particles == nullptr) return;
  if (emit) {
    particles->Play();
  } else {
    particles->Stop();
  }
}

// The main sprite takes `sprite` unless the template gave none (the authored look stays).
inline void Look(ObjectBase& object, const engine::AssetRef& sprite) {
  if (object.spriteRender != nullptr && !sprite.key.empty()) object.spriteRender->SetSprite(sprite);
}

inline void Sound(ObjectBase& object, const engine::AssetRef& clip, bool loop) {
  if (!clip.key.empty()) object.PlaySound(clip, loop);
}

}  // namespace pose
