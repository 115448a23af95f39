/*
 * Keeps a world object, its own record and the room store's dictionaries in step. OnAwake looks up
 * sibling components, then registers the object by GUID, and a static object takes its state from
 * a stored record or enters its own. OnStart builds a first record, but only in a room that has no
 * data yet. After that the setters and SavePlace change objectData first and copy it into the
 * store, so the store receives whole records rather than single fields. The GUID is the key
 * throughout and must be settled before anything is stored under it.
 */
#include "game/world/ObjectBase.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/world/FixedLogLines.h"
#include "game/world/GameManager.h"
#include "game/world/WorldLinks.h"

namespace {

// Game time is summed frame by frame in floats, so a release that lands on the tap limit may read
// a few nanoseconds late; a millisecond of slack is far below one frame.
constexpr double kTapSlackSeconds = 1e-3;

// Visits every ObjectBase below `container` (not on the container node itself).
template <class Fn>
void ForEachObjectUnder(const engine::Node* container, Fn&& fn) {
  // A null container simply has nothing to visit, so callers pass trnContainChildren unchecked.
  // The search starts at each child, which keeps the owner of the container out, and it reaches
  // inactive and deeply nested objects too.
  if (container == nullptr) return;
  for (const auto& child : container->Children()) {
    for (ObjectBase* object : child->GetComponentsInChildren<ObjectBase>(/*includeInactive=*/true)) fn(*object);
  }
}

}  // namespace

ObjectBase::ObjectBase() = default;

const std::string& ObjectBase::Guid() const {
  // The flag, not the emptiness of the string, decides whether to draw. The first read keeps an
  // authored GUID and draws one only for an empty string; later reads return the same value, so it
  // can serve as a key.
  if (!guidSettled_) {
    guidSettled_ = true;
    if (_guidString.empty()) _guidString = engine::NewGuid();
  }
  return _guidString;
}

void ObjectBase::SettleGuid(std::string value) {
  _guidString = std::move(value);
  guidSettled_ = true;
}

ObjectBase::~ObjectBase() = default;

// --- the room ---

GameManager* ObjectBase::RoomStore() const {
  const engine::Scene* scene = GetNode() == nullptr ? nullptr : node().GetScene();
  return scene == nullptr ? nullptr : GameManager::OpenIn(scene->GetEngine());
}

const ObjectInteractWithOther& ObjectBase::RoomInteractTable() const {
  const engine::Scene* scene = GetNode() == nullptr ? nullptr : node().GetScene();
  return scene == nullptr ? ObjectInteractWithOther::Empty() : GameManager::InteractTableIn(scene->GetEngine());
}

// --- write-through properties ---

void ObjectBase::WriteRecordThrough() {
  GameManager* store = RoomStore();
  if (store == nullptr) return;
  // The whole of objectData replaces the stored record, so changes made earlier to other record
  // fields go along with the property being set. An unknown GUID adds no entry and does not mark
  // the room changed.
  if (ObjectData* stored = store->dictObjectData.Find(Guid())) {
    *stored = objectData;
    store->SetIsChangeData(true);
  }
}

// Like the setters below, this updates the field and the record before WriteRecordThrough, which
// copies objectData as it stands at that moment.
void ObjectBase::SetIsOn(bool value) {
  isOn = value;
  objectData.isOn = value;
  WriteRecordThrough();
}

void ObjectBase::SetIsFixedWithInteractOther(bool value) {
  isFixedWithInteractOther = value;
  objectData.fixedWithInteractOther = value;
  WriteRecordThrough();
}

void ObjectBase::SetIdCharacter(std::int32_t value) {
  characterID = value;
  objectData.characterID = value;
  WriteRecordThrough();
}

void ObjectBase::SetCurrentAnim(std::string value) {
  // The field takes a copy first because the next line moves the value away; swapped, the field
  // could end up empty.
  currentAnim = value;
  objectData.currentAnim = std::move(value);
  WriteRecordThrough();
}

void ObjectBase::SetSkinName(std::string value) {
  skinName = value;
  objectData.skinName = std::move(value);
  WriteRecordThrough();
}

void ObjectBase::SetIndexSprite(std::int32_t value) {
  indexSprite = value;
  objectData.indexSprite = value;
  WriteRecordThrough();
}

void ObjectBase::SetIndexFixedPosition(std::int32_t value) {
  indexFixedPosition = value;
  objectData.indexPosFixed = value;
  WriteRecordThrough();
}

void ObjectBase::SetGuidObject(std::string value) {
  // The GUID is settled from a copy before the value is moved into the record. Entries stored
  // under the former GUID are not renamed, so later write-throughs look for the new one.
  SettleGuid(value);
  objectData.guidObject = std::move(value);
}

