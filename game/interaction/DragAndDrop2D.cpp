// The drag component: creation, the frame, the feet and the body, the landing probes, and the
// questions asked of it as a container. Carrying and throwing are in DragAndDrop2DCarrying.cpp,
// falling and landing in DragAndDrop2DLanding.cpp; the states are described in the header.

#include "game/interaction/DragAndDrop2D.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/ObjectInteractWithOther.h"
#include "game/world/DepthFromHeight.h"
#include "game/world/ObjectBase.h"
#include "game/world/PhysicsLayers.h"

namespace {

constexpr glm::vec2 kDown{0.0f, -1.0f};

}  // namespace

DragAndDrop2D::DragAndDrop2D() = default;
DragAndDrop2D::~DragAndDrop2D() = default;

// --- creation and the frame ---

void DragAndDrop2D::Awake() {
  objBase = node().GetComponent<ObjectBase>();
  // An authored body wins; otherwise the one on this node is used. It may still be null, so the
  // body helpers below check for that.
  if (rig == nullptr) rig = node().GetComponent<engine::Rigidbody2D>();
  // The layer masks are rebuilt from PhysicsLayers at every creation and are not described as
  // authored fields, so a value set before Awake is lost.
  layerStand = engine::LayerBit(PhysicsLayers::kStand);
  layerCannotStand = engine::LayerBit(PhysicsLayers::kCannotStand);
  layerFloor = engine::LayerBit(PhysicsLayers::kFloor);
  layerBlock = engine::LayerBit(PhysicsLayers::kBlock);
  layerCharacter = engine::LayerBit(PhysicsLayers::kCharacter);
  // GetWidth returns this stored value, which IsCanDrop compares, so it has to be measured again
  // whenever a foot marker is moved.
  MeasureWidth();
  // Resting is kinematic: only a drop lets gravity act.
  SetBodyKinematic(true);
  if (fixedPositionWhenStart) MarkDepthFromHeight();
}

void DragAndDrop2D::Update() {
  if (objBase == nullptr) return;
  // However carrying ended (a release, or code that took the thing), its shadow goes with it.
  if (!isDragging) HideCarryShadow();
  switch (State()) {
    case DragState::Resting:
      return;
    case DragState::Carried:
      CarriedFrame(node().GetScene()->GetEngine().Module<engine::Input>());
      return;
    case DragState::ReleaseCheck:
    case DragState::Falling:
      DroppingFrame();
      return;
  }
}

DragAndDrop2D::DragState DragAndDrop2D::State() const {
  // Carrying outranks falling: with both flags set the object counts as Carried, and the landing
  // code does not run.
  if (isDragging) return DragState::Carried;
  if (!isDropping) return DragState::Resting;
  // Released at 12.00 s, a drop is still in ReleaseCheck at 12.08 s and Falling at 12.15 s.
  // Setting isTriggerBoxNotStand ends the window early.
  const bool checkPending =
      !isTriggerBoxNotStand && engine::CurrentTime().time - static_cast<double>(timeDropping) <= kReleaseCheckSeconds;
  return checkPending ? DragState::ReleaseCheck : DragState::Falling;
}

void DragAndDrop2D::MarkDepthFromHeight() { DepthFromHeight::MarkNode(node()); }

engine::Tweens& DragAndDrop2D::RoomTweens() const { return node().GetScene()->GetEngine().Module<engine::Tweens>(); }

// --- properties ---

float DragAndDrop2D::GetPosLeft() const { return (trnLeft != nullptr ? *trnLeft : node()).Position().x; }

// Takes a local x, while GetPosLeft returns a world x, so a value read from the getter can't be
// passed straight back in. Without a marker nothing changes.
void DragAndDrop2D::SetPosLeft(float localX) {
  if (trnLeft == nullptr) return;
  glm::vec3 p = trnLeft->LocalPosition();
  p.x = localX;
  trnLeft->SetLocalPosition(p);
  MeasureWidth();
}

float DragAndDrop2D::GetPosRight() const { return (trnRight != nullptr ? *trnRight : node()).Position().x; }

void DragAndDrop2D::SetPosRight(float localX) {
  if (trnRight == nullptr) return;
  glm::vec3 p = trnRight->LocalPosition();
  p.x = localX;
  trnRight->SetLocalPosition(p);
  MeasureWidth();
}

// The absolute value keeps the width positive when the object is turned and its left marker lies
// on the right. With neither marker both ends fall back to the node's x, giving 0.
void DragAndDrop2D::MeasureWidth() { width = std::abs(GetPosRight() - GetPosLeft()); }

