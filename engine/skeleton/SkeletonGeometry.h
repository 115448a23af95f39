#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderable.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class Sprites;

// One visible slot of a posed figure: its attachment placed in the world.
struct SkeletonQuad {
  std::int32_t slotIndex = 0;
  const RegionAttachment* attachment = nullptr;  // valid while the figure keeps showing it
  // World corners: bottom-left, bottom-right, top-right, top-left of the attachment's sprite.
  std::array<glm::vec3, 4> corners{};
  // Figure colour x slot colour x attachment colour.
  Color color;
};

// The quads of a posed figure (after UpdateWorldTransform), back to front in the draw order.
// Slots with no attachment or a fully transparent colour are left out (a jacket hides the shirt
// parts under it by making their slots transparent).
class SkeletonGeometry {
 public:
  // `localToWorld` places the skeleton's space in the scene: the figure node's transform.
  void Build(const Skeleton& skeleton, const glm::mat4& localToWorld);
  const std::vector<SkeletonQuad>& Quads() const { return quads_; }

  // Draw items of the quads for the renderer: each attachment's sprite stretched over its quad.
  // Sprites that do not resolve draw nothing (the sprite registry logs them once).
  void AppendDrawItems(Sprites& sprites, SpriteMaskInteraction maskInteraction, bool lit, std::vector<DrawItem>& out) const;

 private:
  std::vector<SkeletonQuad> quads_;
};

}  // namespace engine
