// Falling and landing: the character check, the release-time container check (FixDrop), the
// landing test under the feet, coming to rest, the hop into a container and the bottom rescue.

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/BodyPartDropTarget.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/ObjectInteractWithOther.h"
#include "game/world/FixedLogLines.h"
#include "game/world/Motion.h"
#include "game/world/ObjectBase.h"

namespace {

constexpr glm::vec2 kDown{0.0f, -1.0f};
// Things below the lowest height come back somewhere in this band above it.
constexpr float kLowestBand = 0.1f;

// The character a body part belongs to: the nearest world object above it that is a character.
const ObjectBase* CharacterAbove(const engine::Node& part) {
  for (const engine::Node* n = &part; n != nullptr; n = n->Parent()) {
    if (const ObjectBase* object = n->GetComponent<ObjectBase>(); object != nullptr && object->IsCharacter()) {
      return object;
    }
  }
  return nullptr;
}

}  // namespace

// --- falling ---

void DragAndDrop2D::DroppingFrame() {
  engine::Physics2D& physics = node().GetScene()->GetEngine().Module<engine::Physics2D>();
  // Falling free, a thing keeps within the room's edges as a carried one does: let go of past
  // them (out of a hand reaching over the edge, or thrown), it would rest where no camera
  // position shows it.
  if (const CheckObjectDrag* room = RoomTouches(); room != nullptr && node().Parent() == nullptr) {
    if (const float shift = room->ShiftIntoRoom(FeetSpan()); shift != 0.0f) {
      node().SetPosition(node().Position() + glm::vec3(shift, 0.0f, 0.0f));
    }
  }
  if (DropOnCharacter(physics)) return;
  FixDrop(physics);
  Drop(physics);
  MarkDepthFromHeight();
}

bool DragAndDrop2D::DropOnCharacter(engine::Physics2D& physics) {
  if (objBase->indexHandCharacter == ObjectData::kRoleCharacter) return false;
  if (!isJustRelease || isTriggerBoxNotStand) return false;
  const std::vector<engine::RaycastHit2D> hits =
      physics.RaycastAll(glm::vec2(node().Position()), kDown, raycastDistance, layerCharacter);
  engine::LogLine() << FixedLog::kDropOnCharacterLength << hits.size();
  if (hits.empty()) {
    isJustRelease = false;
    return false;
  }
  engine::Node* partNode = hits.front().node;
  BodyPartDropTarget* part = partNode == nullptr ? nullptr : partNode->GetComponent<BodyPartDropTarget>();
  if (part == nullptr) return false;  // armed for the next frame
  const ObjectBase* character = CharacterAbove(*partNode);
  if (character != nullptr && character->node().IsChildOf(&node())) return false;  // one it carries itself
  isJustRelease = false;
  return part->CheckInteractWithBodyPart(*this);
}

void DragAndDrop2D::FixDrop(engine::Physics2D& physics) {
  engine::LogLine() << FixedLog::kFixDrop;
  if (engine::CurrentTime().time - static_cast<double>(timeDropping) > kReleaseCheckSeconds) return;
  // Where the finger let go: by now the primary pointer may be another finger, or a new press
  // elsewhere, whose container would pull the object across the room.
  const glm::vec2 pointer(releasePoint_);
  // Over a blocking area the landing test decides.
  if (Probe(physics, pointer, layerBlock)) return;
  if (isTriggerBoxNotStand) return;
  const std::vector<engine::RaycastHit2D> hits = ProbeAll(physics, pointer, layerCannotStand);
  if (hits.empty()) {
    isTriggerBoxNotStand = true;
    return;
  }

  // The owner drawn in front of the others; with none in front, the last one found.
  ObjectBase* owner = nullptr;
  std::int32_t best = 0;
  for (const engine::RaycastHit2D& hit : hits) {
    ObjectBase* candidate = OwnerOfCollider(hit.node);
    const std::int32_t order =
        candidate != nullptr && candidate->sortingGroup != nullptr ? candidate->sortingGroup->SortingOrder() : 0;
    if (order > best) {
      best = order;
      owner = candidate;
    }
  }
  if (owner == nullptr) owner = OwnerOfCollider(hits.back().node);
  if (owner == nullptr || owner->dragAndDrop == nullptr) return;
  engine::LogLine() << FixedLog::kParent << owner->node().Name();
  if (!owner->dragAndDrop->IsCanDrop(this)) return;

  const ObjectInteractWithOther& table = objBase->RoomInteractTable();
  EventInteract how = table.GetInteractObject(owner->objectID, objBase->objectID);
  if (how == EventInteract::NotInteractive) how = table.GetInteractObject(objBase->objectID, owner->objectID);

  switch (how) {
    case EventInteract::FixedPosition: {
      int index = objBase->indexFixedPosition;
      if (!owner->IsFixedPositionFree(index)) index = owner->GetIndexNearestPosFixed(node().Position());
      if (index < 0) return;
      objBase->AttachToFixedPosition(owner, index);
      break;
    }
    case EventInteract::InteractSurfacePosition: {
      if (!owner->LinkChild(*objBase)) return;
      owner->ActionWhenAddChild();
      objBase->InteractSurface(owner, false);
      break;
    }
    case EventInteract::None:
    case EventInteract::NotInteractive:
      HopInto(owner);
      return;
  }
  isDropping = false;
  isTriggerBoxNotStand = true;
  SetBodyKinematic(true);
  Landed();
}

