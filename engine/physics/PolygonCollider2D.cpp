/*
 * Splits the outline into pieces on first demand, caches them or the error text until SetPoints
 * replaces the outline, and turns them into local polygon shapes.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/ConvexDecomposition.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  decomposed_ = false;
  MarkShapeDirty();
}

void PolygonCollider2D::Decompose() const {
  if (decomposed_) return;
  // Set before the work, so a failed outline is not decomposed again on every call.
  decomposed_ = true;
  pieces_.clear();
  problem_.clear();
  auto result = DecomposePolygon2D(points_);
  if (result) {
    pieces_ = std::move(result.value());
  } else {
    problem_ = result.error();
  }
}

std::size_t PolygonCollider2D::PieceCount() const {
  Decompose();
  return pieces_.size();
}

Status PolygonCollider2D::BuildLocalShapes(std::vector<LocalShape2D>& out) const {
  Decompose();
  if (!problem_.empty()) return Error{problem_};
  for (const auto& piece : pieces_) {
    LocalShape2D shape;
    shape.kind = LocalShape2D::Kind::Polygon;
    shape.points.reserve(piece.size());
    // The offset is added here, not in the cached pieces, which therefore stay valid when it
    // changes.
    for (const glm::vec2& p : piece) shape.points.push_back(p + Offset());
    out.push_back(std::move(shape));
  }
  return {};
}

}  // namespace engine