// --- read-only properties ---

int ObjectBase::GetNumberChild() const {
  return trnContainChildren == nullptr ? 0 : static_cast<int>(trnContainChildren->ChildCount());
}

engine::Node* ObjectBase::TransformSpriteRender() const {
  return spriteRender == nullptr ? nullptr : spriteRender->GetNode();
}

// --- creation and first frame ---

void ObjectBase::OnAwake() {
  // These lookups come before the early return below, so an object outside a room still has its
  // drag, layer and sound components. SetOrderLayer further down also needs sortingGroup already
  // set.
  dragAndDrop = node().GetComponent<DragAndDrop2D>();
  sortingGroup = node().GetComponent<engine::SortingGroup>();
  audioSource = node().GetComponent<engine::AudioSource>();

  GameManager* store = RoomStore();
  if (store == nullptr) {
    // The room store is the first node of a room scene; an object outside a room, or one placed
    // above the store, has nowhere to register.
    engine::LogLine() << "WORLD: '" << node().Path() << "' woke with no room store open; it is not registered";
    return;
  }
  // An authored record that forgot its GUID is still this object's record.
  if (isStaticObject && objectData.guidObject.empty()) objectData.guidObject = Guid();

  if (!store->IsHaveData()) {
    if (!isStaticObject &&
        (indexHandCharacter == ObjectData::kRoleCharacter || indexHandCharacter == ObjectData::kRoleObject)) {
      // A free object or character in a room without data gets a new GUID even if one was
      // authored, so two objects made from the same authored data do not share a key. This must
      // precede the registration below, which uses the GUID.
      SettleGuid(engine::NewGuid());
      if (node().Parent() != nullptr) SetOrderLayer(-1);
    }
    store->dictAllObject[Guid()] = this;
  }

  if (isStaticObject) {
    if (const ObjectData* stored = store->dictObjectData.Find(Guid())) {
      // Unlike the assignment above, this keeps an object that is already registered under the
      // GUID.
      store->dictAllObject.try_emplace(Guid(), this);
      objectData = *stored;
      isOn = stored->isOn;
      isFixedWithInteractOther = stored->fixedWithInteractOther;
      // Objects authored into a room keep their look and progress too (a score, a chosen style);
      // their place and parent stay as authored.
      indexSprite = stored->indexSprite;
      indexProgress = stored->indexProgress;
      indexFixedPosition = stored->indexPosFixed;
    } else {
      store->dictObjectData.Set(Guid(), objectData);
    }
  }
}

std::string ObjectBase::ParentGuidFromNodes() const {
  const engine::Node* parent = node().Parent();
  // A child hangs under its host's container node, so the host is two levels up: object, container
  // node, owner. A missing level, or an owner without an ObjectBase, gives the empty string.
  const engine::Node* owner = parent == nullptr ? nullptr : parent->Parent();
  const ObjectBase* object = owner == nullptr ? nullptr : owner->GetComponent<ObjectBase>();
  return object == nullptr ? std::string() : object->Guid();
}

void ObjectBase::OnStart() {
  GameManager* store = RoomStore();
  // In a room that has data the records are the source of truth, and building one here from the
  // node would replace objectData with authored values.
  if (store == nullptr || store->IsHaveData()) return;

  ObjectData record;
  record.objectID = objectID;
  record.guidObject = Guid();
  record.localPosX = node().LocalPosition().x;
  record.localPosY = node().LocalPosition().y;
  record.isOn = isOn;
  record.fixedWithInteractOther = isFixedWithInteractOther;
  record.indexPosFixed = indexFixedPosition;
  record.indexSprite = indexSprite;
  record.indexProgress = indexProgress;
  record.indexHandCharacter = indexHandCharacter;
  if (isStaticObject) {
    record.isStaticObject = true;
    record.characterID = characterID;
  } else {
    record.isStaticObject = isStaticObject;
    record.guidParent = ParentGuidFromNodes();
    if (indexHandCharacter == ObjectData::kRoleCharacter) {
      record.characterID = objectData.characterID;
    } else {
      record.characterID = characterID;
      record.skinName = skinName;
    }
  }
  objectData = record;
  // An existing entry is left alone. A static object already has one from OnAwake, so its new
  // record stays in objectData until a later save copies it.
  if (!store->dictObjectData.Contains(Guid())) store->dictObjectData.Set(Guid(), record);
}

// --- virtual operations ---

void ObjectBase::StartDrag() { ForceDrag(); }

