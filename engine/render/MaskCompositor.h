#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteMaskInteraction.h"

namespace engine {

// A mask's quad in output pixels and the texel alpha it needs to cover a pixel.
struct MaskQuad {
  ScreenQuad quad;
  std::uint8_t alphaAbove = 51;
};

// Turns a run of masked quads into one ready-made layer, on the CPU, so that every backend shows
// masks the same way (SDL's software renderer has no blend mode that could do it): the quads are
// drawn into a premultiplied layer the size of their bounds, pixels outside the masks' coverage
// (or inside it, for VisibleOutsideMask) are cleared, and the layer comes back as a texture drawn
// at one texel per pixel. Layers are kept while they are drawn again unchanged, so a still
// container costs one lookup a frame.
class MaskCompositor {
 public:
  /// The layer quad of a run, or nothing when none of it is visible. `interaction` is Inside or
  /// Outside. The layer's texture lives until the second EndFrame that did not use it.
  std::optional<ScreenQuad> Compose(std::span<const ScreenQuad> quads, std::span<const MaskQuad> masks,
                                    SpriteMaskInteraction interaction, glm::ivec2 output);
  /// Call once a frame has been drawn: forgets layers that were not used recently.
  void EndFrame();

  std::size_t CachedLayers() const { return layers_.size(); }
  /// Layers composed afresh and taken from the cache in the last frame that ended.
  int LastFrameBuilt() const { return lastBuilt_; }
  int LastFrameReused() const { return lastReused_; }

 private:
  struct Layer {
    std::shared_ptr<Texture> texture;
    std::uint64_t lastUsed = 0;
  };

  std::unordered_map<std::uint64_t, Layer> layers_;
  std::uint64_t frame_ = 1;
  int built_ = 0;
  int reused_ = 0;
  int lastBuilt_ = 0;
  int lastReused_ = 0;
  std::vector<std::uint8_t> coverage_;
};

}  // namespace engine
