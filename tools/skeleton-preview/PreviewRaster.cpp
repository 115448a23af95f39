/*
 * Draws simple shapes into an RGBA canvas on the CPU. Quads are filled by walking the pixels of
 * their bounding box and mapping each pixel centre back to a position within the shape; lines
 * become thin quads and outlines become four lines. All of these shapes end in Canvas::Blend,
 * which drops pixels outside the canvas and mixes the rest over what is already there, so later
 * calls cover earlier ones.
 */
#include "tools/skeleton-preview/PreviewRaster.h"

#include <algorithm>
#include <cmath>

namespace preview {
namespace {

// Visits the pixels whose centres fall inside the parallelogram p0 + u (p1 - p0) + v (p3 - p0),
// 0 <= u, v <= 1, with their (u, v).
template <class Visit>
void ForEachPixel(Canvas& canvas, const std::array<glm::vec2, 4>& c, Visit visit) {
  const glm::vec2 eu = c[1] - c[0];
  const glm::vec2 ev = c[3] - c[0];
  // The signed area of the parallelogram. Because u and v are divided by it, sign included,
  // mirrored quads with the opposite winding work too. Near zero the quad has collapsed to a line
  // or point, and there is nothing to solve.
  const float det = eu.x * ev.y - eu.y * ev.x;
  if (std::fabs(det) < 1e-6f) return;
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const glm::vec2& p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The box is clipped to the canvas before the loops; for a quad wholly outside, the ranges are
  // empty and nothing is visited.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(maxX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(maxY)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 d = glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - c[0];
      // Solves d = u * eu + v * ev by Cramer's rule. With c[0] = (0,2), c[1] = (4,2) and c[3] =
      // (0,0), det is -8; pixel (1,0) has d = (1.5,-1.5), which gives u = 0.375 and v = 0.75. The
      // third corner only widens the box, so the shape is always a parallelogram.
      const float u = (d.x * ev.y - d.y * ev.x) / det;
      const float v = (eu.x * d.y - eu.y * d.x) / det;
      if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) visit(x, y, u, v);
    }
  }
}

}  // namespace

Canvas::Canvas(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

// Overwrites all four channels, alpha included, without blending.
void Canvas::Fill(glm::vec4 color) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    for (std::size_t k = 0; k < 4; ++k) rgba[i + k] = static_cast<std::uint8_t>(std::lround(std::clamp(color[static_cast<int>(k)], 0.0f, 1.0f) * 255.0f));
  }
}

void Canvas::Blend(int x, int y, glm::vec4 color) {
  if (x < 0 || y < 0 || x >= width || y >= height || color.a <= 0.0f) return;
  std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  for (int k = 0; k < 3; ++k) {
    const float under = static_cast<float>(p[k]) / 255.0f;
    p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(under + (color[k] - under) * a, 0.0f, 1.0f) * 255.0f));
  }
  const float underA = static_cast<float>(p[3]) / 255.0f;
  p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a + underA * (1.0f - a), 0.0f, 1.0f) * 255.0f));
}

void FillQuad(Canvas& canvas, const std::array<glm::vec2, 4>& corners, glm::vec4 color) {
  ForEachPixel(canvas, corners, [&](int x, int y, float, float) { canvas.Blend(x, y, color); });
}

// Picks the nearest texel without filtering. The tint multiplies alpha as well as colour, so it
// can fade a sprite.
void TextureQuad(Canvas& canvas, const std::array<glm::vec2, 4>& corners, const Texture& t, glm::vec4 tint) {
  ForEachPixel(canvas, corners, [&](int x, int y, float u, float v) {
    // v runs up the sprite; image rows run down.
    const int tx = t.x + std::clamp(static_cast<int>(u * static_cast<float>(t.regionWidth)), 0, t.regionWidth - 1);
    // The clamp is needed because v can be exactly 0 and u exactly 1. For a region 16 high, v = 0
    // gives 16, which is held to row 15, the bottom one.
    const int ty = t.y + std::clamp(static_cast<int>((1.0f - v) * static_cast<float>(t.regionHeight)), 0, t.regionHeight - 1);
    const std::uint8_t* texel = t.rgba + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(tx)) * 4;
    const glm::vec4 color = glm::vec4(texel[0], texel[1], texel[2], texel[3]) / 255.0f * tint;
    canvas.Blend(x, y, color);
  });
}

void OutlineQuad(Canvas& canvas, const std::array<glm::vec2, 4>& corners, glm::vec4 color) {
  for (std::size_t i = 0; i < 4; ++i) Line(canvas, corners[i], corners[(i + 1) % 4], 1.0f, color);
}

void Line(Canvas& canvas, glm::vec2 from, glm::vec2 to, float thickness, glm::vec4 color) {
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  // Too short to have a usable direction: dividing by the length would blow up, so a dot of the
  // same thickness stands in.
  if (length < 1e-4f) {
    Dot(canvas, from, thickness * 0.5f, color);
    return;
  }
  // Half the thickness, at right angles to the line. From (0,0) to (10,0) with thickness 2, n is
  // (0,1) and the strip spans y from -1 to 1, with its ends flush with the two points.
  const glm::vec2 n = glm::vec2(-d.y, d.x) / length * (thickness * 0.5f);
  FillQuad(canvas, {from - n, to - n, to + n, from + n}, color);
}

// Does no clipping of its own and leaves that to Blend, so it may be centred near or beyond the
// canvas edge.
void Dot(Canvas& canvas, glm::vec2 at, float radius, glm::vec4 color) {
  const int x0 = static_cast<int>(std::floor(at.x - radius));
  const int x1 = static_cast<int>(std::ceil(at.x + radius));
  const int y0 = static_cast<int>(std::floor(at.y - radius));
  const int y1 = static_cast<int>(std::ceil(at.y + radius));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (glm::length(p - at) <= radius) canvas.Blend(x, y, color);
    }
  }
}

}  // namespace preview
