#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// An axis-aligned box in its node's local space, centred on the offset.
class BoxCollider2D final : public Collider2D {
 public:
  /// Full width and height in local units. Default (1, 1); each side at least 0.005.
  const glm::vec2& Size() const { return size_; }
  void SetSize(const glm::vec2& size);

  std::string_view TypeName() const override { return "BoxCollider2D"; }
  Status BuildLocalShapes(std::vector<LocalShape2D>& out) const override;

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    Collider2D::Describe(t);
    t.Field("size", &BoxCollider2D::size_);
  }

 private:
  glm::vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
