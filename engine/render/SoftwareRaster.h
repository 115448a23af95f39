#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The CPU rasteriser behind the software backend and the masked layers of every backend.
//
// Rules, chosen to be simple and exact: a pixel belongs to a quad when its centre is inside (edges
// half-open, so quads that share an edge never both draw a pixel); sampling is nearest-texel at the
// pixel centre, clamped to the quad's region; blending is straight-alpha source over:
//   rgb = src.rgb * src.a + dst.rgb * (1 - src.a),  a = src.a + dst.a * (1 - src.a)
// The same formula on a premultiplied target composes a premultiplied layer, which is how masked
// layers are built.
class SoftwareRaster {
 public:
  /// Draws one quad onto `target`; `offset` is subtracted from its positions first.
  static void DrawQuad(Image& target, const ScreenQuad& quad, glm::vec2 offset = {0.0f, 0.0f});
  static void DrawQuads(Image& target, std::span<const ScreenQuad> quads);
  /// Marks with 255 the pixels of a width x height coverage buffer where the quad's texels have
  /// alpha above `alphaAbove` (a quad without texture covers everywhere it is drawn).
  static void DrawCoverage(std::vector<std::uint8_t>& coverage, int width, int height, const ScreenQuad& quad,
                           std::uint8_t alphaAbove, glm::vec2 offset = {0.0f, 0.0f});
};

}  // namespace engine
