/*
 * Switches carried items between a stored and a loose pose by the kind of their parent, lets a
 * knife cut the food it is let go over, and keeps the taken places of holders in step with their
 * children. Drops and attachments both end in SettleByParent, which sets the pose first and then
 * calls the subclass's Settled. Subclasses steer this through HolderKind, PoseAtStart and
 * PoseOnPress.
 */
#include "game/objects/families/HolderAware.h"

#include <algorithm>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/objects/families/ChangedStateFood.h"
#include "game/objects/families/Pose.h"

void HolderAwareItem::OnAwake() {
  ObjectBase::OnAwake();
  arrayPoly.clear();
  for (const auto& component : node().Components()) {
    if (auto* shape = dynamic_cast<engine::Collider2D*>(component.get())) arrayPoly.push_back(shape);
  }
}

void HolderAwareItem::SetPose(int index) {
  pose = index;
  // Renderers and shapes are tested separately, so an item with two sprites but a single shape
  // still changes its look.
  if (sprOnOff.size() == 2 && sprOnOff[0] != nullptr && sprOnOff[1] != nullptr) {
    sprOnOff[0]->SetEnabled(index == kStoredPose);
    sprOnOff[1]->SetEnabled(index == kLoosePose);
  }
  if (arrayPoly.size() == 2) {
    arrayPoly[0]->SetEnabled(index == kStoredPose);
    arrayPoly[1]->SetEnabled(index == kLoosePose);
  }
}

bool HolderAwareItem::InHolder() const {
  const ObjectBase* parent = parentCache.Get();
  return parent != nullptr && parent->objectID == HolderKind();
}

void HolderAwareItem::OnStart() {
  ObjectBase::OnStart();
  if (PoseAtStart() && parentCache.Get() == nullptr) SetPose(kLoosePose);
}

void HolderAwareItem::OnChangeStateDrag() {
  ObjectBase::OnChangeStateDrag();
  if (PoseOnPress()) SetPose(kStoredPose);
}

void HolderAwareItem::StartDrag() {
  ObjectBase::StartDrag();
  if (!PoseOnPress()) SetPose(kStoredPose);
}

void HolderAwareItem::SettleByParent() {
  const bool stored = InHolder();
  SetPose(stored ? kStoredPose : kLoosePose);
  Settled(stored);
}

void HolderAwareItem::OnDropped() { SettleByParent(); }

void HolderAwareItem::ActionWhenBecameChild() { SettleByParent(); }

void InsulatedGloves::Settled(bool stored) {
  if (stored) SetIsFixedWithInteractOther(true);
}

void Knife::StartDrag() {
  HolderAwareItem::StartDrag();
  // Set only by a real drag, so a mere press and release cuts nothing.
  carried = true;
}

void Knife::OffChangeStateDrag() {
  ObjectBase::OffChangeStateDrag();
  // The flag stays set here because OnDropped may still follow and needs it to cut at the resting
  // place.
  if (carried) CutFoodBelow();
}

void Knife::OnDropped() {
  HolderAwareItem::OnDropped();
  if (carried) CutFoodBelow();
  // Cleared after the cut, so a later OnDropped without a new drag leaves the food alone.
  carried = false;
}

int Knife::CutFoodBelow() {
  engine::Physics2D& physics = node().GetScene()->GetEngine().Module<engine::Physics2D>();
  std::vector<ChangedStateFood*> foods;
  // The blade is the knife's lower half: a food touched anywhere along it is cut.
  const glm::vec2 feet(node().Position());
  // Three points stand in for the blade: with the knife at height 1.0 they lie at 1.0, 1.2 and
  // 1.4.
  for (const glm::vec2 point : {feet, feet + glm::vec2(0.0f, 0.2f), feet + glm::vec2(0.0f, 0.4f)}) {
    for (engine::Collider2D* collider : physics.OverlapPointAll(point)) {
      auto* food = collider->node().GetComponent<ChangedStateFood>();
      // Food already changed is skipped, and one touched by several points is listed once. The
      // list is complete before any food is switched, and its size is the count returned.
      if (food == nullptr || food->IsOn() || std::find(foods.begin(), foods.end(), food) != foods.end()) continue;
      foods.push_back(food);
    }
  }
  for (ChangedStateFood* food : foods) food->OnState(false);
  if (!foods.empty()) pose::Sound(*this, audioCut, false);
  return static_cast<int>(foods.size());
}

namespace {

// The handle is asked again after the wait because the holder may be gone by then. The cast holds
// since SlotHolder::OnStart is what starts this routine, with itself as owner.
engine::Routine RebuildLater(engine::Handle<ObjectBase> owner, double seconds) {
  co_await engine::WaitSeconds(seconds);
  if (auto* holder = static_cast<SlotHolder*>(owner.Get())) holder->RebuildTakenPlaces();
}

}  // namespace

void SlotHolder::OnStart() {
  ObjectBase::OnStart();
  rebuild = Routines().Start(RebuildLater(engine::Handle<ObjectBase>(this), RebuildSeconds()));
}

// A negative index means the child holds no fixed place. With places 0 and 2 held by children and
// 2 already in the list, only 0 is appended.
void SlotHolder::RebuildTakenPlaces() {
  for (ObjectBase* child : ObjectsDirectlyInside()) {
    if (child == nullptr || child->IndexFixedPosition() < 0) continue;
    // A place a drop already took since the start is not taken twice.
    const std::int32_t place = child->IndexFixedPosition();
    if (std::find(listIndexFixedPosition.begin(), listIndexFixedPosition.end(), place) ==
        listIndexFixedPosition.end()) {
      listIndexFixedPosition.push_back(place);
    }
  }
}

void Plate::ActionWhenAddChild() {
  ObjectBase* first = GetItemInside();
  // Only a plate as the item inside turns the touches off; with food there the plate can still be
  // picked.
  if (first != nullptr && first->objectID == ObjectID::ID::Plate) SetOwnCollisionActive(false);
}

void Plate::ActionWhenRemoveChild() {
  if (!IsContainChildren()) SetOwnCollisionActive(true);
}
