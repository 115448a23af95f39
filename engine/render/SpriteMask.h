#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Clips the renderers that ask for it (SpriteMaskInteraction) to the opaque pixels of its sprite.
// Only renderers of the same sorting group as the mask are affected (a container's mask clips its
// own children, not the rest of the room).
class SpriteMask : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("sprite", &SpriteMask::sprite_).Field("alphaCutoff", &SpriteMask::alphaCutoff_);
  }

  const AssetRef& Sprite() const { return sprite_; }
  void SetSprite(AssetRef sprite) { sprite_ = std::move(sprite); }
  /// Texels of the mask's sprite cover where their alpha is above this (0..1).
  float AlphaCutoff() const { return alphaCutoff_; }
  void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }

 private:
  AssetRef sprite_;
  float alphaCutoff_ = 0.2f;
};

}  // namespace engine
