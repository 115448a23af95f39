/*
 * Turns a sprite and a world matrix into one quad by moving the four local corners through the
 * matrix.
 */
#include "engine/render/Renderable.h"

#include "engine/render/Sprite.h"

namespace engine {

DrawItem Renderable::SpriteItem(const Sprite& sprite, const glm::mat4& localToWorld, const Color& color, bool flipX,
                                bool flipY, SpriteMaskInteraction interaction) {
  DrawItem item;
  // Borrowed pointer: the item does not keep the texture alive, so the texture must outlive it.
  item.texture = sprite.texture.get();
  const auto local = sprite.LocalCorners(flipX, flipY);
  for (std::size_t i = 0; i < 4; ++i) item.corners[i] = glm::vec3(localToWorld * glm::vec4(local[i], 0.0f, 1.0f));
  item.uvs = sprite.Uvs();
  item.region = {sprite.x, sprite.y, sprite.width, sprite.height};
  item.color = color;
  item.maskInteraction = interaction;
  return item;
}

}  // namespace engine
