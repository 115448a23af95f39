/*
 * Keeps a component's physics settings and a Box2D body in step. Awake makes the authored values
 * usable, finds the Physics2D module and asks its world for a body; from then on the setters store
 * the value here and pass it to the body while proxy_ is set. Before that, and after the body is
 * gone, they only change the fields. Enabling, disabling and the simulated flag all meet in
 * ApplyEnabled, which decides whether the body takes part in the world.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// 180 / pi. Box2D turns in radians, while this class speaks degrees.
constexpr float kDegreesPerRadian = 57.2957795131f;
// Zero passes Usable, being finite and not negative, so the callers raise it to this floor: mass 0
// becomes 0.0001, mass -2 becomes the default 1.
constexpr float kMinMass = 1e-4f;
constexpr float kDefaultMass = 1.0f;
constexpr float kDefaultGravityScale = 1.0f;
constexpr float kDefaultLinearDrag = 0.0f;
constexpr float kDefaultAngularDrag = 0.05f;

// Box2D asserts on a negative or non-finite damping and on a non-finite mass or gravity scale, and
// a template or a caller may hand over any of them: such a value is replaced by the default, with
// a line naming the body.
float Usable(const Node& node, const char* field, float value, float fallback, bool mayBeNegative) {
  if (std::isfinite(value) && (mayBeNegative || value >= 0.0f)) return value;
  LogLine() << "PHYSICS: Rigidbody2D on '" << node.Path() << "' has " << field << " " << value << "; using "
            << fallback;
  return fallback;
}
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

// Takes out a body that is still held, so the world does not keep one for a dead component.
// Without a proxy there is nothing to undo.
Rigidbody2D::~Rigidbody2D() {
  if (physics_ != nullptr && proxy_ != nullptr) physics_->world_->RemoveBody(*this);
}

// The fields are made usable before AddBody, so the world never sees a bad authored value. Usable
// runs inside std::max because std::max(NaN, kMinMass) would return the NaN.
void Rigidbody2D::Awake() {
  // Authored values, set past the setters.
  mass_ = std::max(Usable(node(), "mass", mass_, kDefaultMass, false), kMinMass);
  gravityScale_ = Usable(node(), "gravityScale", gravityScale_, kDefaultGravityScale, true);
  linearDrag_ = Usable(node(), "linearDrag", linearDrag_, kDefaultLinearDrag, false);
  angularDrag_ = Usable(node(), "angularDrag", angularDrag_, kDefaultAngularDrag, false);
  physics_ = &node().GetScene()->GetEngine().Module<Physics2D>();
  physics_->world_->AddBody(*this);
}

void Rigidbody2D::OnEnable() { ApplyEnabled(); }

void Rigidbody2D::OnDisable() { ApplyEnabled(); }

void Rigidbody2D::OnDestroy() {
  if (physics_ != nullptr && proxy_ != nullptr) physics_->world_->RemoveBody(*this);
}

// The body is on only when the component is active and simulated_ is set. The early return on an
// unchanged state keeps overlaps from being marked for nothing.
void Rigidbody2D::ApplyEnabled() {
  if (proxy_ == nullptr) return;
  const bool enabled = IsActiveAndEnabled() && simulated_;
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
  gravityScale_ = Usable(node(), "gravityScale", scale, kDefaultGravityScale, true);
  if (proxy_ != nullptr) proxy_->body->SetGravityScale(gravityScale_);
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = std::max(Usable(node(), "mass", mass, kDefaultMass, false), kMinMass);
  if (proxy_ != nullptr) physics_->world_->ApplyMass(*proxy_);
}

// While there is a body its own velocity counts; velocity_ holds only the last value set and goes
// stale as the body moves.
glm::vec2 Rigidbody2D::Velocity() const {
  return proxy_ != nullptr ? physics_detail::ToGlm(proxy_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(const glm::vec2& velocity) {
  velocity_ = velocity;
  if (proxy_ != nullptr) proxy_->body->SetLinearVelocity(physics_detail::ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  return proxy_ != nullptr ? proxy_->body->GetAngularVelocity() * kDegreesPerRadian : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  // 180 degrees per second reaches Box2D as about 3.14 radians per second.
  if (proxy_ != nullptr) proxy_->body->SetAngularVelocity(degreesPerSecond / kDegreesPerRadian);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  linearDrag_ = Usable(node(), "linearDrag", drag, kDefaultLinearDrag, false);
  if (proxy_ != nullptr) proxy_->body->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = Usable(node(), "angularDrag", drag, kDefaultAngularDrag, false);
  if (proxy_ != nullptr) proxy_->body->SetAngularDamping(angularDrag_);
}

// Without a body the force is dropped, not stored for later. The true wakes a sleeping body, which
// would otherwise ignore the push.
void Rigidbody2D::AddForce(const glm::vec2& force) {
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
  // SetFixedRotation makes Box2D recompute the mass from the fixtures, so the chosen mass has to
  // be put back.
  physics_->world_->ApplyMass(*proxy_);
}

}  // namespace engine
