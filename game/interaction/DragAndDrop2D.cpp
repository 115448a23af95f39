#include "game/interaction/DragAndDrop2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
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
#include "game/interaction/ObjectInteractWithOther.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/world/FixedLogLines.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"

namespace {

constexpr glm::vec2 kDown{0.0f, -1.0f};
constexpr float kPressedScale = 1.05f;
constexpr float kScaleSeconds = 0.1f;
constexpr float kLowestHopHeight = 0.1f;
constexpr float kLowestHopSeconds = 0.1f;
constexpr float kLowestBand = 0.1f;  // objects below the lowest height come back somewhere in this band above it
constexpr float kThrowSeconds = 0.35f;

// Objects that were carried or falling this frame, or have just been made, take world z = world y
// once every component has run: lower things are nearer the camera and drawn in front.
class DepthFromHeight final : public engine::EngineModule {
 public:
  explicit DepthFromHeight(engine::Engine& engine) : engine_(engine) {
    hookId_ = engine_.AddHook(engine::FramePhase::AfterLate, [this] { Apply(); });
  }
  ~DepthFromHeight() override { engine_.RemoveHook(hookId_); }
  DepthFromHeight(const DepthFromHeight&) = delete;
  DepthFromHeight& operator=(const DepthFromHeight&) = delete;

  void Mark(engine::Node& node) { pending_.emplace_back(&node); }

 private:
  void Apply() {
    std::vector<engine::Handle<engine::Node>> marked;
    marked.swap(pending_);
    // Parents before their children: a container's new depth would otherwise shift a child that
    // has already been set.
    std::stable_sort(marked.begin(), marked.end(), [](const auto& a, const auto& b) { return Depth(a) < Depth(b); });
    for (const auto& handle : marked) {
      engine::Node* node = handle.Get();
      if (node == nullptr || node->IsMarkedForDestroy()) continue;
      glm::vec3 p = node->Position();
      if (p.z == p.y) continue;
      p.z = p.y;
      node->SetPosition(p);
    }
  }

  static int Depth(const engine::Handle<engine::Node>& handle) {
    int depth = 0;
    for (const engine::Node* n = handle.Get(); n != nullptr; n = n->Parent()) ++depth;
    return depth;
  }

  engine::Engine& engine_;
  std::uint64_t hookId_ = 0;
  std::vector<engine::Handle<engine::Node>> pending_;
};

// The character a body part belongs to: the nearest world object above it that is a character.
const ObjectBase* CharacterAbove(const engine::Node& part) {
  for (const engine::Node* n = &part; n != nullptr; n = n->Parent()) {
    if (const ObjectBase* object = n->GetComponent<ObjectBase>(); object != nullptr && object->IsCharacter()) {
      return object;
    }
  }
  return nullptr;
}

std::string ScaleTweenId(const engine::Node& node) { return engine::Concat("press-scale:", node.GetInstanceID()); }

engine::Tweens& TweensOf(const engine::Node& node) { return node.GetScene()->GetEngine().Module<engine::Tweens>(); }

// A hop's height and time grow with its length, within bounds.
float HopHeight(float distance) { return std::clamp(distance, 0.1f, 1.0f); }
float HopSeconds(float distance) { return std::clamp(distance / 10.0f, 0.3f, 0.7f); }

}  // namespace

DragAndDrop2D::DragAndDrop2D() = default;
DragAndDrop2D::~DragAndDrop2D() = default;

// --- creation and the frame ---

void DragAndDrop2D::Awake() {
  objBase = node().GetComponent<ObjectBase>();
  if (rig == nullptr) rig = node().GetComponent<engine::Rigidbody2D>();
  layerStand = engine::LayerBit(kLayerStand);
  layerCannotStand = engine::LayerBit(kLayerCannotStand);
  layerFloor = engine::LayerBit(kLayerFloor);
  layerBlock = engine::LayerBit(kLayerBlock);
  layerCharacter = engine::LayerBit(kLayerCharacter);
  MeasureWidth();
  // Resting is kinematic: only a drop lets gravity act.
  SetBodyKinematic(true);
  if (fixedPositionWhenStart) MarkDepthFromHeight();
}