void DragAndDrop2D::HopInto(ObjectBase* owner) {
  const glm::vec3 target = owner->dragAndDrop->GetPosDrop(this);
  isDropping = false;
  isTriggerBoxNotStand = true;
  // The hop moves the object; gravity has nothing more to say.
  SetBodyKinematic(true);
  const float distance = glm::distance(glm::vec2(node().Position()), glm::vec2(target));
  engine::Tweens& tweens = RoomTweens();
  tweens.Kill(objBase->HopTweenId());
  tweens.Jump(&node(), target, Motion::HopHeight(distance), 1, Motion::HopSeconds(distance))
      .SetEase(engine::Ease::Linear)
      .SetId(objBase->HopTweenId())
      .OnComplete([self = engine::Handle<DragAndDrop2D>(this), host = engine::Handle<ObjectBase>(owner)] {
        // The owner may be gone (eaten, sent away) and the object may be in a finger again.
        if (!self.IsValid() || !host.IsValid()) return;
        DragAndDrop2D* me = self.Get();
        ObjectBase* parent = host.Get();
        if (me->isDragging || me->objBase == nullptr) return;
        // The host may have been carried away during the hop: the object goes in where it is now,
        // not where it was.
        if (parent->dragAndDrop != nullptr) me->node().SetPosition(parent->dragAndDrop->GetPosDrop(me));
        me->SetBodyKinematic(true);
        me->objCacheBase = parent;
        if (!parent->SetChild(me->objBase, true, false)) {
          // A host without a container node holds nothing: the object stays where it hopped to.
          me->objBase->parentCache.Reset();
          me->objCacheBase.Reset();
          me->objBase->SetOrderLayer(0);
          me->objBase->StopDrag();
          me->Landed();
          return;
        }
        const engine::SpriteRenderer* sprite = parent->GetSpriteRender();
        if (sprite != nullptr && sprite->MaskInteraction() != engine::SpriteMaskInteraction::None) {
          parent->SetMaskForChild(sprite->MaskInteraction());
        }
        me->objCacheBase.Reset();
        // Its depth follows its height, as for everything that moved: the hop aimed at depth 0,
        // which would draw it behind what already stands at that height in the container.
        me->MarkDepthFromHeight();
        me->objBase->StopDrag();
        me->Landed();
      });
}

bool DragAndDrop2D::StandsOn(engine::Physics2D& physics, glm::vec2 foot, const ObjectBase* owner) const {
  for (const engine::RaycastHit2D& hit : ProbeAll(physics, foot, layerStand)) {
    if (OwnerOfCollider(hit.node) == owner) return true;
  }
  return false;
}

float DragAndDrop2D::FallSinceLastTest() const {
  return lastTestY_ ? std::max(0.0f, *lastTestY_ - node().Position().y) : 0.0f;
}

void DragAndDrop2D::Rise(float rise) {
  if (!(rise > 0.0f)) return;
  glm::vec3 p = node().Position();
  p.y += rise;
  node().SetPosition(p);
}

