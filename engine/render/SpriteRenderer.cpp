/*
 * Turns a sprite component into at most one draw item per call, adding nothing when its key finds
 * no sprite or its colour is fully transparent.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Sprites.h"
#include "engine/scene/Node.h"

namespace engine {

void SpriteRenderer::CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const {
  const engine::Sprite* sprite = context.sprites.Find(sprite_.key);
  if (sprite == nullptr || color_.a <= 0.0f) return;
  out.push_back(Renderable::SpriteItem(*sprite, node().LocalToWorld(), color_, flipX_, flipY_, maskInteraction_));
  out.back().lit = !unlit_;
}

}  // namespace engine