void ObjectBase::InteractSurface(ObjectBase* /*host*/, bool /*isInitStartPos*/) {
  engine::LogLine() << FixedLog::kSurface;
}

void ObjectBase::StopDrag() {
  engine::LogLine() << FixedLog::kStopDrag;
  // The place is saved before OnDropped runs, so an override of that hook finds the record already
  // holding the drop position.
  SavePosObject();
  SetCollisionActiveBelow(true);
  OnDropped();
}

void ObjectBase::OnChangeStateDrag() {
  if (IsPressOverInterface(node().GetScene()->GetEngine())) return;
  // Starts the tap measurement that OffChangeStateDrag finishes: it reads this time and
  // dragSincePress on release. A press over the interface returns above and leaves both as they
  // were.
  timeStartClick = static_cast<float>(engine::CurrentTime().time);
  dragSincePress = false;
  if (dragAndDrop != nullptr) dragAndDrop->StartScaleObject();
  if (WorldLinks& links = WorldLinks::Of(node().GetScene()->GetEngine()); !isStaticObject && links.playPickSound) {
    links.playPickSound();
  }
}

void ObjectBase::OffChangeStateDrag() {
  if (IsPressOverInterface(node().GetScene()->GetEngine())) return;
  // The press feedback ends before the tap tests, so it also stops for a drag, a long press or an
  // object without an on/off state.
  if (dragAndDrop != nullptr) dragAndDrop->StopScaleObject();
  // A quick flick carries the object away: only a press that stayed put is a tap.
  if (!isHaveStateOnOff || dragSincePress) return;
  const double held = engine::CurrentTime().time - static_cast<double>(timeStartClick);
  // With a press at 10.0 s, a release at 10.2005 s was held 0.2005 s, within 0.2 + 0.001, and
  // counts as a tap; one at 10.25 s does not.
  if (held > kTapSeconds + kTapSlackSeconds) return;
  // The base hooks are empty and isOn is not changed here, so the switch itself is up to the
  // override.
  if (isOn) {
    OffState(false);
  } else {
    OnState(false);
  }
}

void ObjectBase::FlipObject(bool isRight) {
  const bool turned = node().LocalEulerAngles().y != 0.0f;
  if (isRight && !turned) {
    node().SetLocalEulerAngles(flipRight);
  } else if (!isRight && turned) {
    node().SetLocalEulerAngles(glm::vec3(0.0f));
  }
}

// --- the record ---

void ObjectBase::SetObjectData(const ObjectData& record) {
  objectData = record;
  // The record's GUID is taken even when it is empty, and none is drawn afterwards.
  SettleGuid(record.guidObject);
  isOn = record.isOn;
  isFixedWithInteractOther = record.fixedWithInteractOther;
  indexFixedPosition = record.indexPosFixed;
  indexSprite = record.indexSprite;
  indexProgress = record.indexProgress;
  isStaticObject = record.isStaticObject;
  characterID = record.characterID;
  skinName = record.skinName;
  currentAnim = record.currentAnim;
}

void ObjectBase::ApplyRecordedPlace() {
  if (isStaticObject) return;
  // The role is read from the record because SetObjectData does not copy it into the
  // indexHandCharacter field.
  const std::int32_t role = objectData.indexHandCharacter;
  if (role == ObjectData::kRoleCharacter || role == ObjectData::kRoleObject) {
    node().SetLocalPosition(glm::vec3(objectData.localPosX, objectData.localPosY, 0.0f));
  }
  // Runs after the move, since the order is computed from the node's local y.
  if (!objectData.isStaticObject && !objectData.guidParent.empty()) SetOrderLayer(-1);
}

void ObjectBase::SavePosObject() { SavePlace(node().LocalPosition()); }

void ObjectBase::SavePlace(glm::vec3 localPlace) {
  GameManager* store = RoomStore();
  if (store == nullptr || !store->IsLoadedAllObject()) return;
  objectData.localPosX = localPlace.x;
  objectData.localPosY = localPlace.y;
  // Set stores the record whether or not the GUID is there yet, unlike WriteRecordThrough, which
  // only updates an existing entry.
  store->dictObjectData.Set(Guid(), objectData);
  store->SetIsChangeData(true);
}

// --- sound ---

void ObjectBase::PlaySound(const engine::AssetRef& audio, bool isLoop) {
  if (audioSource == nullptr) return;
  // Volume stays 1 when there is no scene, no open preferences or no "Sound" value. A stored 0
  // still plays the clip, at volume zero.
  std::int32_t volume = 1;
  if (engine::Scene* scene = node().GetScene()) {
    engine::Preferences* prefs = scene->GetEngine().FindModule<engine::Preferences>();
    if (prefs != nullptr && prefs->IsOpen()) volume = prefs->Plain().GetInt("Sound", 1);
  }
  audioSource->SetClip(audio);
  audioSource->SetLoop(isLoop);
  audioSource->SetVolume(static_cast<float>(volume));
  audioSource->Play();
}

