/*
 * Mirrors a component's settings into a Box2D body. Each setter stores its value first and
 * forwards it only while proxy_ is set, so a call made before Awake is kept in the field. Awake
 * finds the physics module and registers with its world, while OnDestroy and the destructor take
 * the body out again. Enabling, disabling and the simulated flag all meet in ApplyEnabled, which
 * decides whether the body takes part.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
constexpr float kDegreesPerRadian = 57.2957795131f;
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  // The proxy test skips a component that never had a body, for example one destroyed before
  // Awake.
  if (physics_ != nullptr && proxy_ != nullptr) physics_->world_->RemoveBody(*this);
}

void Rigidbody2D::Awake() {
  physics_ = &node().GetScene()->GetEngine().Module<Physics2D>();
  physics_->world_->AddBody(*this);
}

void Rigidbody2D::OnEnable() { ApplyEnabled(); }

void Rigidbody2D::OnDisable() { ApplyEnabled(); }

void Rigidbody2D::OnDestroy() {
  if (physics_ != nullptr && proxy_ != nullptr) physics_->world_->RemoveBody(*this);
}

void Rigidbody2D::ApplyEnabled() {
  if (proxy_ == nullptr) return;
  const bool enabled = IsActiveAndEnabled() && simulated_;
  // With no change of state the body must not be marked as moved.
  if (proxy_->body->IsEnabled() == enabled) return;
  proxy_->body->SetEnabled(enabled);
  // Its colliders' overlaps start or end with it.
  physics_->world_->MarkBodyMoved(*proxy_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (proxy_ == nullptr) return;
  proxy_->body->SetType(physics_detail::ToB2Type(type));
  // Box2D recomputes the mass on a type change; ours may differ from its guess.
  physics_->world_->ApplyMass(*proxy_);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (proxy_ != nullptr) proxy_->body->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
  // The floor keeps the mass above zero: SetMass(0) stores 0.0001.
  mass_ = std::max(mass, 1e-4f);
  if (proxy_ != nullptr) physics_->world_->ApplyMass(*proxy_);
}

glm::vec2 Rigidbody2D::Velocity() const {
  // Simulation changes only the body, so velocity_ holds the last value set, not the current one.
  return proxy_ != nullptr ? physics_detail::ToGlm(proxy_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(const glm::vec2& velocity) {
  velocity_ = velocity;
  if (proxy_ != nullptr) proxy_->body->SetLinearVelocity(physics_detail::ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  // Box2D turns in radians, so 2 rad/s reads as about 114.6 degrees per second.
  return proxy_ != nullptr ? proxy_->body->GetAngularVelocity() * kDegreesPerRadian : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (proxy_ != nullptr) proxy_->body->SetAngularVelocity(degreesPerSecond / kDegreesPerRadian);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  linearDrag_ = drag;
  if (proxy_ != nullptr) proxy_->body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (proxy_ != nullptr) proxy_->body->SetAngularDamping(drag);
}

void Rigidbody2D::AddForce(const glm::vec2& force) {
  // The true wakes a sleeping body, which would otherwise ignore the force. Without a body the
  // force is dropped, not stored.
  if (proxy_ != nullptr) proxy_->body->ApplyForceToCenter(physics_detail::ToB2(force), true);
}

void Rigidbody2D::AddImpulse(const glm::vec2& impulse) {
  if (proxy_ != nullptr) proxy_->body->ApplyLinearImpulseToCenter(physics_detail::ToB2(impulse), true);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  ApplyEnabled();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (proxy_ == nullptr) return;
  proxy_->body->SetFixedRotation(freeze);
  // Box2D resets its mass data when fixed rotation changes, so the component's mass has to be
  // applied again.
  physics_->world_->ApplyMass(*proxy_);
}

}  // namespace engine
