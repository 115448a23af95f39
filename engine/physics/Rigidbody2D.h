#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Physics2D;
namespace physics_detail {
struct BodyProxy;
struct World;
}  // namespace physics_detail

enum class RigidbodyType2D : std::int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

/// A body of the 2D world for its node and the colliders on it and below it (down to the next
/// Rigidbody2D). Units: world units, seconds, degrees.
///
/// The body follows its node: when the node's world transform changed since the last fixed step
/// (moved by code, or any kinematic or static body carried around), the body is teleported there
/// before the step. After the step a dynamic body writes its position back to the node (world x
/// and y; z kept) and, unless rotation is frozen, its rotation about z. No interpolation.
class Rigidbody2D final : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  /// Default Dynamic. Switching keeps the velocity (a static body has none).
  RigidbodyType2D BodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);

  /// Multiplier of the world's gravity for this body. Default 1.
  ///
  /// Here and below, a value the physics cannot take (not finite; negative for mass and drag),
  /// whether set or authored, is logged and the default used instead.
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  /// Mass of a dynamic body, whatever its colliders' sizes. Default 1; at least 0.0001.
  float Mass() const { return mass_; }
  void SetMass(float mass);

  /// World units per second. Setting it on a static body does nothing.
  glm::vec2 Velocity() const;
  void SetVelocity(const glm::vec2& velocity);

  /// Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// Velocity damping per second. Defaults 0 and 0.05.
  float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  /// A force (mass x units / s^2) applied during the next fixed step; dynamic bodies only.
  void AddForce(const glm::vec2& force);
  /// An instant change of velocity by impulse / mass; dynamic bodies only.
  void AddImpulse(const glm::vec2& impulse);

  /// An unsimulated body (or a disabled component) is absent from the world with its colliders.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  /// A frozen body never turns by physics; its node's rotation is left alone.
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType_);
    t.Field("simulated", &Rigidbody2D::simulated_);
    t.Field("mass", &Rigidbody2D::mass_);
    t.Field("gravityScale", &Rigidbody2D::gravityScale_);
    t.Field("linearDrag", &Rigidbody2D::linearDrag_);
    t.Field("angularDrag", &Rigidbody2D::angularDrag_);
    t.Field("freezeRotation", &Rigidbody2D::freezeRotation_);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;
  friend struct physics_detail::World;

  void ApplyEnabled();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  // Kept while there is no body yet (or no longer one), handed to the body when it is made.
  glm::vec2 velocity_{0.0f};
  float angularVelocity_ = 0.0f;

  Physics2D* physics_ = nullptr;
  physics_detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
