#pragma once

#include <cstdint>

#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D : std::int32_t { Vertical = 0, Horizontal = 1 };

/// A box with round ends, centred on the offset: the rounded ends are along `direction`. A size
/// no longer than it is wide along that direction makes a circle. Under a non-uniform scale the
/// ends take the larger axis scale.
class CapsuleCollider2D final : public Collider2D {
 public:
  /// Full width and height in local units. Default (0.5, 1).
  const glm::vec2& Size() const { return size_; }
  void SetSize(const glm::vec2& size);
  CapsuleDirection2D Direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

  std::string_view TypeName() const override { return "CapsuleCollider2D"; }
  Status BuildLocalShapes(std::vector<LocalShape2D>& out) const override;

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    Collider2D::Describe(t);
    t.Field("size", &CapsuleCollider2D::size_);
    t.Field("direction", &CapsuleCollider2D::direction_);
  }

 private:
  glm::vec2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
