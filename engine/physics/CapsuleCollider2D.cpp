/*
 * Turns an authored width and height into circle and polygon pieces for the physics world: two end
 * circles with a box between them, or a single circle when that box would be shorter than the weld
 * distance. The setters store their value unchecked and mark the shape dirty; a bad size is
 * reported when the pieces are built.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {

void CapsuleCollider2D::SetSize(const glm::vec2& size) {
  size_ = size;
  MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  MarkShapeDirty();
}

Status CapsuleCollider2D::BuildLocalShapes(std::vector<LocalShape2D>& out) const {
  const bool vertical = direction_ != CapsuleDirection2D::Horizontal;
  const float across = std::fabs(vertical ? size_.x : size_.y);
  const float along = std::fabs(vertical ? size_.y : size_.x);
  // Written as a negated comparison so that a NaN width fails as well.
  if (!(across >= 2.0f * ShapeLimits2D::kMinRadius) || !std::isfinite(across) || !std::isfinite(along)) {
    return Error{Concat("has size (", size_.x, ", ", size_.y, "), too small for a capsule")};
  }
  const float radius = 0.5f * across;
  // Distance from the offset to each end centre: a vertical (0.5, 1) gives radius 0.25 and half
  // 0.25. A length below the width is clamped to 0.
  const float half = std::max(0.0f, 0.5f * along - radius);
  const glm::vec2 axis = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
  const glm::vec2 side(axis.y, axis.x);
  const glm::vec2 c = Offset();

  auto circle = [&](const glm::vec2& center) {
    LocalShape2D s;
    s.kind = LocalShape2D::Kind::Circle;
    s.center = center;
    s.radius = radius;
    out.push_back(std::move(s));
  };
  if (2.0f * half < ShapeLimits2D::kWeldDistance) {
    circle(c);
    return {};
  }
  // Two end circles and the box between them: exact for rays and overlaps, unlike a polygon.
  circle(c + axis * half);
  circle(c - axis * half);
  LocalShape2D box;
  box.kind = LocalShape2D::Kind::Polygon;
  box.points = {c - axis * half - side * radius, c - axis * half + side * radius, c + axis * half + side * radius,
                c + axis * half - side * radius};
  out.push_back(std::move(box));
  return {};
}

}  // namespace engine
