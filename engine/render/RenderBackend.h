#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>

#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

struct Rgba8 {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  bool operator==(const Rgba8&) const = default;

  // Rounded and clamped to 0..255 per channel.
  static Rgba8 From(const Color& c) { return Rgba8{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
  static std::uint8_t Channel(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  }
};

// One quad ready to draw: positions in output pixels (origin at the top-left corner, y down, like
// images and SDL), texture coordinates 0..1 (v down), a colour that multiplies the texels.
// Blending is always "source over" with straight alpha.
struct ScreenQuad {
  const Texture* texture = nullptr;  // null: a plain quad of `color`
  std::array<glm::vec2, 4> pos{};    // in order around a convex quad
  std::array<glm::vec2, 4> uv{};
  glm::ivec4 region{0, 0, 0, 0};  // texels it may sample: x, y, w, h
  Rgba8 color;
  // An axis-aligned copy of the whole texture at one texel per pixel, on whole pixels (the masked
  // layers the renderer composes): backends copy it exactly instead of sampling.
  bool pixelAligned = false;
};

// Where frames go: the software rasteriser, SDL's renderer. The Renderer does everything that must
// look the same everywhere (sorting, masks, light) and hands each backend plain quads.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// Pixels of the target.
  virtual glm::ivec2 OutputSize() const = 0;
  /// Starts a frame cleared to `clear`.
  virtual void BeginFrame(const Color& clear) = 0;
  /// Draws quads in order, back to front. The textures live until EndFrame at least.
  virtual void Draw(std::span<const ScreenQuad> quads) = 0;
  /// Ends the frame (a window presents it).
  virtual void EndFrame() = 0;
  /// The last frame drawn, rows from the top.
  virtual Image ReadPixels() = 0;
};

}  // namespace engine
