#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

/// An open line of segments through its points (local space, shifted by the offset), solid from
/// both sides. It has no inside: point overlaps never find it; rays hit it.
class EdgeCollider2D final : public Collider2D {
 public:
  /// Default: a segment from (-0.5, 0) to (0.5, 0). At least 2 distinct points.
  const std::vector<glm::vec2>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);

  std::string_view TypeName() const override { return "EdgeCollider2D"; }
  Status BuildLocalShapes(std::vector<LocalShape2D>& out) const override;

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    Collider2D::Describe(t);
    t.Field("points", &EdgeCollider2D::points_);
  }

 private:
  std::vector<glm::vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