void DragAndDrop2D::Drop(engine::Physics2D& physics) {
  if (!isDropping) return;
  // Surfaces and the floor are probed over the whole way fallen since the last test.
  const float sweep = FallSinceLastTest();
  lastTestY_ = node().Position().y;
  const glm::vec2 position(node().Position());
  const glm::vec2 left(trnLeft != nullptr ? trnLeft->Position() : node().Position());
  const glm::vec2 right(trnRight != nullptr ? trnRight->Position() : node().Position());
  const std::optional<engine::RaycastHit2D> block = Probe(physics, position, layerBlock);
  const std::optional<engine::RaycastHit2D> floorHitLeft = Probe(physics, left, layerFloor, sweep);
  const std::optional<engine::RaycastHit2D> floorHitRight = Probe(physics, right, layerFloor, sweep);
  const bool floorLeft = floorHitLeft.has_value();
  const bool floorRight = floorHitRight.has_value();
  const std::vector<engine::RaycastHit2D> standLeft = ProbeAll(physics, left, layerStand, sweep);
  const std::vector<engine::RaycastHit2D> standRight = ProbeAll(physics, right, layerStand, sweep);
  const std::vector<engine::RaycastHit2D> cannotLeft = ProbeAll(physics, left, layerCannotStand, sweep);
  const std::vector<engine::RaycastHit2D> cannotRight = ProbeAll(physics, right, layerCannotStand, sweep);

  // A closed cupboard lets things fall past it.
  if (block && !isOn) {
    FixLowestYDrop();
    return;
  }

  if (!cannotLeft.empty()) {
    const bool sameFurniture = !block || block->node->Root()->Name() == cannotLeft.front().node->Root()->Name();
    // One drop comes to rest once, in the first owner that takes it.
    for (std::size_t c = 0; sameFurniture && isDropping && c < cannotLeft.size(); ++c) {
      ObjectBase* owner = OwnerOfCollider(cannotLeft[c].node);
      if (owner == nullptr) continue;
      for (std::size_t l = 0; isDropping && l < standLeft.size(); ++l) {
        if (OwnerOfCollider(standLeft[l].node) != owner) continue;
        for (std::size_t r = 0; isDropping && r < standRight.size(); ++r) {
          if (OwnerOfCollider(standRight[r].node) != owner) continue;
          objCacheBase = owner;
          const bool accepts = block ? objBase->RoomInteractTable().IsCanInteract(owner, objBase)
                                     : owner->dragAndDrop != nullptr && owner->dragAndDrop->IsCanDrop(this);
          if (!accepts) continue;
          // A fall that crossed the surface between two tests comes back up onto it; one that
          // reached it rests where it is, as it always has.
          if (sweep > 0.0f && !(StandsOn(physics, left, owner) && StandsOn(physics, right, owner))) {
            Rise(std::max(standLeft[l].point.y - left.y, standRight[r].point.y - right.y));
          }
          ComeToRest();
        }
      }
    }
    FixLowestYDrop();
    return;
  }

  if (!cannotRight.empty()) {
    FixLowestYDrop();
    return;
  }
  objCacheBase.Reset();
  if (!floorLeft || !floorRight) {
    FixLowestYDrop();
    return;
  }
  const float velocityY = BodyVelocityY();
  if (block) engine::LogLine() << FixedLog::kVelocityY << velocityY;
  // A fall that passed the whole floor band between two tests comes back onto it: where it
  // entered the band, or, for a fast fall, at the height where it was picked up if that is lower.
  const bool passedTheBand =
      sweep > 0.0f && !(Probe(physics, left, layerFloor).has_value() && Probe(physics, right, layerFloor).has_value());
  const float entered = std::max(0.0f, std::min(floorHitLeft->point.y - left.y, floorHitRight->point.y - right.y));
  // A fast fall stops only once it is back at the height where the object was picked up.
  if (velocityY < -kFastFallSpeed) {
    if (position.y <= cachePosYDrag) {
      if (passedTheBand) Rise(std::min(entered, cachePosYDrag - position.y));
      ComeToRest();
    }
  } else {
    if (passedTheBand) Rise(entered);
    ComeToRest();
  }
  FixLowestYDrop();
}

