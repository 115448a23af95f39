/*
 * Turns a list of points into separate line segments, one between each two kept neighbours.
 * Nothing joins the last point to the first, so the line stays open.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

Status EdgeCollider2D::BuildLocalShapes(std::vector<LocalShape2D>& out) const {
  std::vector<glm::vec2> line;
  for (const glm::vec2& p : points_) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Error{"has a point that is not a number"};
    // Short steps are measured from the last kept point, so each segment is at least the weld
    // distance long before scaling.
    if (line.empty() || glm::length(p - line.back()) >= ShapeLimits2D::kWeldDistance) line.push_back(p);
  }
  if (line.size() < 2) {
    return Error{Concat("has ", line.size(), line.size() == 1 ? " distinct point" : " distinct points",
                        "; an edge needs at least 2")};
  }
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    LocalShape2D segment;
    segment.kind = LocalShape2D::Kind::Segment;
    segment.points = {line[i] + Offset(), line[i + 1] + Offset()};
    out.push_back(std::move(segment));
  }
  return {};
}

}  // namespace engine
