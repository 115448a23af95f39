// The attachment operations of ObjectBase: parenting into a container, snapping onto fixed
// positions, taking contents out, masks and layer orders. Every attachment also updates the
// object's record, so that the room store can rebuild the nesting when the room opens again.

#include <algorithm>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/ObjectInteractWithOther.h"
#include "game/world/FixedLogLines.h"
#include "game/world/Motion.h"
#include "game/world/ObjectBase.h"

namespace {

// Farthest a fixed position may be from a drop and still be chosen for it.
constexpr float kNearestFixedLimit = 10.0f;

void ApplyMaskInteraction(const engine::Node& root, engine::SpriteMaskInteraction interaction) {
  for (engine::SpriteRenderer* sprite :
       root.GetComponentsInChildren<engine::SpriteRenderer>(/*includeInactive=*/true)) {
    sprite->SetMaskInteraction(interaction);
  }
  for (engine::SkeletonAnimation* figure :
       root.GetComponentsInChildren<engine::SkeletonAnimation>(/*includeInactive=*/true)) {
    figure->SetMaskInteraction(interaction);
  }
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void MarkInUse(std::vector<std::int32_t>& list, std::int32_t value) {
  if (!Contains(list, value)) list.push_back(value);
}

}  // namespace

std::string ObjectBase::HopTweenId() const { return Motion::HopTweenId(node()); }

// --- fixed positions ---

glm::vec3 ObjectBase::GetPositionFixed(int indexPos) const {
  if (indexPos < 0 || static_cast<std::size_t>(indexPos) >= listTransformFixedPosition.size() ||
      listTransformFixedPosition[static_cast<std::size_t>(indexPos)] == nullptr) {
    engine::LogLine() << "WORLD: '" << node().Path() << "' has no fixed position " << indexPos;
    return node().Position();
  }
  return listTransformFixedPosition[static_cast<std::size_t>(indexPos)]->Position();
}

bool ObjectBase::IsFixedPositionFree(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < listTransformFixedPosition.size() &&
         listTransformFixedPosition[static_cast<std::size_t>(index)] != nullptr &&
         !Contains(listIndexFixedPosition, index);
}

int ObjectBase::GetIndexNearestPosFixed(glm::vec3 pos) {
  // Without fixed positions there is no slot 0 to fall back on either.
  if (listTransformFixedPosition.empty()) return -1;
  int nearest = -1;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < listTransformFixedPosition.size(); ++i) {
    const engine::Node* slot = listTransformFixedPosition[i];
    const int index = static_cast<int>(i);
    if (slot == nullptr || Contains(listIndexFixedPosition, index)) continue;
    const float distance = glm::distance(pos, slot->Position());
    // Of equal distances the later slot wins.
    if (distance <= kNearestFixedLimit && distance <= nearestDistance) {
      nearest = index;
      nearestDistance = distance;
    }
  }
  const int candidate = nearest >= 0 ? nearest : 0;
  if (!IsFixedPositionFree(candidate)) return -1;
  listIndexFixedPosition.push_back(candidate);
  return candidate;
}

void ObjectBase::AttachToFixedPosition(ObjectBase* host, int indexFixed) {
  if (indexFixed == -1 || host == nullptr || host == this) return;
  engine::Node* container = host->trnContainChildren;
  if (container == nullptr || indexFixed < 0 ||
      static_cast<std::size_t>(indexFixed) >= host->listTransformFixedPosition.size() ||
      container->IsChildOf(&node())) {
    engine::LogLine() << "WORLD: '" << host->node().Path() << "' cannot take '" << node().Path()
                      << "' on fixed position " << indexFixed;
    return;
  }
  // The hop aims at the place in the container's own space: a container pressed (it grows a
  // little) or carried off during the hop still gets the thing onto its place.
  const glm::vec3 world = host->GetPositionFixed(indexFixed) + offsetFixedPosition;
  const float distance = glm::distance(glm::vec2(node().Position()), glm::vec2(world));
  const glm::vec3 target = container->InverseTransformPoint(world);
  // The record takes the new parent with the place it is hopping to, and the write-through below
  // puts the whole record into the room: a save taken during the hop reopens the thing on its
  // place, never inside its new parent at the coordinates it had somewhere else.
  host->LinkChild(*this, target);
  SetIndexFixedPosition(indexFixed);
  SetIsFixedWithInteractOther(true);
  MarkInUse(host->listIndexFixedPosition, indexFixed);
  engine::Tweens* tweens = Motion::TweensOf(node());
  if (tweens == nullptr) return;
  tweens->Kill(HopTweenId());
  tweens->Jump(&node(), target, Motion::HopHeight(distance), 1, Motion::HopSeconds(distance), engine::TweenSpace::Local)
      .SetEase(engine::Ease::Linear)
      .SetId(HopTweenId())
      .OnComplete([self = engine::Handle<ObjectBase>(this), parent = engine::Handle<ObjectBase>(host)] {
        // Either may be gone by now, and the child may be in a finger or elsewhere again.
        if (!self.IsValid() || !parent.IsValid()) return;
        ObjectBase* child = self.Get();
        if (child->parentCache.Get() != parent.Get()) return;
        if (child->dragAndDrop != nullptr && child->dragAndDrop->isDragging) return;
        child->StopDrag();
        child->ActionWhenBecameChild();
        parent->ActionWhenAddChild();
        child->SetOrderLayer(-1);
      });
}

// --- attaching ---

