#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Physics2D;
class Rigidbody2D;
namespace physics_detail {
struct ColliderProxy;
struct World;
}  // namespace physics_detail

/// One piece of a collider's geometry in its node's local space (offset applied), before the
/// node's transform. Polygons are convex with at most 8 vertices.
struct LocalShape2D {
  enum class Kind : std::int32_t { Circle = 0, Polygon = 1, Segment = 2 };
  Kind kind = Kind::Polygon;
  glm::vec2 center{0.0f};         ///< Circle
  float radius = 0.0f;            ///< Circle
  std::vector<glm::vec2> points;  ///< Polygon: the convex piece; Segment: its two ends
};

/// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its node or above
/// it (its shapes become part of that body, in the body's frame); without one it gets a static
/// body of its own. Its layer and tag are its node's. It follows its node's world transform
/// (position, rotation about z, scale, mirroring by negative scale or a 180 degree turn about y).
///
/// While disabled, or while its node is inactive, it is absent from the world: no contacts, no
/// query hits, no triggers.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  /// A trigger reports overlaps (OnTriggerEnter2D/Stay2D/Exit2D) and never pushes anything.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  /// Shift of the shape in the node's local space, in local units. Default (0, 0).
  const glm::vec2& Offset() const { return offset_; }
  void SetOffset(const glm::vec2& offset);

  /// The node's layer (0..31) and tag.
  int Layer() const;
  bool CompareTag(std::string_view tag) const;

  /// The body this collider's shapes are on; null when it has a static body of its own or is
  /// not in the world (disabled, or no sync since it was enabled).
  Rigidbody2D* AttachedRigidbody() const;

  /// "BoxCollider2D", ...: the name used in log lines.
  virtual std::string_view TypeName() const = 0;

  /// The collider's pieces in its node's local space, or an error phrase for a bad authored
  /// shape ("has 2 distinct points; a polygon needs at least 3").
  virtual Status BuildLocalShapes(std::vector<LocalShape2D>& out) const = 0;

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger_);
    t.Field("offset", &Collider2D::offset_);
  }

 protected:
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  // Call after any change of the authored geometry: the world rebuilds the shapes at its next sync.
  void MarkShapeDirty();

 private:
  friend class Physics2D;
  friend struct physics_detail::World;

  bool isTrigger_ = false;
  glm::vec2 offset_{0.0f};

  Physics2D* physics_ = nullptr;
  physics_detail::ColliderProxy* proxy_ = nullptr;
  std::string reportedProblem_;  // the last bad-shape line written, so it is written once
};

}  // namespace engine
