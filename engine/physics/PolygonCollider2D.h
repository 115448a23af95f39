#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

/// A simple polygon (either winding, concave allowed) in its node's local space, shifted by the
/// offset. Concave polygons and those with more than 8 vertices are split into convex pieces;
/// fewer than 3 distinct points, no area or crossing edges are logged once and leave the
/// collider without a shape.
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<glm::vec2>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);

  /// How many convex pieces the world holds for this polygon (0 for a bad one).
  std::size_t PieceCount() const;

  std::string_view TypeName() const override { return "PolygonCollider2D"; }
  Status BuildLocalShapes(std::vector<LocalShape2D>& out) const override;

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    Collider2D::Describe(t);
    t.Field("points", &PolygonCollider2D::points_);
  }

 private:
  void Decompose() const;

  std::vector<glm::vec2> points_;
  // The split depends on the points only; it is kept until they change.
  mutable bool decomposed_ = false;
  mutable std::vector<std::vector<glm::vec2>> pieces_;
  mutable std::string problem_;
};

}  // namespace engine