bool ObjectBase::LinkChild(ObjectBase& child, std::optional<glm::vec3> placeInContainer) {
  if (&child == this || trnContainChildren == nullptr || trnContainChildren->IsChildOf(&child.node())) return false;
  // A record that names this object already (a room being put back together) holds its place in
  // this container's space.
  if (placeInContainer || child.objectData.guidParent != Guid()) {
    const glm::vec3 place =
        placeInContainer ? *placeInContainer : trnContainChildren->InverseTransformPoint(child.node().Position());
    child.objectData.localPosX = place.x;
    child.objectData.localPosY = place.y;
  }
  child.objectData.guidParent = Guid();
  child.parentCache = this;
  child.node().SetParent(trnContainChildren, /*worldPositionStays=*/true);
  return true;
}

void ObjectBase::UnlinkFromHost() {
  // At the top of the room local and world coordinates are the same. A thing caught while the
  // bottom rescue lifts it from below the room is recorded at the lowest resting height, where it
  // would have landed.
  const glm::vec3 world = node().Position();
  objectData.guidParent.clear();
  objectData.localPosX = world.x;
  objectData.localPosY = std::max(world.y, DragAndDrop2D::kLowestY);
  parentCache.Reset();
  node().SetParent(nullptr, /*worldPositionStays=*/true);
}

bool ObjectBase::SetChild(ObjectBase* objBaseChild, bool isDropping, bool isInitStartPos) {
  if (objBaseChild == nullptr || objBaseChild == this) return false;
  if (trnContainChildren == nullptr || trnContainChildren->IsChildOf(&objBaseChild->node())) {
    engine::LogLine() << "WORLD: '" << node().Path() << "' has no container for '" << objBaseChild->node().Path()
                      << "'";
    return false;
  }
  LinkChild(*objBaseChild);
  if (isDropping) {
    objBaseChild->SetOrderLayer(-1);
    if (isHaveMask) SetMaskForChild(engine::SpriteMaskInteraction::VisibleInsideMask);
    StopDrag();
    ActionWhenAddChild();
    objBaseChild->ActionWhenBecameChild();
    return true;
  }

  // A character restored into its place: the interaction table says how it sits there.
  const ObjectInteractWithOther& table = RoomInteractTable();
  EventInteract how = table.GetInteractObject(objectID, objBaseChild->objectID);
  engine::LogLine() << FixedLog::kEventInteract << EventInteractName(how);
  if (how == EventInteract::NotInteractive) how = table.GetInteractObject(objBaseChild->objectID, objectID);
  switch (how) {
    case EventInteract::None:
    case EventInteract::NotInteractive:
      ActionWhenAddChild();
      break;
    case EventInteract::InteractSurfacePosition:
      engine::LogLine() << FixedLog::kInteractSurfaceChild << objBaseChild->node().Name();
      ActionWhenAddChild();
      objBaseChild->InteractSurface(this, isInitStartPos);
      break;
    case EventInteract::FixedPosition: {
      // A saved slot counts only while it exists and nobody else took it.
      int index = objBaseChild->indexFixedPosition;
      if (!IsFixedPositionFree(index)) index = GetIndexNearestPosFixed(objBaseChild->node().Position());
      if (index >= 0) {
        objBaseChild->AttachToFixedPosition(this, index);
        objBaseChild->ActionWhenBecameChild();
      }
      break;
    }
  }
  if (isHaveMask) SetMaskForChild(engine::SpriteMaskInteraction::VisibleInsideMask);
  return true;
}

void ObjectBase::ForceDrag() {
  // A hop onto a slot or into a container that is still under way would pull it out of the finger.
  if (engine::Tweens* tweens = Motion::TweensOf(node())) tweens->Kill(HopTweenId());
  SetOrderLayer(1000);
  SetCollisionActiveBelow(false);
  ObjectBase* parent = parentCache.Get();
  UnlinkFromHost();
  node().SetLocalEulerAngles(glm::vec3(0.0f));
  const bool hadSlot = indexFixedPosition >= 0;
  if (parent != nullptr) {
    parent->ActionWhenRemoveChild();
    if (hadSlot) {
      std::erase(parent->listIndexFixedPosition, indexFixedPosition);
      SetIndexFixedPosition(-1);
      SetIsFixedWithInteractOther(false);
    }
  }
  if (!hadSlot) engine::LogLine() << FixedLog::kEndStartDrag;
  SetIndexFixedPosition(-1);
}

ObjectBase* ObjectBase::DropItemInside(bool isDrop) {
  if (trnContainChildren == nullptr || trnContainChildren->ChildCount() == 0) return nullptr;
  ObjectBase* child = trnContainChildren->GetChild(0)->GetComponent<ObjectBase>();
  if (child == nullptr) return nullptr;
  // The child leaves without telling this container (hand holders rely on that), so the slot it
  // sat on is freed here.
  if (child->indexFixedPosition >= 0) {
    std::erase(listIndexFixedPosition, child->indexFixedPosition);
    child->SetIsFixedWithInteractOther(false);
  }
  child->parentCache.Reset();
  child->StartDrag();
  if (isDrop) {
    child->StopDrag();
    if (child->dragAndDrop != nullptr) child->dragAndDrop->FreeDrop();
  }
  return child;
}

// --- masks and layering ---

void ObjectBase::SetMaskForChild(engine::SpriteMaskInteraction spriteMaskInteraction) {
  if (trnContainChildren != nullptr) ApplyMaskInteraction(*trnContainChildren, spriteMaskInteraction);
}

void ObjectBase::SetMaskSelf(engine::SpriteMaskInteraction spriteMaskInteraction) {
  ApplyMaskInteraction(node(), spriteMaskInteraction);
}

void ObjectBase::RemoveMask() { SetMaskSelf(engine::SpriteMaskInteraction::None); }
