#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/SpriteMaskInteraction.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprites;
struct Sprite;

// One textured quad in world space, as a renderable hands it to the draw list.
struct DrawItem {
  const Texture* texture = nullptr;  // null: a plain quad of `color`
  // World positions and texture coordinates (0..1, v down) of the corners in order around the quad
  // (bottom-left, bottom-right, top-right, top-left for a sprite). Any convex quad is accepted.
  std::array<glm::vec3, 4> corners{};
  std::array<glm::vec2, 4> uvs{};
  // Texels the quad may sample (x, y, w, h in page pixels): keeps neighbours on the page out.
  glm::ivec4 region{0, 0, 0, 0};
  Color color;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  // Tinted by the global light. The interface layer clears it.
  bool lit = true;
};

// What a renderable may use while it collects its items.
struct RenderContext {
  Sprites& sprites;
};

// Anything the renderer draws: sprite renderers, particle emitters, skeletal renderers. It must be
// a Component too; the renderer finds it in the scene, skips it when it is not active and enabled,
// sorts it by its layer, order and its node's world z, and draws its items in the order given.
class Renderable {
 public:
  virtual ~Renderable() = default;

  virtual const std::string& SortingLayerName() const = 0;
  virtual std::int32_t SortingOrder() const = 0;
  virtual void CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const = 0;

  // The item of a sprite placed by a world matrix (flips mirror about the pivot). Shared by the
  // renderables that draw whole sprites.
  static DrawItem SpriteItem(const Sprite& sprite, const glm::mat4& localToWorld, const Color& color, bool flipX,
                             bool flipY, SpriteMaskInteraction interaction);
};

}  // namespace engine
