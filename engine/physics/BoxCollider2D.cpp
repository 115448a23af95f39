/*
 * Stores a box size and turns it, with the collider's offset, into one four-cornered polygon, or
 * an error when a side is too short or not finite.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {

void BoxCollider2D::SetSize(const glm::vec2& size) {
  size_ = size;
  MarkShapeDirty();
}

Status BoxCollider2D::BuildLocalShapes(std::vector<LocalShape2D>& out) const {
  // A negative size gives the same box as a positive one; the negated test below also refuses NaN.
  const float w = std::fabs(size_.x);
  const float h = std::fabs(size_.y);
  if (!(w >= ShapeLimits2D::kWeldDistance && h >= ShapeLimits2D::kWeldDistance) || !std::isfinite(w) ||
      !std::isfinite(h)) {
    return Error{Concat("has size (", size_.x, ", ", size_.y, "), too small for a box")};
  }
  const glm::vec2 c = Offset();
  LocalShape2D box;
  box.kind = LocalShape2D::Kind::Polygon;
  // Counter-clockwise from the bottom left: size (2, 4) at offset (1, 0) gives (0, -2), (2, -2),
  // (2, 2), (0, 2).
  box.points = {c + glm::vec2(-w, -h) * 0.5f, c + glm::vec2(w, -h) * 0.5f, c + glm::vec2(w, h) * 0.5f,
                c + glm::vec2(-w, h) * 0.5f};
  out.push_back(std::move(box));
  return {};
}

}  // namespace engine