void DragAndDrop2D::Update() {
  if (objBase == nullptr || (!isDragging && !isDropping)) return;
  engine::Input& input = node().GetScene()->GetEngine().Module<engine::Input>();
  if (isDragging) {
    CarriedFrame(input);
  } else {
    DroppingFrame();
  }
}

void DragAndDrop2D::MarkDepthFromHeight() {
  if (engine::Scene* scene = node().GetScene()) scene->GetEngine().Module<DepthFromHeight>().Mark(node());
}

// --- properties ---

float DragAndDrop2D::GetPosLeft() const { return (trnLeft != nullptr ? *trnLeft : node()).Position().x; }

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

void DragAndDrop2D::MeasureWidth() { width = std::abs(GetPosRight() - GetPosLeft()); }

glm::vec2 DragAndDrop2D::FeetSpan() const {
  const float left = GetPosLeft();
  const float right = GetPosRight();
  return {std::min(left, right), std::max(left, right)};
}

// --- the body ---

void DragAndDrop2D::SetBodyKinematic(bool stopped) {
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
                                                          std::uint32_t mask) const {
  std::vector<engine::RaycastHit2D> hits = physics.RaycastAll(from, kDown, raycastDistance, mask);
  // An object never lands on, in or under itself.
  std::erase_if(
      hits, [this](const engine::RaycastHit2D& hit) { return hit.node == nullptr || hit.node->IsChildOf(&node()); });
  return hits;
}

