#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle around the offset. Under a non-uniform scale the larger axis scale sets its size.
class CircleCollider2D final : public Collider2D {
 public:
  /// Local units. Default 0.5; at least 0.0025.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  std::string_view TypeName() const override { return "CircleCollider2D"; }
  Status BuildLocalShapes(std::vector<LocalShape2D>& out) const override;

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    Collider2D::Describe(t);
    t.Field("radius", &CircleCollider2D::radius_);
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