glm::vec2 DragAndDrop2D::FeetSpan() const {
  const float left = GetPosLeft();
  const float right = GetPosRight();
  return {std::min(left, right), std::max(left, right)};
}

// --- the body ---

void DragAndDrop2D::SetBodyKinematic(bool stopped) {
  // The body becomes kinematic either way; `stopped` only decides whether its velocity is cleared
  // or kept.
  if (rig == nullptr) return;
  rig->SetBodyType(engine::RigidbodyType2D::Kinematic);
  if (stopped) rig->SetVelocity(glm::vec2(0.0f));
}

void DragAndDrop2D::SetBodyDynamic() {
  if (rig != nullptr) rig->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

float DragAndDrop2D::BodyVelocityY() const { return rig == nullptr ? 0.0f : rig->Velocity().y; }

// --- probes ---

std::vector<engine::RaycastHit2D> DragAndDrop2D::ProbeAll(engine::Physics2D& physics, glm::vec2 from,
                                                          std::uint32_t mask, float sweep) const {
  // The far end of the probe does not depend on the sweep: with a raycastDistance of 0.02 and a
  // sweep of 0.5 it starts 0.5 above `from`, is 0.52 long and ends 0.02 below.
  std::vector<engine::RaycastHit2D> hits =
      physics.RaycastAll(from + glm::vec2(0.0f, sweep), kDown, raycastDistance + sweep, mask);
  // An object never lands on, in or under itself.
  std::erase_if(
      hits, [this](const engine::RaycastHit2D& hit) { return hit.node == nullptr || hit.node->IsChildOf(&node()); });
  return hits;
}

std::optional<engine::RaycastHit2D> DragAndDrop2D::Probe(engine::Physics2D& physics, glm::vec2 from, std::uint32_t mask,
                                                         float sweep) const {
  std::vector<engine::RaycastHit2D> hits = ProbeAll(physics, from, mask, sweep);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

ObjectBase* DragAndDrop2D::OwnerOfCollider(const engine::Node* colliderNode) {
  if (colliderNode == nullptr) return nullptr;
  const engine::Node* owner = colliderNode;
  for (int level = 0; level < 2 && owner->Parent() != nullptr; ++level) owner = owner->Parent();
  return owner->GetComponent<ObjectBase>();
}

// --- as a container ---

bool DragAndDrop2D::IsCanDrop(const DragAndDrop2D* dragDrop) const {
  if (dragDrop == nullptr || objBase == nullptr || dragDrop->objBase == nullptr) return false;
  const ObjectBase& container = *objBase;
  const ObjectBase& object = *dragDrop->objBase;
  if (!container.isHaveChildren) return false;
  // One object at a time: what is already inside does not count.
  if (object.weight > container.capacityMax + kSizeTolerance) return false;
  if (object.IsCharacter() && container.IsContainCharacter()) return false;
  if (!container.RoomInteractTable().IsCanInteract(&container, &object)) return false;
  // An object may be up to 0.1 wider than its container. For one 1.0 wide, a container without an
  // on/off state fits from about 0.9, measuring error included, while one with that state must be
  // clearly wider than 0.9.
  const float needed = dragDrop->GetWidth() - 0.1f;
  if (!container.isHaveStateOnOff) return GetWidth() >= needed - kSizeTolerance;
  // A container with a block takes things only while it is on.
  if (container.isHaveBlock && !container.isOn) return false;
  return GetWidth() > needed + kSizeTolerance;
}

glm::vec3 DragAndDrop2D::GetPosDrop(const DragAndDrop2D* dragDrop) const {
  if (dragDrop == nullptr) return node().Position();
  const glm::vec3 from = dragDrop->node().Position();
  float y = from.y;
  // The top marker is the lower limit and the bottom marker the upper one. The bottom is applied
  // last, so it wins if the two cross.
  if (trnTop != nullptr && y < trnTop->Position().y) y = trnTop->Position().y;
  if (trnBottom != nullptr && y > trnBottom->Position().y) y = trnBottom->Position().y;
  float x = from.x;
  const glm::vec2 feet = dragDrop->FeetSpan();
  const glm::vec2 bounds = FeetSpan();
  if (feet.x >= bounds.x && feet.y <= bounds.y) {
    // Inside already.
  } else if (feet.x < bounds.x) {
    // With bounds 2 to 5 and feet 1.5 to 2.5, x moves by 0.52 and the feet end at 2.02 to 3.02.
    // Feet sticking out on both sides take this branch too, so they line up with the left edge.
    x += bounds.x - feet.x + 0.02f;
  } else if (feet.y > bounds.y) {
    x -= feet.y - bounds.y + 0.02f;
  }
  return {x, y, 0.0f};
}
