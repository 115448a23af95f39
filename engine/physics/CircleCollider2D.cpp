/*
 * Checks the authored radius when shapes are built and hands out one circle piece centred on the
 * offset.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

Status CircleCollider2D::BuildLocalShapes(std::vector<LocalShape2D>& out) const {
  // The negated comparison also rejects NaN; the second test is for infinity.
  if (!(radius_ >= ShapeLimits2D::kMinRadius) || !std::isfinite(radius_)) {
    return Error{Concat("has radius ", radius_, ", too small for a circle")};
  }
  LocalShape2D circle;
  circle.kind = LocalShape2D::Kind::Circle;
  circle.center = Offset();
  circle.radius = radius_;
  out.push_back(std::move(circle));
  return {};
}

}  // namespace engine
