#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// A region of a texture page drawn as a quad. The region is in page pixels from the page's top-left
// corner (as image editors and packers show it); the pivot is normalised from the region's
// bottom-left corner and sits at the node's origin; pixelsPerUnit turns pixels into world units.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  glm::vec2 WorldSize() const {
    return {static_cast<float>(width) / pixelsPerUnit, static_cast<float>(height) / pixelsPerUnit};
  }

  // Corners around the pivot in world units: bottom-left, bottom-right, top-right, top-left.
  // A flip mirrors the quad about the pivot (like a negative scale), not the region in place.
  std::array<glm::vec2, 4> LocalCorners(bool flipX = false, bool flipY = false) const {
    const glm::vec2 size = WorldSize();
    float left = -pivot.x * size.x;
    float right = left + size.x;
    float bottom = -pivot.y * size.y;
    float top = bottom + size.y;
    if (flipX) {
      left = -left;
      right = -right;
    }
    if (flipY) {
      bottom = -bottom;
      top = -top;
    }
    return {glm::vec2(left, bottom), glm::vec2(right, bottom), glm::vec2(right, top), glm::vec2(left, top)};
  }

  // Texture coordinates of the same corners, 0..1 across the page, v down.
  std::array<glm::vec2, 4> Uvs() const {
    const float w = static_cast<float>(texture ? texture->Width() : 1);
    const float h = static_cast<float>(texture ? texture->Height() : 1);
    const float u0 = static_cast<float>(x) / w;
    const float u1 = static_cast<float>(x + width) / w;
    const float v0 = static_cast<float>(y) / h;
    const float v1 = static_cast<float>(y + height) / h;
    return {glm::vec2(u0, v1), glm::vec2(u1, v1), glm::vec2(u1, v0), glm::vec2(u0, v0)};
  }
};

}  // namespace engine