std::optional<engine::RaycastHit2D> DragAndDrop2D::Probe(engine::Physics2D& physics, glm::vec2 from,
                                                         std::uint32_t mask) const {
  std::vector<engine::RaycastHit2D> hits = ProbeAll(physics, from, mask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

ObjectBase* DragAndDrop2D::OwnerOfCollider(const engine::Node* colliderNode) {
  if (colliderNode == nullptr) return nullptr;
  const engine::Node* owner = colliderNode;
  for (int level = 0; level < 2 && owner->Parent() != nullptr; ++level) owner = owner->Parent();
  return owner->GetComponent<ObjectBase>();
}

// --- press feedback ---

void DragAndDrop2D::StartScaleObject() {
  if (objBase == nullptr || objBase->isStaticObject) return;
  engine::Tweens& tweens = TweensOf(node());
  LandHopsInside(tweens);
  tweens.Kill(ScaleTweenId(node()));
  tweens.Scale(&node(), glm::vec3(kPressedScale), kScaleSeconds).SetId(ScaleTweenId(node()));
}

void DragAndDrop2D::StopScaleObject() {
  if (objBase == nullptr || objBase->isStaticObject) return;
  engine::Tweens& tweens = TweensOf(node());
  tweens.Kill(ScaleTweenId(node()));
  tweens.Scale(&node(), glm::vec3(1.0f), kScaleSeconds).SetId(ScaleTweenId(node()));
}

// --- carrying ---

void DragAndDrop2D::SetDragObject() {
  if (IsPressOverInterface(node().GetScene()->GetEngine()) || objBase == nullptr) return;
  const engine::Input* input = node().GetScene()->GetEngine().FindModule<engine::Input>();
  pointerSeen_ = input != nullptr && input->TouchCount() > 0;
  objBase->dragSincePress = true;

  if (objCheckInteract != nullptr) objCheckInteract->SetActive(false);
  objBase->RemoveMask();
  cachePosYDrag = node().Position().y + engine::Random::Range(0.0f, offsetYDrop);
  SetBodyKinematic(true);
  // A hop still under way would pull it out of the finger, whatever the object's own StartDrag does.
  engine::Tweens& tweens = TweensOf(node());
  tweens.Kill(objBase->HopTweenId());
  LandHopsInside(tweens);
  objBase->StartDrag();
  isDragging = true;
  isDropping = false;

  tweens.Kill(ScaleTweenId(node()));
  tweens.Scale(&node(), glm::vec3(kPressedScale), kScaleSeconds)
      .SetId(ScaleTweenId(node()))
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
    releasePoint_ = glm::vec3(input.ScreenToWorld(input.LastPosition(0)), 0.0f);
    isTriggerBoxNotStand = false;
    isDragging = false;
    isDropping = true;
    engine::Tweens& tweens = TweensOf(node());
    tweens.Kill(ScaleTweenId(node()));
    tweens.Scale(&node(), glm::vec3(1.0f), kScaleSeconds).SetId(ScaleTweenId(node()));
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

// --- falling ---

void DragAndDrop2D::DroppingFrame() {
  engine::Physics2D& physics = node().GetScene()->GetEngine().Module<engine::Physics2D>();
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
      engine::Node* container = owner->GetTransformContainChild();
      if (container == nullptr) return;
      objBase->objectData.guidParent = owner->GuidObject();
      node().SetParent(container, /*worldPositionStays=*/true);
      objBase->parentCache = owner;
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
}

void DragAndDrop2D::HopInto(ObjectBase* owner) {
  const glm::vec3 target = owner->dragAndDrop->GetPosDrop(this);
  isDropping = false;
  isTriggerBoxNotStand = true;
  // The hop moves the object; gravity has nothing more to say.
  SetBodyKinematic(true);
  const float distance = glm::distance(glm::vec2(node().Position()), glm::vec2(target));
  engine::Tweens& tweens = TweensOf(node());
  tweens.Kill(objBase->HopTweenId());
  tweens.Jump(&node(), target, HopHeight(distance), 1, HopSeconds(distance))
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
        me->objBase->parentCache = parent;
        if (!parent->SetChild(me->objBase, true, false)) {
          // A host without a container node holds nothing: the object stays where it hopped to.
          me->objBase->parentCache.Reset();
          me->objCacheBase.Reset();
          me->objBase->SetOrderLayer(0);
          me->objBase->StopDrag();
          return;
        }
        const engine::SpriteRenderer* sprite = parent->GetSpriteRender();
        if (sprite != nullptr && sprite->MaskInteraction() != engine::SpriteMaskInteraction::None) {
          parent->SetMaskForChild(sprite->MaskInteraction());
        }
        me->objCacheBase.Reset();
        me->objBase->StopDrag();
      });
}

void DragAndDrop2D::Drop(engine::Physics2D& physics) {
  if (!isDropping) return;
  const glm::vec2 position(node().Position());
  const glm::vec2 left(trnLeft != nullptr ? trnLeft->Position() : node().Position());
  const glm::vec2 right(trnRight != nullptr ? trnRight->Position() : node().Position());
  const std::optional<engine::RaycastHit2D> block = Probe(physics, position, layerBlock);
  const bool floorLeft = Probe(physics, left, layerFloor).has_value();
  const bool floorRight = Probe(physics, right, layerFloor).has_value();
  const std::vector<engine::RaycastHit2D> standLeft = ProbeAll(physics, left, layerStand);
  const std::vector<engine::RaycastHit2D> standRight = ProbeAll(physics, right, layerStand);
  const std::vector<engine::RaycastHit2D> cannotLeft = ProbeAll(physics, left, layerCannotStand);
  const std::vector<engine::RaycastHit2D> cannotRight = ProbeAll(physics, right, layerCannotStand);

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
          if (accepts) ComeToRest();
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
  // A fast fall stops only once it is back at the height where the object was picked up.
  if (velocityY < -kFastFallSpeed) {
    if (position.y <= cachePosYDrag) ComeToRest();
  } else {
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
}

void DragAndDrop2D::FixLowestYDrop() {
  // Only a fall that has not come to rest: a drop rests once.
  if (!isDropping) return;
  const glm::vec3 position = node().Position();
  if (!(position.y < kLowestY)) return;
  isDropping = false;
  SetBodyKinematic(true);
  const glm::vec3 target(position.x, kLowestY + engine::Random::Range(0.0f, kLowestBand), position.z);
  engine::Tweens& tweens = TweensOf(node());
  tweens.Kill(objBase->HopTweenId());
  tweens.Jump(&node(), target, kLowestHopHeight, 1, kLowestHopSeconds)
      .SetId(objBase->HopTweenId())
      .OnComplete([self = engine::Handle<DragAndDrop2D>(this)] {
        // The place after the hop is the one to keep, unless the object was picked up meanwhile.
        if (!self.IsValid() || self->isDragging || self->objBase == nullptr) return;
        if (!self->objBase->parentCache) self->objBase->SavePosObject();
      });
  objBase->SetOrderLayer(0);
  objBase->StopDrag();
}

// --- falling in, throwing and attaching ---

void DragAndDrop2D::FirstSpawnNewObject() {
  if (objBase == nullptr) return;
  if (objCheckInteract != nullptr) objCheckInteract->SetActive(false);
  SetBodyDynamic();
  objBase->ForceDrag();
  isDragging = false;
  isDropping = true;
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

void DragAndDrop2D::SetFixPosition(ObjectBase* objectCache) {
  if (objBase == nullptr) return;
  isDropping = false;
  isTriggerBoxNotStand = true;
  SetBodyKinematic(true);
  if (objectCache != nullptr) objectCache->SetChild(objBase, true, false);
  objCacheBase.Reset();
  objBase->StopDrag();
}

void DragAndDrop2D::AddForceForBall(glm::vec3 vectorForce) {
  SetBodyDynamic();
  if (rig != nullptr) rig->AddImpulse(glm::vec2(vectorForce));
}

void DragAndDrop2D::StopBall() {
  SetBodyKinematic(true);
  FirstSpawnNewObject();
}

// --- as a container ---

bool DragAndDrop2D::IsCanDrop(const DragAndDrop2D* dragDrop) const {
  if (dragDrop == nullptr || objBase == nullptr || dragDrop->objBase == nullptr) return false;
  const ObjectBase& container = *objBase;
  const ObjectBase& object = *dragDrop->objBase;
  if (!container.isHaveChildren) return false;
  // One object at a time: what is already inside does not count.
  if (object.weight > container.capacityMax) return false;
  if (object.IsCharacter() && container.IsContainCharacter()) return false;
  if (!container.RoomInteractTable().IsCanInteract(&container, &object)) return false;
  const float needed = dragDrop->GetWidth() - 0.1f;
  if (!container.isHaveStateOnOff) return GetWidth() >= needed;
  if (container.isHaveBlock && !container.isOn) return false;
  return GetWidth() > needed;
}

glm::vec3 DragAndDrop2D::GetPosDrop(const DragAndDrop2D* dragDrop) const {
  if (dragDrop == nullptr) return node().Position();
  const glm::vec3 from = dragDrop->node().Position();
  float y = from.y;
  if (trnTop != nullptr && y < trnTop->Position().y) y = trnTop->Position().y;
  if (trnBottom != nullptr && y > trnBottom->Position().y) y = trnBottom->Position().y;
  float x = from.x;
  const glm::vec2 feet = dragDrop->FeetSpan();
  const glm::vec2 bounds = FeetSpan();
  if (feet.x >= bounds.x && feet.y <= bounds.y) {
    // Inside already.
  } else if (feet.x < bounds.x) {
    x += bounds.x - feet.x + 0.02f;
  } else if (feet.y > bounds.y) {
    x -= feet.y - bounds.y + 0.02f;
  }
  return {x, y, 0.0f};
}
