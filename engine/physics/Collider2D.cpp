#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider2D::~Collider2D() {
  // Normally gone already (OnDisable); a collider freed without its hooks leaves quietly.
  if (physics_ != nullptr && proxy_ != nullptr) physics_->world_->RemoveCollider(*this, false);
}

void Collider2D::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider2D::SetOffset(const glm::vec2& offset) {
  offset_ = offset;
  MarkShapeDirty();
}

int Collider2D::Layer() const { return node().Layer(); }

bool Collider2D::CompareTag(std::string_view tag) const { return node().CompareTag(tag); }

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  return proxy_ != nullptr && proxy_->body != nullptr ? proxy_->body->rigidbody : nullptr;
}

void Collider2D::MarkShapeDirty() {
  reportedProblem_.clear();
  if (proxy_ != nullptr) proxy_->shapeDirty = true;
}

void Collider2D::OnEnable() {
  physics_ = &node().GetScene()->GetEngine().Module<Physics2D>();
  physics_->world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (physics_ == nullptr || proxy_ == nullptr) return;
  physics_->world_->RemoveCollider(*this, true);
  // This collider is still alive here: the other sides hear of the exit now, not after it is gone.
  physics_->DispatchTriggers();
}

void Collider2D::OnDestroy() {
  if (physics_ != nullptr && proxy_ != nullptr) physics_->world_->RemoveCollider(*this, false);
}

}  // namespace engine