void DragAndDrop2D::ComeToRest() {
  isDropping = false;
  const bool fast = BodyVelocityY() < -kFastFallSpeed;
  ObjectBase* target = objCacheBase.IsValid() ? objCacheBase.Get() : nullptr;
  // A settle target that cannot hold it (no container node) leaves it lying where it is.
  const auto settleInto = [&]() {
    // A holder with places takes a thing that fell onto it on a free place of its own, as a
    // release over it would; with none free it refuses it, and the thing lies where it landed.
    const ObjectInteractWithOther& table = objBase->RoomInteractTable();
    EventInteract how = table.GetInteractObject(target->objectID, objBase->objectID);
    if (how == EventInteract::NotInteractive) how = table.GetInteractObject(objBase->objectID, target->objectID);
    if (how == EventInteract::FixedPosition) {
      int index = objBase->indexFixedPosition;
      if (!target->IsFixedPositionFree(index)) index = target->GetIndexNearestPosFixed(node().Position());
      objCacheBase.Reset();
      if (index >= 0) {
        objBase->AttachToFixedPosition(target, index);
      } else {
        objBase->SetOrderLayer(0);
        objBase->StopDrag();
      }
      return;
    }
    if (!target->SetChild(objBase, true, false)) {
      objCacheBase.Reset();
      objBase->SetOrderLayer(0);
      objBase->StopDrag();
      return;
    }
    objCacheBase.Reset();
    objBase->StopDrag();
  };
  if (fast) {
    SetBodyKinematic(false);
    if (!isDragging) {
      if (target != nullptr && target->isHaveChildren) {
        settleInto();
      } else if (target == nullptr) {
        objBase->StopDrag();
        objBase->SetOrderLayer(0);
      }
    }
  } else {
    if (target != nullptr && target->isHaveChildren) {
      settleInto();
    } else if (target == nullptr) {
      objBase->SetOrderLayer(0);
      objBase->StopDrag();
    }
    SetBodyKinematic(false);
  }
  if (rig != nullptr) rig->SetVelocity(glm::vec2(0.0f));
  Landed();
}

float DragAndDrop2D::RescueLine() {
  const CheckObjectDrag* room = RoomTouches();
  const std::optional<float> bottom = room != nullptr ? room->ViewBottom() : std::nullopt;
  return bottom ? std::max(kLowestY, *bottom + kRescueMargin) : kLowestY;
}

void DragAndDrop2D::FixLowestYDrop() {
  // Only a fall that has not come to rest: a drop rests once.
  if (!isDropping) return;
  const glm::vec3 position = node().Position();
  if (!(position.y < kLowestY)) return;
  isDropping = false;
  SetBodyKinematic(true);
  const glm::vec3 target(position.x, RescueLine() + engine::Random::Range(0.0f, kLowestBand), position.z);
  engine::Tweens& tweens = RoomTweens();
  tweens.Kill(objBase->HopTweenId());
  tweens.Jump(&node(), target, Motion::kLowestHopHeight, 1, Motion::kLowestHopSeconds)
      .SetId(objBase->HopTweenId())
      .OnComplete([self = engine::Handle<DragAndDrop2D>(this)] {
        // The place after the hop is the one to keep, unless the object was picked up meanwhile.
        if (!self.IsValid() || self->isDragging || self->objBase == nullptr) return;
        if (self->node().Parent() == nullptr) self->objBase->SavePosObject();
      });
  objBase->SetOrderLayer(0);
  objBase->StopDrag();
  // Saved where the hop ends, not below the room where it begins: the object is at the top of the
  // room, so its place there is the world point.
  if (node().Parent() == nullptr) objBase->SavePlace(target);
  Landed();
}

void DragAndDrop2D::SetFixPosition(ObjectBase* objectCache) {
  if (objBase == nullptr) return;
  isDropping = false;
  isTriggerBoxNotStand = true;
  SetBodyKinematic(true);
  if (objectCache != nullptr) objectCache->SetChild(objBase, true, false);
  objCacheBase.Reset();
  objBase->StopDrag();
  Landed();
}
