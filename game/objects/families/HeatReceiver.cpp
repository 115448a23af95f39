/*
 * Starts and stops the cooking effect of pots and pans according to the parent they rest on, and
 * turns the pan between its lying and hanging poses. StartDrag ends the effect and frees the item;
 * ActionWhenBecameChild and OnDropped then look at the parent again and decide whether to start
 * it. The pan also routes these events through ShowPose, which keeps touch shape, collision and
 * sprite angle in step.
 */
#include "game/objects/families/HeatReceiver.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/objects/families/Pose.h"
#include "game/world/Motion.h"

void HeatReceiver::StartEffect() {
  frying = true;
  pose::Emit(parCook, true);
  pose::Sound(*this, audioFrying, true);
}

void HeatReceiver::StopEffect() {
  frying = false;
  pose::Emit(parCook, false);
  StopSound();
}

void HeatReceiver::StartDrag() {
  SetIsFixedWithInteractOther(false);
  StopEffect();
  ObjectBase::StartDrag();
}

ObjectBase* HeatReceiver::StoveBelow() const {
  ObjectBase* parent = parentCache.Get();
  return parent != nullptr && parent->objectID == ObjectID::ID::GasStove ? parent : nullptr;
}

void CookingPot::ActionWhenBecameChild() {
  if (StoveBelow() != nullptr) StartEffect();
}

void CookingPot::OnDropped() {
  if (StoveBelow() != nullptr) StartEffect();
}

// The order of the components on the node gives the shapes their meaning: the first collider is
// the hanging one, the second the lying one.
void Pan::OnAwake() {
  HeatReceiver::OnAwake();
  arrayPoly.clear();
  for (const auto& component : node().Components()) {
    if (auto* shape = dynamic_cast<engine::Collider2D*>(component.get())) arrayPoly.push_back(shape);
  }
}

void Pan::OnStart() {
  HeatReceiver::OnStart();
  // A pan that already has a parent keeps its state here; ActionWhenBecameChild sets the pose when
  // it is attached.
  if (parentCache.Get() != nullptr) return;
  SetIsFixedWithInteractOther(false);
  ShowPose(false, false);
}

bool Pan::OnRack() const {
  const ObjectBase* parent = parentCache.Get();
  return parent != nullptr && parent->objectID == ObjectID::ID::KitchenRack;
}

void Pan::ShowPose(bool hang, bool animated) {
  const bool was = hanging;
  hanging = hang;
  // With any count other than two there is no pair to swap, and the authored shapes stay as they
  // are.
  if (arrayPoly.size() == 2) {
    arrayPoly[0]->SetEnabled(hang);
    arrayPoly[1]->SetEnabled(!hang);
  }
  // A hanging pan takes nothing in.
  SetOwnCollisionActive(!hang);
  engine::Node* sprite = TransformSpriteRender();
  if (sprite == nullptr) return;
  const glm::vec3 target(0.0f, 0.0f, hang ? kHangingDegrees : 0.0f);
  engine::Tweens* tweens = Motion::TweensOf(node());
  // A turn still under way would go on writing the angle and undo the one set below, so it is
  // ended first.
  if (tweens != nullptr) tweens->Kill(sprite);
  // Only a real change of pose is animated. A pan taken off the rack starts turning from 90 to 0
  // degrees; dropped on a table within the 0.2 s, it asks for lying again, was equals hang, and
  // the sprite snaps to 0.
  if (animated && tweens != nullptr && was != hang) {
    tweens->Rotate(sprite, target, kTurnSeconds);
  } else {
    sprite->SetLocalEulerAngles(target);
  }
}

void Pan::StartDrag() {
  HeatReceiver::StartDrag();
  ShowPose(false, true);
}

void Pan::ActionWhenBecameChild() {
  if (OnRack()) {
    SetIsFixedWithInteractOther(true);
    ShowPose(true, true);
    return;
  }
  ShowPose(false, true);
  if (StoveBelow() == nullptr) {
    SetIsFixedWithInteractOther(false);
    return;
  }
  SetIsFixedWithInteractOther(true);
  StartEffect();
}

void Pan::OnDropped() {
  if (OnRack()) {
    ShowPose(true, true);
    return;
  }
  ShowPose(false, true);
  // Unlike the attached case above, a drop needs the stove to be on; on a cold stove the pan lies
  // silent.
  if (ObjectBase* stove = StoveBelow(); stove != nullptr && stove->IsOn()) StartEffect();
}
