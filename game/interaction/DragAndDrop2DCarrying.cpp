// Carrying and throwing: the press feedback, picking up, following the finger, letting go, and
// things thrown or falling in.

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/world/GameManager.h"
#include "game/world/Motion.h"
#include "game/world/ObjectBase.h"
#include "game/world/WorldLinks.h"

namespace {

constexpr float kThrowSeconds = 0.35f;
// A soft dark oval one unit wide; drawn behind everything else of the carried thing.
constexpr const char* kShadowSprite = "CarryShadow";
constexpr std::int32_t kShadowOrder = -1000;

}  // namespace

// --- press feedback ---

void DragAndDrop2D::StartScaleObject() {
  if (objBase == nullptr || objBase->isStaticObject) return;
  engine::Tweens& tweens = RoomTweens();
  LandHopsInside(tweens);
  tweens.Kill(Motion::PressScaleTweenId(node()));
  tweens.Scale(&node(), glm::vec3(Motion::kPressedScale), Motion::kPressScaleSeconds)
      .SetId(Motion::PressScaleTweenId(node()));
}

void DragAndDrop2D::StopScaleObject() {
  if (objBase == nullptr || objBase->isStaticObject) return;
  engine::Tweens& tweens = RoomTweens();
  tweens.Kill(Motion::PressScaleTweenId(node()));
  tweens.Scale(&node(), glm::vec3(1.0f), Motion::kPressScaleSeconds).SetId(Motion::PressScaleTweenId(node()));
}

// --- carrying ---

void DragAndDrop2D::SetDragObject() {
  if (IsPressOverInterface(node().GetScene()->GetEngine()) || objBase == nullptr) return;
  const engine::Input* input = node().GetScene()->GetEngine().FindModule<engine::Input>();
  pointerSeen_ = input != nullptr && input->TouchCount() > 0;
  objBase->dragSincePress = true;
  landingSoundDue_ = false;

  if (objCheckInteract != nullptr) objCheckInteract->SetActive(false);
  objBase->RemoveMask();
  cachePosYDrag = node().Position().y + engine::Random::Range(0.0f, offsetYDrop);
  // Each carry reads the blocking areas it passes afresh: a door shut on the last carry may be open
  // now.
  cacheBlockInstanceID = 0;
  SetBodyKinematic(true);
  // A hop still under way would pull it out of the finger, whatever the object's own StartDrag does.
  engine::Tweens& tweens = RoomTweens();
  tweens.Kill(objBase->HopTweenId());
  LandHopsInside(tweens);
  objBase->StartDrag();
  isDragging = true;
  isDropping = false;
  ShowCarryShadow();

  tweens.Kill(Motion::PressScaleTweenId(node()));
  tweens.Scale(&node(), glm::vec3(Motion::kPressedScale), Motion::kPressScaleSeconds)
      .SetId(Motion::PressScaleTweenId(node()))
      .OnComplete([self = engine::Handle<DragAndDrop2D>(this)] {
        DragAndDrop2D* me = self.Get();
        if (me == nullptr || !self.IsValid() || me->objCheckInteract == nullptr) return;
        me->objCheckInteract->SetActive(true);
      });
}

void DragAndDrop2D::LandHopsInside(engine::Tweens& tweens) {
  // A hop onto a fixed position aims at where the position was when it began: grown by the press
  // or carried off, this object would leave the things on their way to it hanging there. They
  // land at once, on the position as it is now, and are saved there.
  for (ObjectBase* inside : objBase->ObjectsDirectlyInside()) {
    if (inside == nullptr || tweens.Kill(inside->HopTweenId(), /*complete=*/true) == 0) continue;
    const int slot = inside->indexFixedPosition;
    if (inside->parentCache.Get() != objBase || !inside->isFixedWithInteractOther || slot < 0 ||
        static_cast<std::size_t>(slot) >= objBase->listTransformFixedPosition.size()) {
      continue;
    }
    inside->node().SetPosition(objBase->GetPositionFixed(slot) + inside->offsetFixedPosition);
    inside->SetOrderLayer(-1);
    inside->SavePosObject();
  }
}

