#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/ObjectData.h"
#include "game/world/ObjectID.h"

namespace engine {
class AudioSource;
class Collider2D;
class Node;
class SortingGroup;
}  // namespace engine

class DragAndDrop2D;
class GameManager;
class ObjectInteractWithOther;

// The base of every world object: a node of the room that carries its saved record. Everything the
// player can place is one of these (or a subclass); the record is what survives between runs.
//
// The write-through properties (IsOn, IsFixedWithInteractOther, IdCharacter, CurrentAnim, SkinName,
// IndexSprite, IndexFixedPosition) store the value in the field and in the record, and when the
// room's dictionary holds this object's GUID they write the whole record there and mark the room
// changed, even when the value did not change. Without the GUID in the dictionary only the object
// changes.
//
// Subclasses override the virtual operations (declared below in their fixed order); an override
// that keeps the base behaviour calls the base first. The engine's Awake and Start are sealed:
// override OnAwake and OnStart.
class ObjectBase : public engine::Component {
 public:
  // A release this soon after the press is a tap.
  static constexpr double kTapSeconds = 0.2;

  ObjectBase();
  ~ObjectBase() override;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("objectID", &ObjectBase::objectID)
        .Field("_guidString", &ObjectBase::_guidString)
        .Field("objectData", &ObjectBase::objectData)
        .Field("isStaticObject", &ObjectBase::isStaticObject)
        .Field("weight", &ObjectBase::weight)
        .Field("isNotInteractive", &ObjectBase::isNotInteractive)
        .Field("spriteRender", &ObjectBase::spriteRender)
        .Field("isHaveChildren", &ObjectBase::isHaveChildren)
        .Field("capacityMax", &ObjectBase::capacityMax)
        .Field("trnContainChildren", &ObjectBase::trnContainChildren)
        .Field("prioritizeChildren", &ObjectBase::prioritizeChildren)
        .Field("isHaveMask", &ObjectBase::isHaveMask)
        .Field("objCollision", &ObjectBase::objCollision)
        .Field("listTranformFixedPosition", &ObjectBase::listTransformFixedPosition)
        .Field("isHaveStateOnOff", &ObjectBase::isHaveStateOnOff)
        .Field("isOn", &ObjectBase::isOn)
        .Field("isHaveBlock", &ObjectBase::isHaveBlock)
        .Field("isFood", &ObjectBase::isFood)
        .Field("isCooked", &ObjectBase::isCooked)
        .Field("sprChangeState", &ObjectBase::sprChangeState)
        .Field("isGlass", &ObjectBase::isGlass)
        .Field("isFixedWithInteractOther", &ObjectBase::isFixedWithInteractOther)
        .Field("indexSprite", &ObjectBase::indexSprite)
        .Field("indexProgress", &ObjectBase::indexProgress)
        .Field("indexFixedPosition", &ObjectBase::indexFixedPosition)
        .Field("isCanFlip", &ObjectBase::isCanFlip)
        .Field("currentAnim", &ObjectBase::currentAnim)
        .Field("skinName", &ObjectBase::skinName)
        .Field("characterID", &ObjectBase::characterID)
        .Field("indexHandCharacter", &ObjectBase::indexHandCharacter)
        .Field("flipRight", &ObjectBase::flipRight)
        .Field("offsetFixedPosition", &ObjectBase::offsetFixedPosition);
  }

  // --- fields, in declaration order (authored in templates and scenes unless noted) ---
  ObjectID::ID objectID = ObjectID::ID::None;
  // A fresh GUID unless one is authored (static objects) or set from a record; drawn when first
  // read, because a room that opens from its records replaces it on almost every object.
  mutable std::string _guidString;
  ObjectData objectData;    // the object's own copy of its record
  bool isStaticObject = false;
  float weight = 0.0f;
  bool isNotInteractive = false;
  engine::SpriteRenderer* spriteRender = nullptr;  // may be null
  bool isHaveChildren = false;
  float capacityMax = 0.0f;
  engine::Node* trnContainChildren = nullptr;  // the container node; null for objects that hold nothing
  bool prioritizeChildren = false;
  bool isHaveMask = false;
  engine::Node* objCollision = nullptr;                   // extra touch colliders; may be null
  std::vector<engine::Node*> listTransformFixedPosition;  // the fixed positions; may be empty
  std::vector<std::int32_t> listIndexFixedPosition;       // occupied fixed positions (code)
  bool isHaveStateOnOff = false;
  bool isOn = false;
  bool isHaveBlock = false;
  bool isFood = false;
  bool isCooked = false;
  engine::AssetRef sprChangeState;
  bool isGlass = false;
  bool isFixedWithInteractOther = false;
  std::int32_t indexSprite = 0;
  std::int32_t indexProgress = 0;
  std::int32_t indexFixedPosition = -1;
  bool isCanFlip = false;
  std::string currentAnim;
  std::string skinName;
  std::int32_t characterID = -1;
  engine::Handle<ObjectBase> parentCache;        // the object this one is attached to (code)
  DragAndDrop2D* dragAndDrop = nullptr;          // on the same node, looked up at creation; may be null
  float timeStartClick = 0.0f;                   // game time of the last press (code)
  engine::SortingGroup* sortingGroup = nullptr;  // on the same node, looked up at creation
  engine::AudioSource* audioSource = nullptr;    // on the same node, looked up at creation
  std::int32_t indexHandCharacter = ObjectData::kRoleObject;
  glm::vec3 flipRight{0.0f, 180.0f, 0.0f};  // Euler degrees when facing right
  glm::vec3 offsetFixedPosition{0.0f};
  std::vector<ObjectBase*> listObjectCanCook;  // scratch list of GetChildBaseCanCook (code)
  // A drag began since the last press: the release that ends it is not a tap (code).
  bool dragSincePress = false;

  // --- write-through properties ---
  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
  bool IsFixedWithInteractOther() const { return isFixedWithInteractOther; }
  void SetIsFixedWithInteractOther(bool value);
  std::int32_t IdCharacter() const { return characterID; }
  void SetIdCharacter(std::int32_t value);
  const std::string& CurrentAnim() const { return currentAnim; }
  void SetCurrentAnim(std::string value);
  const std::string& SkinName() const { return skinName; }
  void SetSkinName(std::string value);
  std::int32_t IndexSprite() const { return indexSprite; }
  void SetIndexSprite(std::int32_t value);
  std::int32_t IndexFixedPosition() const { return indexFixedPosition; }
  void SetIndexFixedPosition(std::int32_t value);

  // --- properties that set the object only ---
  const std::string& GuidObject() const { return Guid(); }
  void SetGuidObject(std::string value);  // the field and the record, never the dictionary
  bool IsStaticObject() const { return isStaticObject; }
  void SetIsStaticObject(bool value) { isStaticObject = value; }
  float Weight() const { return weight; }
  void SetWeight(float value) { weight = value; }
  float CapacityMax() const { return capacityMax; }
  void SetCapacityMax(float value) { capacityMax = value; }
  bool IsNotInteractive() const { return isNotInteractive; }
  void SetIsNotInteractive(bool value) { isNotInteractive = value; }
  float TimeStartClick() const { return timeStartClick; }
  void SetTimeStartClick(float value) { timeStartClick = value; }

  // --- read-only properties; an object without a container node holds nothing ---
  bool IsHaveChildren() const { return isHaveChildren; }
  engine::Node* GetTransformContainChild() const { return trnContainChildren; }  // given: GetTranformContainChild
  bool IsContainChildren() const { return GetNumberChild() > 0; }
  bool IsCanFlip() const { return isCanFlip; }
  bool IsCooked() const { return isCooked; }
  bool IsFood() const { return isFood; }
  int GetNumberChild() const;
  engine::SpriteRenderer* GetSpriteRender() const { return spriteRender; }
  bool IsPrioritizeChildren() const { return prioritizeChildren; }
  bool IsHaveStateOnOff() const { return isHaveStateOnOff; }
  bool IsHaveBlock() const { return isHaveBlock; }
  // Null without a main sprite.
  engine::Node* TransformSpriteRender() const;  // given: TranformSpriteRender
  const std::vector<std::int32_t>& ListIndexFixedPosition() const { return listIndexFixedPosition; }
  bool IsHaveMask() const { return isHaveMask; }

  // --- virtual operations, in their fixed order ---
  virtual void OnAwake();
  virtual void OnStart();
  virtual void StartDrag();
  virtual void InteractSurface(ObjectBase* host, bool isInitStartPos);
  virtual void StopDrag();
  virtual void OnChangeStateDrag();
  virtual void OffChangeStateDrag();
  virtual void OnDropped() {}
  virtual void OnState(bool /*initState*/) {}
  virtual void OffState(bool /*initState*/) {}
  virtual void OnInteractive(bool /*isAnotherLeft*/) {}
  virtual void OffInteractive() {}
  virtual void StartEffect() {}
  virtual void StopEffect() {}
  virtual void ActionWhenAddChild() {}
  virtual void ActionWhenRemoveChild() {}
  virtual void ActionWhenBecameChild() {}
  virtual void ActionWhenRemoveParent() {}  // given: ActionWhenRemoveParrent
  virtual void ChangeWaterColor(engine::Color /*waterColor*/) {}
  virtual void SpawnSeed() {}
  virtual void WaterThePlant() {}
  virtual void PlayAnimObject(bool /*isLoop*/) {}
  virtual void StopAnimObject() {}
  // The empty defaults tell the physics module once that this object does not listen, so that
  // piles of resting objects cost no trigger calls.
  virtual void TriggerEnter(engine::Collider2D& /*collision*/) { IgnoreTriggerHook(kTriggerEnter); }
  virtual void TriggerStay(engine::Collider2D& /*collision*/) { IgnoreTriggerHook(kTriggerStay); }
  virtual void TriggerExit(engine::Collider2D& /*collision*/) { IgnoreTriggerHook(kTriggerExit); }
  virtual void FlipObject(bool isRight);
  virtual void CheckMovingAnimWhenDrag(float /*movingDis*/) {}
  // Characters answer true. The room core asks this instead of knowing the character type, which is
  // built on top of it.
  virtual bool IsCharacter() const { return false; }

  // --- the room ---
  // The store of the room this object is in; null outside a room (or before the store woke).
  GameManager* RoomStore() const;
  // That room's interaction table; the empty table outside a room.
  const ObjectInteractWithOther& RoomInteractTable() const;

  // --- the record ---
  // Takes the record as the object's own and sets the mirrored fields from it; does not move.
  void SetObjectData(const ObjectData& record);
  // Applies the record's place: only free objects and characters move, static objects never.
  void ApplyRecordedPlace();  // given: SetObjectData (without a record)
  // Once the room has loaded: the node's local x and y into the record, the record into the
  // dictionary, the room marked changed. While it loads, nothing (restored places are not changes).
  void SavePosObject();
  // The same with a place given in its parent's space: where a hop that has begun will end.
  void SavePlace(glm::vec3 localPlace);

  // --- sound: the object's one channel ---
  void PlaySound(const engine::AssetRef& audio, bool isLoop);
  void StopSound();

  // --- contents of the container node ---
  std::vector<ObjectBase*>& GetChildBaseCanCook();
  // The children of the container node, null entries for plain children.
  std::vector<ObjectBase*> ObjectsDirectlyInside() const;  // given: GetObjectBaseOnlyTrnChild
  bool IsHaveChildTheSameType() const;
  bool IsContainCharacter() const;
  ObjectBase* GetItemInside() const;
  void ChangeSpriteState();
  // The extra touch colliders of this object alone / of this object and every object below it.
  void SetOwnCollisionActive(bool isActive);    // given: SetActiveCollision
  void SetCollisionActiveBelow(bool isActive);  // given: ActiveColision

  // --- attachment and layering ---
  // World position of fixed position `indexPos` (the object's own position when there is none).
  glm::vec3 GetPositionFixed(int indexPos) const;
  // Whether fixed position `index` exists and no child occupies it.
  bool IsFixedPositionFree(int index) const;
  // Links `child` under this object's container node, in the one order every path uses: the
  // child's record names this object as its parent first, then the parent cache, then the node
  // tree (the child keeps its world position). So a save taken at any moment sees a parent that
  // the record and the nodes agree on. The record's position is always in the space of the parent
  // written with it: when the parent changes it becomes where the child is now, in the container's
  // space, or `placeInContainer` for a child on its way there. False, with nothing changed, without a container node or
  // when the container lies inside the child.
  bool LinkChild(ObjectBase& child, std::optional<glm::vec3> placeInContainer = std::nullopt);
  // The reverse, for carrying: no parent in the record and the world position with it, no parent
  // cache, the node at the top of the room (keeping its world position).
  void UnlinkFromHost();
  // Attaches a child under the container node (keeping its world position) and records this
  // object as its parent. A drop (and a restored ordinary child) takes the layer order from
  // height, the mask, this object's StopDrag and the add/became-child notifications. A restored
  // character (isDropping false) is placed as the interaction table says: inside, on the surface
  // (its InteractSurface) or onto a fixed position. Without a container node nothing is attached
  // and the answer is false.
  bool SetChild(ObjectBase* objBaseChild, bool isDropping, bool isInitStartPos);
  // Snaps this object onto fixed position `indexFixed` of the parent with a short hop; -1 does
  // nothing. The record names the parent before it names the slot, so a save taken during the hop
  // never holds a slot without its parent.
  void AttachToFixedPosition(ObjectBase* host, int indexFixed);  // given: SetInforParrent
  // Reserves the free fixed position nearest to `pos` (within 10 units; the later index of equal
  // distances). With none that near the candidate is index 0; -1 when the candidate is taken or
  // there are no fixed positions.
  int GetIndexNearestPosFixed(glm::vec3 pos);
  // Mask interaction of every sprite and skeletal figure under the container node / under this
  // object's own node.
  void SetMaskForChild(engine::SpriteMaskInteraction spriteMaskInteraction);
  void SetMaskSelf(engine::SpriteMaskInteraction spriteMaskInteraction);
  void RemoveMask();
  // -1: the layer order from height; any other value: that order.
  void SetOrderLayer(int sortingOrder);
  // Detaches the object for carrying: order 1000, no parent, colliders off, its slot freed, any
  // hop it was making stopped.
  void ForceDrag();
  // Takes the first child out of the container (and throws it out when isDrop); null when empty.
  ObjectBase* DropItemInside(bool isDrop);
  // The id of this object's hops onto slots and into containers, to stop them when it is picked up.
  std::string HopTweenId() const;

  // GUID of the world object this node hangs under (the owner of the container node that is its
  // parent), or "" when there is none.
  std::string ParentGuidFromNodes() const;

  // --- authoring ---
  void GenerateNewGuid();  // given: GeneratorNewGUID
  // The node's local x and y and the parent's GUID into the record and the dictionary, without
  // marking the room changed.
  void SaveObjectDataEditor();

  // The layer order of an attached object: 50 / (local y + 0.1) truncated toward zero. A quotient
  // that is not a finite 32-bit value (a positive infinity at y = -0.1, NaN from a damaged save)
  // gives the smallest 32-bit integer.
  static std::int32_t LayerOrderFromHeight(float localY);

 protected:
  void Awake() final { OnAwake(); }
  void Start() final { OnStart(); }
  void OnTriggerEnter2D(engine::Collider2D& other) override { TriggerEnter(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { TriggerStay(other); }
  void OnTriggerExit2D(engine::Collider2D& other) override { TriggerExit(other); }

 private:
  // After a write-through property: the record into the dictionary when the GUID is there.
  void WriteRecordThrough();
  // The GUID, drawn now if nothing gave the object one; every read goes through here.
  const std::string& Guid() const;
  // Setting the GUID, even to nothing, settles it: it is never drawn afterwards.
  void SettleGuid(std::string value);

  mutable bool guidSettled_ = false;  // a GUID was drawn or set
};
