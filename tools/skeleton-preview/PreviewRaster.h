#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace preview {

// RGBA pixels, rows from the top. Enough drawing for a preview: filled and textured
// parallelograms, lines and dots, blended over what is there.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Canvas(int w, int h);
  void Fill(glm::vec4 color);
  void Blend(int x, int y, glm::vec4 color);
};

struct Texture {
  int width = 0;
  int height = 0;
  const std::uint8_t* rgba = nullptr;  // rows from the top
  int x = 0;  // region of the image to draw
  int y = 0;
  int regionWidth = 0;
  int regionHeight = 0;
};

// Corners in canvas pixels (y down): bottom-left, bottom-right, top-right, top-left of the sprite.
void FillQuad(Canvas& canvas, const std::array<glm::vec2, 4>& corners, glm::vec4 color);
void TextureQuad(Canvas& canvas, const std::array<glm::vec2, 4>& corners, const Texture& texture, glm::vec4 tint);
void OutlineQuad(Canvas& canvas, const std::array<glm::vec2, 4>& corners, glm::vec4 color);
void Line(Canvas& canvas, glm::vec2 from, glm::vec2 to, float thickness, glm::vec4 color);
void Dot(Canvas& canvas, glm::vec2 at, float radius, glm::vec4 color);

}  // namespace preview