void DragAndDrop2D::CarriedFrame(engine::Input& input) {
  if (input.TouchCount() > 0) pointerSeen_ = true;
  // A pointer that is no longer down counts as released too, so that a touch lost while the
  // object was busy never leaves it stuck to a finger that is gone.
  if (input.WasReleasedThisFrame(0) || !input.IsDown(0)) {
    isJustRelease = true;
    timeDropping = static_cast<float>(engine::CurrentTime().time);
    // Where the thing was shown, lifted by its offset above the finger: that is where the child
    // aimed it, so the container under it is the one meant.
    releasePoint_ = glm::vec3(input.ScreenToWorld(input.LastPosition(0)), 0.0f) + glm::vec3(glm::vec2(offset), 0.0f);
    landingSoundDue_ = true;
    HideCarryShadow();
    isTriggerBoxNotStand = false;
    isDragging = false;
    isDropping = true;
    lastTestY_.reset();
    engine::Tweens& tweens = RoomTweens();
    tweens.Kill(Motion::PressScaleTweenId(node()));
    tweens.Scale(&node(), glm::vec3(1.0f), Motion::kPressScaleSeconds).SetId(Motion::PressScaleTweenId(node()));
    SetBodyDynamic();
  }

  // Carried by code, with no finger ever seen: there is nothing to follow.
  if (pointerSeen_) {
    glm::vec3 target = PrimaryPointerWorld(input) + offset;
    const glm::vec3 current = node().Position();
    // A finger past the room's edge, or off the screen, pulls the object along the edge: beyond
    // it no camera position shows the object again, and it could never be picked up.
    if (const CheckObjectDrag* room = RoomTouches()) {
      target.x += room->ShiftIntoRoom(FeetSpan() + (target.x - current.x));
    }
    if (objBase->isCanFlip) {
      const float dx = target.x - current.x;
      if (dx >= kFlipThreshold) {
        objBase->FlipObject(true);
      } else if (dx < -kFlipThreshold) {
        objBase->FlipObject(false);
      }
    }
    if (objBase->objectID == ObjectID::ID::Player_Obj && isDragging) {
      objBase->CheckMovingAnimWhenDrag(glm::distance(glm::vec2(current), glm::vec2(target)));
    }
    const glm::vec3 moved(current.x + (target.x - current.x) * 0.5f, current.y + (target.y - current.y) * 0.5f,
                          current.z);
    node().SetPosition(moved);

    engine::Physics2D& physics = node().GetScene()->GetEngine().Module<engine::Physics2D>();
    if (const auto hit = Probe(physics, glm::vec2(moved), layerBlock)) {
      if (hit->collider != nullptr && hit->collider->GetInstanceID() != cacheBlockInstanceID) {
        cacheBlockInstanceID = hit->collider->GetInstanceID();
        // A blocking area without an owner counts as closed.
        const ObjectBase* owner = hit->node->GetComponent<ObjectBase>();
        isOn = owner != nullptr && owner->isOn;
      }
    }
  }
  MarkDepthFromHeight();
}

void DragAndDrop2D::ShowCarryShadow() {
  engine::Node* shadow = shadow_.Get();
  if (shadow == nullptr || !shadow_.IsValid()) {
    shadow = node().CreateChild("CarryShadow");
    auto* sprite = shadow->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::AssetRef{kShadowSprite});
    sprite->SetSortingOrder(kShadowOrder);
    shadow_ = shadow;
  }
  // Under the middle of the feet, as wide as they are: the thing seems lifted off where it stood.
  const auto localX = [this](const engine::Node* foot) {
    return foot != nullptr && foot->Parent() == &node() ? foot->LocalPosition().x : 0.0f;
  };
  const float middle = (localX(trnLeft) + localX(trnRight)) * 0.5f;
  shadow->SetLocalPosition(glm::vec3(middle, -kShadowDrop, 0.0f));
  shadow->SetLocalScale(glm::vec3(std::max(width, kShadowMinWidth), 1.0f, 1.0f));
  shadow->SetActive(true);
}

void DragAndDrop2D::HideCarryShadow() {
  if (engine::Node* shadow = shadow_.Get(); shadow != nullptr && shadow_.IsValid()) shadow->SetActive(false);
}

void DragAndDrop2D::Landed() {
  if (!landingSoundDue_) return;
  landingSoundDue_ = false;
  if (const WorldLinks& links = WorldLinks::Of(node().GetScene()->GetEngine()); links.playDropSound) {
    links.playDropSound();
  }
}

const CheckObjectDrag* DragAndDrop2D::RoomTouches() {
  if (const CheckObjectDrag* known = roomTouches_.Get(); known != nullptr && !known->IsMarkedForDestroy()) return known;
  engine::Scene* scene = node().GetScene();
  if (scene == nullptr) return nullptr;
  const GameManager* store = GameManager::OpenIn(scene->GetEngine());
  CheckObjectDrag* found = store != nullptr ? store->checkObjectDrag.Get() : nullptr;
  if (found == nullptr) found = scene->FindComponent<CheckObjectDrag>();
  roomTouches_ = found;
  return found;
}

// --- falling in, throwing and attaching ---

void DragAndDrop2D::FirstSpawnNewObject() {
  if (objBase == nullptr) return;
  if (objCheckInteract != nullptr) objCheckInteract->SetActive(false);
  SetBodyDynamic();
  objBase->ForceDrag();
  isDragging = false;
  isDropping = true;
  lastTestY_.reset();
}

void DragAndDrop2D::FreeDrop() {
  if (objBase == nullptr) return;
  objBase->SetOrderLayer(1000);
  AddForceForObject(kThrowSeconds, glm::vec3(engine::Random::Range(-1.0f, 1.0f), 1.0f, 0.0f));
  objBase->OffChangeStateDrag();
}

void DragAndDrop2D::AddForceForObject(float time, glm::vec3 vectorForce) {
  if (objBase == nullptr) return;
  Routines().Start(ThrowRoutine(time, vectorForce));
}

engine::Routine DragAndDrop2D::ThrowRoutine(float time, glm::vec3 vectorForce) {
  SetBodyDynamic();
  if (rig != nullptr) rig->AddImpulse(glm::vec2(vectorForce));
  objBase->SetOwnCollisionActive(false);
  co_await engine::WaitSeconds(time);
  // Caught in the air: the finger has it now.
  if (isDragging) co_return;
  objBase->SetOwnCollisionActive(true);
  SetBodyKinematic(false);
  FirstSpawnNewObject();
}

void DragAndDrop2D::AddForceForBall(glm::vec3 vectorForce) {
  SetBodyDynamic();
  if (rig != nullptr) rig->AddImpulse(glm::vec2(vectorForce));
}

void DragAndDrop2D::StopBall() {
  SetBodyKinematic(true);
  FirstSpawnNewObject();
}