void ObjectBase::StopSound() {
  if (audioSource != nullptr) audioSource->Stop();
}

// --- contents of the container node ---

std::vector<ObjectBase*>& ObjectBase::GetChildBaseCanCook() {
  // The returned reference is to this one shared list, so the next call clears what an earlier
  // caller still holds.
  listObjectCanCook.clear();
  ForEachObjectUnder(trnContainChildren, [this](ObjectBase& object) {
    if (object.isFood) listObjectCanCook.push_back(&object);
  });
  return listObjectCanCook;
}

std::vector<ObjectBase*> ObjectBase::ObjectsDirectlyInside() const {
  std::vector<ObjectBase*> out;
  if (trnContainChildren == nullptr) return out;
  // One entry is added per child, nulls included, so index i here matches child i of the
  // container.
  for (const auto& child : trnContainChildren->Children()) out.push_back(child->GetComponent<ObjectBase>());
  return out;
}

bool ObjectBase::IsHaveChildTheSameType() const {
  if (!IsContainChildren()) return false;
  bool found = false;
  ForEachObjectUnder(trnContainChildren, [&](ObjectBase& object) { found = found || object.objectID == objectID; });
  return found;
}

bool ObjectBase::IsContainCharacter() const {
  // These places take any number of characters.
  if (objectID == ObjectID::ID::CarpetAudition || objectID == ObjectID::ID::StadiumFootballField) return false;
  bool found = false;
  ForEachObjectUnder(trnContainChildren, [&](ObjectBase& object) { found = found || object.IsCharacter(); });
  return found;
}

ObjectBase* ObjectBase::GetItemInside() const {
  if (trnContainChildren == nullptr) return nullptr;
  engine::Node* first = trnContainChildren->GetChild(0);
  return first == nullptr ? nullptr : first->GetComponent<ObjectBase>();
}

void ObjectBase::ChangeSpriteState() {
  if (spriteRender != nullptr) spriteRender->SetSprite(sprChangeState);
  isCooked = true;
}

void ObjectBase::SetOwnCollisionActive(bool isActive) {
  if (objCollision != nullptr) objCollision->SetActive(isActive);
}

void ObjectBase::SetCollisionActiveBelow(bool isActive) {
  for (ObjectBase* object : node().GetComponentsInChildren<ObjectBase>(/*includeInactive=*/true)) {
    object->SetOwnCollisionActive(isActive);
  }
}

// --- layering ---

std::int32_t ObjectBase::LayerOrderFromHeight(float localY) {
  // For example, y = 0.4 gives 50 / 0.5 = 100 and y = 1.9 gives 50 / 2 = 25, so above -0.1 a lower
  // object gets the higher order. Below -0.1 the result turns negative: y = -0.6 gives -100.
  const float quotient = 50.0f / (localY + 0.1f);
  // Converting NaN, an infinity or anything beyond 32 bits to an integer is undefined: those all
  // take the smallest order, as a positive infinity (y exactly -0.1) does.
  constexpr float kLimit = 2147483648.0f;  // 2^31, exact in a float
  // The test is written as a negated range because NaN fails both comparisons and so lands in this
  // branch.
  if (!(quotient >= -kLimit && quotient < kLimit)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(quotient);
}

void ObjectBase::SetOrderLayer(int sortingOrder) {
  if (sortingGroup == nullptr) return;
  // Since -1 selects the order from height, it cannot be requested as a literal order.
  sortingGroup->SetSortingOrder(sortingOrder == -1 ? LayerOrderFromHeight(node().LocalPosition().y) : sortingOrder);
}

// --- authoring ---

void ObjectBase::GenerateNewGuid() { SettleGuid(engine::NewGuid()); }

void ObjectBase::SaveObjectDataEditor() {
  objectData.localPosX = node().LocalPosition().x;
  objectData.localPosY = node().LocalPosition().y;
  // The parent comes from the cache, not from the node tree as in ParentGuidFromNodes. Unlike
  // SavePlace, this does not wait for the room to finish loading.
  const ObjectBase* parent = parentCache.Get();
  objectData.guidParent = parent == nullptr ? std::string() : parent->Guid();
  if (GameManager* store = RoomStore()) store->dictObjectData.Set(Guid(), objectData);
}
