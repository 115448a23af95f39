// Spawning: how the room store turns records into live objects when the room opens, and during
// play when objects and characters are added.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/FixedLogLines.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/SDKManager.h"
#include "game/world/WorldLinks.h"

namespace {

// No room reaches this far from its origin, and nothing inside a container sits this far from it:
// a place beyond it (or no number at all) comes from damaged data, and would break the physics.
constexpr float kFarthestPlace = 10000.0f;

// Nothing inside a container lies farther from it than this; the largest furniture is a few
// units wide.
constexpr float kFarthestInsideContainer = 5.0f;
// Nothing rests lower than the drag component's lowest height (give or take rounding).
constexpr float kBelowTheFloor = DragAndDrop2D::kLowestY - 0.01f;

bool IsRoomPlace(float x, float y) { return std::fabs(x) <= kFarthestPlace && std::fabs(y) <= kFarthestPlace; }

// True when the record can be put where it says; otherwise logs that it cannot.
bool HasRoomPlace(const ObjectData& record) {
  if (IsRoomPlace(record.localPosX, record.localPosY)) return true;
  engine::LogLine() << "WORLD: " << RecordDictionary::PrintableKey(record.guidObject) << " lay at (" << record.localPosX
                    << ", " << record.localPosY << "), which is no place in a room; it lands on the floor";
  return false;
}

// Uniform between two bounds given in either order.
float RandomBetween(float a, float b) { return a <= b ? engine::Random::Range(a, b) : engine::Random::Range(b, a); }

// Where an object whose parent is gone lands, by room: somewhere in a patch of open floor that
// each room keeps free in its middle (the first house's is the kitchen floor), so the object is in
// view and within reach. Other scenes have no floor band, and the object keeps its coordinates.
struct FloorPatch {
  std::string_view room;
  glm::vec2 x;  // the patch's x range
  glm::vec2 y;  // and its y range, inside the floor band
};
constexpr FloorPatch kFloorPatches[] = {
    {"GameRoom1", {35.0f, 38.0f}, {-3.5f, -4.5f}},
    {"GameRoom2", {-4.5f, 0.0f}, {-3.5f, -4.5f}},
    {"GameRoom3", {2.0f, 6.0f}, {-5.0f, -4.0f}},
    {"GameRoom4", {2.0f, 6.0f}, {-5.0f, -4.0f}},
};

std::optional<glm::vec2> FloorPlace(const std::string& roomKey) {
  for (const FloorPatch& patch : kFloorPatches) {
    if (patch.room == roomKey)
      return glm::vec2(RandomBetween(patch.x[0], patch.x[1]), RandomBetween(patch.y[0], patch.y[1]));
  }
  return std::nullopt;
}

// The holder of a character that takes a record with this role marker: child 1 of the character
// holds the first hand, child 2 the second hand, child 3 the head; each holder is the first child.
ObjectBase* HolderAt(const ObjectBase& character, std::size_t childIndex) {
  const engine::Node* slot = character.node().GetChild(childIndex);
  const engine::Node* holder = slot == nullptr ? nullptr : slot->GetChild(0);
  return holder == nullptr ? nullptr : holder->GetComponent<ObjectBase>();
}

ObjectBase* HolderForRole(const ObjectBase& character, std::int32_t role) {
  if (role == ObjectData::kRoleSecondHand) return HolderAt(character, 2);
  if (role == ObjectData::kRoleFirstHand) return HolderAt(character, 1);
  return HolderAt(character, 3);
}

bool IsHolderRole(std::int32_t role) {
  return role == ObjectData::kRoleFirstHand || role == ObjectData::kRoleSecondHand || role == ObjectData::kRoleHead;
}

float GameTime() { return static_cast<float>(engine::CurrentTime().time); }

// Lets a new object fall in from where it is, pushed by `impulse`.
void FallIn(ObjectBase& object, glm::vec2 impulse) {
  DragAndDrop2D* drag = object.dragAndDrop;
  if (drag == nullptr) return;
  drag->FirstSpawnNewObject();
  if (drag->rig != nullptr) drag->rig->AddImpulse(impulse);
}

}  // namespace

// --- template loads ---

GameManager::PendingObject::PendingObject(PendingObject&& other) noexcept
    : record(std::move(other.record)), load(std::move(other.load)), assets(std::exchange(other.assets, nullptr)) {}

GameManager::PendingObject& GameManager::PendingObject::operator=(PendingObject&& other) noexcept {
  if (this != &other) {
    if (assets != nullptr && load.IsValid()) assets->Release(load);
    record = std::move(other.record);
    load = std::move(other.load);
    assets = std::exchange(other.assets, nullptr);
  }
  return *this;
}

GameManager::PendingObject::~PendingObject() {
  if (assets != nullptr && load.IsValid()) assets->Release(load);
}

ObjectBase* GameManager::LiveObject(const std::string& guid) const {
  auto it = dictAllObject.find(guid);
  if (it == dictAllObject.end() || !it->second.IsValid()) return nullptr;
  return it->second.Get();
}

ObjectBase* GameManager::InstantiateObject(const engine::TemplateData& data) {
  auto made = GetEngine().Scenes().GetInstantiator().Instantiate(data, *node().GetScene(), nullptr);
  if (!made) {
    engine::LogLine() << "WORLD: " << made.error();
    return nullptr;
  }
  ObjectBase* object = (*made)->GetComponent<ObjectBase>();
  if (object == nullptr) {
    engine::LogLine() << "WORLD: template '" << data.key << "' has no ObjectBase on its root";
    engine::Destroy(*made);
  }
  return object;
}

ObjectBase* GameManager::Spawn(const engine::TemplateData& data, const ObjectData& record) {
  ObjectBase* object = InstantiateObject(data);
  if (object == nullptr) return nullptr;
  dictAllObject[record.guidObject] = object;
  object->SetObjectData(record);
  return object;
}

std::optional<GameManager::PendingObject> GameManager::StartObjectLoad(ObjectID::ID objectID,
                                                                       const ObjectData& objectData) {
  if (objectData.isStaticObject) return std::nullopt;  // authored in the scene, registered by itself
  // An empty GUID is what "no parent" looks like (the reader logged it): a character under it would
  // take every free object for its holders.
  if (objectData.guidObject.empty()) return std::nullopt;
  if (objectID == ObjectID::ID::Player_Obj) {
    engine::LogLine() << FixedLog::kLoadCharacter;
    dictObjectDataWaitLoaded.Set(objectData.guidObject, objectData);
    return std::nullopt;
  }
  // Holders are built with their character.
  if (objectID == ObjectID::ID::None || objectData.indexHandCharacter != ObjectData::kRoleObject) return std::nullopt;
  engine::LogLine() << FixedLog::kId << ObjectID::NameOrNumber(objectID) << FixedLog::kObjectIdLoaded
                    << objectData.guidObject << FixedLog::kGuidParent << objectData.guidParent;
  const std::optional<std::string_view> key = ObjectID::Name(objectID);
  if (!key) {
    // Saved data may name a kind this build does not know: keep the record, spawn nothing.
    engine::LogLine() << "WORLD: kind " << static_cast<std::int32_t>(objectID) << " of " << objectData.guidObject
                      << " is not in the catalogue; its record is kept";
    return std::nullopt;
  }
  PendingObject pending;
  pending.record = objectData;
  pending.assets = &GetEngine().Assets();
  pending.load = pending.assets->LoadAsync<engine::TemplateData>(std::string(*key));
  return pending;
}

engine::Routine GameManager::FinishObjectPass(std::vector<PendingObject> pending) {
  const auto allDone = [&pending] {
    return std::all_of(pending.begin(), pending.end(), [](const PendingObject& p) { return p.load.IsDone(); });
  };
  if (!allDone()) co_await engine::WaitUntil(allDone);
  // Instances are made in record order, whatever order the loads finished in, so a room builds the
  // same way every time.
  for (PendingObject& p : pending) {
    if (!p.load.Ok()) {
      engine::LogLine() << "WORLD: no object for " << p.record.guidObject << " (" << p.load.Error()
                        << "); its record is kept";
      continue;
    }
    Spawn(*p.load.Get(), p.record);
  }
}

engine::Routine GameManager::CharacterPass() {
  const RecordDictionary waiting = dictObjectDataWaitLoaded;
  std::unordered_map<std::string, std::vector<std::string>> holders = HoldersOf(waiting);
  for (const RecordDictionary::Entry& entry : waiting) {
    co_await BuildCharacter(entry.record, std::move(holders[entry.guid]));
  }
}

std::unordered_map<std::string, std::vector<std::string>> GameManager::HoldersOf(
    const RecordDictionary& characters) const {
  std::unordered_map<std::string, std::vector<std::string>> holders;
  for (const RecordDictionary::Entry& entry : characters) holders.try_emplace(entry.guid);
  for (const RecordDictionary::Entry& entry : dictObjectData) {
    // Only holders are built into the character; anything else recorded straight under it is put
    // back by the restore pass like any other child.
    if (!IsHolderRole(entry.record.indexHandCharacter)) continue;
    auto it = holders.find(entry.record.guidParent);
    if (it != holders.end() && it->second.size() < 3) it->second.push_back(entry.guid);
  }
  return holders;
}

// --- loading the room ---

void GameManager::CreateObject() { Routines().Start(CreateObjectRoutine()); }

engine::Routine GameManager::CreateObjectRoutine() {
  engine::LogLine() << FixedLog::kStartLoadingTime << GameTime();
  dictObjectDataWaitLoaded.Clear();
  std::vector<PendingObject> pending;
  for (const RecordDictionary::Entry& entry : dictObjectData) {
    if (auto p = StartObjectLoad(entry.record.objectID, entry.record)) pending.push_back(std::move(*p));
  }
  co_await FinishObjectPass(std::move(pending));
  // Characters are awaited too: their holders must exist before held items and seated characters
  // are put back, or those would land on the floor (and a worn hat would be made twice).
  co_await CharacterPass();
  engine::LogLine() << FixedLog::kLoadAll << GameTime();

  const std::vector<RecordDictionary::Entry> records = dictObjectData.Entries();
  for (const RecordDictionary::Entry& entry : records) RestoreRecord(entry.record);

  if (WorldLinks& links = WorldLinks::Of(GetEngine()); !isOptionTestData && links.loadDone) links.loadDone();
  SetListenerOn(true);
  dictAllObject.clear();
  isLoadedAllObject = true;
  if (!isOptionTestData) OnObjectLoadedCall();  // test mode raised it at the first frame
}

void GameManager::RestoreRecord(const ObjectData& record) {
  ObjectBase* object = LiveObject(record.guidObject);
  if (object == nullptr) return;
  if (record.isStaticObject) {
    object->ApplyRecordedPlace();
    return;
  }
  const std::int32_t role = record.indexHandCharacter;
  // Holders are placed with their character; everything else goes where its record says, if that
  // is a place at all.
  if (!IsHolderRole(role) && !HasRoomPlace(record)) {
    FallToFloor(*object, record);
    return;
  }
  if (record.guidParent.empty()) {
    engine::LogLine() << FixedLog::kId << ObjectID::NameOrNumber(record.objectID);
    if (!IsHolderRole(role) && FloorPlace(saveDataKey) && record.localPosY < kBelowTheFloor) {
      engine::LogLine() << "WORLD: " << RecordDictionary::PrintableKey(record.guidObject) << " lay at ("
                        << record.localPosX << ", " << record.localPosY
                        << "), below the room's floor; it lands on the floor";
      FallToFloor(*object, record);
      return;
    }
    object->ApplyRecordedPlace();
    return;
  }
  if (IsHolderRole(role)) return;  // placed with their character

  const auto printable = [](const std::string& key) { return RecordDictionary::PrintableKey(key); };
  if (record.guidParent == record.guidObject) {
    engine::LogLine() << "WORLD: " << printable(record.guidObject)
                      << " names itself as its parent; it lands on the floor";
    FallToFloor(*object, record);
    return;
  }
  ObjectBase* parent = LiveObject(record.guidParent);
  // A parent that is missing or was destroyed while the room loaded leaves its child (a seated
  // character too) on this room's floor.
  if (parent == nullptr) {
    engine::LogLine() << "WORLD: " << printable(record.guidObject) << "'s parent '" << printable(record.guidParent)
                      << "' is not there; it lands on the floor";
    FallToFloor(*object, record);
    return;
  }
  // Records that name each other as parents (a -> b -> a): the one that would close the circle
  // stays out of it.
  if (parent->node().IsChildOf(&object->node())) {
    engine::LogLine() << "WORLD: " << printable(record.guidObject) << " cannot go into " << printable(record.guidParent)
                      << ", which is inside it; it lands on the floor";
    FallToFloor(*object, record);
    return;
  }
  bool attached;
  if (role == ObjectData::kRoleCharacter) {
    object->SetObjectData(record);
    attached = parent->SetChild(object, false, true);
  } else {
    attached = parent->SetChild(object, true, false);
  }
  if (!attached) {
    FallToFloor(*object, record);
    return;
  }
  // A place its container cannot hold (far off it, or below the room's floor) is no place: a record
  // written with one parent and another's coordinates would otherwise put it out of reach for good.
  if (const engine::Node* container = parent->GetTransformContainChild()) {
    const glm::vec3 local(record.localPosX, record.localPosY, 0.0f);
    const glm::vec3 world = container->TransformPoint(local);
    if (glm::length(glm::vec2(local)) > kFarthestInsideContainer ||
        (FloorPlace(saveDataKey) && world.y < kBelowTheFloor)) {
      engine::LogLine() << "WORLD: " << printable(record.guidObject) << " lay at (" << record.localPosX << ", "
                        << record.localPosY << ") in " << printable(record.guidParent)
                        << ", which is no place there; it lands on the floor";
      object->UnlinkFromHost();
      FallToFloor(*object, record);
      return;
    }
  }
  object->ApplyRecordedPlace();
  // The drop path does not mark slots, so occupied fixed positions would look free after a reload.
  const std::int32_t slot = record.indexPosFixed;
  if (record.fixedWithInteractOther && slot >= 0 &&
      static_cast<std::size_t>(slot) < parent->listTransformFixedPosition.size()) {
    auto& used = parent->listIndexFixedPosition;
    if (std::find(used.begin(), used.end(), slot) == used.end()) used.push_back(slot);
  }
}

void GameManager::FallToFloor(ObjectBase& object, ObjectData record) {
  record.guidParent.clear();
  if (const std::optional<glm::vec2> place = FloorPlace(saveDataKey)) {
    record.localPosX = place->x;
    record.localPosY = place->y;
  } else if (!IsRoomPlace(record.localPosX, record.localPosY)) {
    // A scene without a floor band keeps the object's place, unless it has none.
    record.localPosX = posStartObjectSpawn.x;
    record.localPosY = posStartObjectSpawn.y;
  }
  object.parentCache.Reset();
  object.SetObjectData(record);
  object.ApplyRecordedPlace();
  // The dictionary learns the new place as well, so the object does not jump somewhere else on
  // every opening; the room is not marked changed for it.
  if (dictObjectData.Contains(record.guidObject)) dictObjectData.Set(record.guidObject, record);
}

engine::Routine GameManager::LoadExpandObject(ObjectID::ID objectID, ObjectData objectData) {
  (void)objectID;  // the record names the kind
  RecordDictionary character;
  character.Set(objectData.guidObject, objectData);
  std::vector<std::string> holders = std::move(HoldersOf(character)[objectData.guidObject]);
  return BuildCharacter(std::move(objectData), std::move(holders));
}

engine::Routine GameManager::BuildCharacter(ObjectData objectData, std::vector<std::string> holders) {
  engine::LogLine() << FixedLog::kCharacterDataId << objectData.characterID;
  if (objectData.characterID < 100) {
    engine::Preferences* prefs = Prefs();
    const std::string createdKey = engine::Concat("CreatedCharacter_", objectData.characterID);
    if (prefs == nullptr || prefs->Plain().GetInt(createdKey, 0) <= 0) {
      // Removed from the roster: the record stays, no character is built.
      isCreatingCharacter = false;
      co_return;
    }
  }
  if (!asyncCharacter.IsDone()) co_await engine::Await(asyncCharacter);
  if (!asyncCharacter.Ok()) {
    engine::LogLine() << "WORLD: no character template (" << asyncCharacter.Error() << "); " << objectData.guidObject
                      << " is not built";
    isCreatingCharacter = false;
    co_return;
  }
  ObjectBase* character = Spawn(*asyncCharacter.Get(), objectData);
  if (character == nullptr) {
    isCreatingCharacter = false;
    co_return;
  }
  if (SDKManager* sdk = SDKManager::OpenIn(GetEngine()); sdk != nullptr && !sdk->guidCharacterTransition.empty() &&
                                                         sdk->guidCharacterTransition == objectData.guidObject) {
    sdk->guidCharacterTransition.clear();
    if (character->dragAndDrop != nullptr) character->dragAndDrop->FirstSpawnNewObject();
  }
  if (objectData.characterID >= 0) {
    if (WorldLinks& links = WorldLinks::Of(GetEngine()); links.loadCharacterFrom) {
      links.loadCharacterFrom(*character, objectData.characterID);
    }
    for (const std::string& guid : holders) {
      // Read now: the record may have changed while the template loaded.
      const ObjectData* record = dictObjectData.Find(guid);
      if (record == nullptr || record->guidParent != objectData.guidObject) continue;
      ObjectBase* holder = HolderForRole(*character, record->indexHandCharacter);
      if (holder == nullptr) {
        engine::LogLine() << "WORLD: the character template has no holder for " << guid;
        continue;
      }
      holder->SetObjectData(*record);
      holder->indexHandCharacter = record->indexHandCharacter;
      dictAllObject[guid] = holder;
    }
  }
  isCreatingCharacter = false;
}

// --- creating during play ---

void GameManager::CreateNewObject(ObjectID::ID objectID, ObjectBase* host, glm::vec3 position, bool isForce,
                                  std::string skinName, std::int32_t indexSprite) {
  Routines().Start(CreateNewObjectRoutine(objectID, engine::Handle<ObjectBase>(host), host != nullptr, position,
                                          isForce, std::move(skinName), indexSprite));
}

engine::Routine GameManager::CreateNewObjectRoutine(ObjectID::ID objectID, engine::Handle<ObjectBase> parent,
                                                    bool hadParent, glm::vec3 position, bool isForce,
                                                    std::string skinName, std::int32_t indexSprite) {
  const std::optional<std::string_view> key = ObjectID::Name(objectID);
  if (!key || objectID == ObjectID::ID::None) {
    engine::LogLine() << "WORLD: kind " << static_cast<std::int32_t>(objectID) << " cannot be spawned";
    co_return;
  }
  PendingObject pending;
  pending.assets = &GetEngine().Assets();
  pending.load = pending.assets->LoadAsync<engine::TemplateData>(std::string(*key));
  if (!pending.load.IsDone()) co_await engine::Await(pending.load);
  if (!pending.load.Ok()) {
    engine::LogLine() << "WORLD: no new " << *key << " (" << pending.load.Error() << ")";
    co_return;
  }

  ObjectBase* parentObject = parent.IsValid() ? parent.Get() : nullptr;
  // The parent went while the template loaded: the new object lands on the floor instead.
  bool toFloor = hadParent && parentObject == nullptr;
  if (!IsRoomPlace(position.x, position.y)) {
    engine::LogLine() << "WORLD: a new " << *key << " was asked for at (" << position.x << ", " << position.y
                      << "), which is no place in a room; it lands on the floor";
    parentObject = nullptr;
    position = posStartObjectSpawn;
    toFloor = true;
  }
  if (toFloor) {
    if (const std::optional<glm::vec2> place = FloorPlace(saveDataKey)) position = glm::vec3(*place, 0.0f);
  }
  const ObjectData record(objectID, false, engine::NewGuid(), parentObject != nullptr ? parentObject->GuidObject() : "",
                          position.x, position.y, false, false, -1, indexSprite, 0, -1, ObjectData::kRoleObject,
                          std::move(skinName), "");
  dictObjectData.Set(record.guidObject, record);
  // A new object must not wait for some later change to be saved.
  isChangeData = true;

  ObjectBase* object = Spawn(*pending.load.Get(), record);
  if (object == nullptr) co_return;
  if (parentObject != nullptr) {
    // The position is local to the parent's container.
    if (parentObject->SetChild(object, true, false)) {
      object->ApplyRecordedPlace();
      co_return;
    }
    FallToFloor(*object, record);  // a parent that holds nothing
  }
  object->ApplyRecordedPlace();
  if (isForce) {
    FallIn(*object, glm::vec2(RandomBetween(-2.0f, 2.0f), 1.0f));
  }
}

ObjectBase* GameManager::CreateNewCharacter(ObjectID::ID objectID, std::string guidParent, glm::vec3 position,
                                            bool isForce, std::int32_t characterID) {
  (void)isForce;  // a new character is always thrown in
  if (!asyncCharacter.Ok()) {
    engine::LogLine() << "WORLD: the character template is not loaded yet; no character " << characterID << " is made";
    isCreatingCharacter = false;
    return nullptr;
  }
  ObjectBase* character = InstantiateObject(*asyncCharacter.Get());
  if (character != nullptr && !character->IsCharacter()) {
    engine::Destroy(&character->node());
    character = nullptr;
  }
  if (character == nullptr) {
    engine::LogLine() << "WORLD: the character template has no CharacterObject on its root";
    isCreatingCharacter = false;
    return nullptr;
  }
  const ObjectData record(objectID, false, engine::NewGuid(), std::move(guidParent), position.x, position.y, false,
                          false, -1, 0, 0, characterID, ObjectData::kRoleCharacter, "", "");
  dictObjectData.Set(record.guidObject, record);
  dictAllObject[record.guidObject] = character;
  FallIn(*character, glm::vec2(RandomBetween(-0.5f, 0.5f), 3.0f));
  character->SetObjectData(record);
  character->ApplyRecordedPlace();

  constexpr std::int32_t kRoles[3] = {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand, ObjectData::kRoleHead};
  for (std::size_t i = 0; i < 3; ++i) {
    ObjectBase* holder = HolderAt(*character, i + 1);
    if (holder == nullptr) {
      engine::LogLine() << "WORLD: the character template has no holder under child " << i + 1;
      continue;
    }
    const glm::vec3 local = holder->node().LocalPosition();
    const ObjectData holderRecord(ObjectID::ID::None, false, engine::NewGuid(), record.guidObject, local.x, local.y,
                                  false, false, -1, 0, 0, -1, kRoles[i], "", "");
    holder->SetObjectData(holderRecord);
    holder->indexHandCharacter = kRoles[i];
    dictObjectData.Set(holderRecord.guidObject, holderRecord);
    dictAllObject[holderRecord.guidObject] = holder;
  }
  isChangeData = true;
  return character;
}

void GameManager::CheckCharacterCalled(const RecordDictionary& dict) { CreateObjectChild(dict); }

void GameManager::CreateObjectChild(const RecordDictionary& dict) { Routines().Start(CreateObjectChildRoutine(dict)); }

engine::Routine GameManager::CreateObjectChildRoutine(RecordDictionary dict) {
  dictObjectDataWaitLoaded.Clear();
  std::vector<PendingObject> pending;
  for (const RecordDictionary::Entry& entry : dict) {
    if (dictObjectData.Set(entry.guid, entry.record)) {
      engine::LogLine() << "WORLD: " << entry.guid << " arrived in " << saveDataKey << " over its old record";
    }
    if (auto p = StartObjectLoad(entry.record.objectID, entry.record)) pending.push_back(std::move(*p));
  }
  co_await FinishObjectPass(std::move(pending));
  if (!dictObjectDataWaitLoaded.Empty()) {
    co_await CharacterPass();  // clears isCreatingCharacter
  } else {
    isCreatingCharacter = false;
  }

  for (const RecordDictionary::Entry& entry : dict) {
    ObjectBase* object = LiveObject(entry.guid);
    if (object == nullptr) continue;
    const ObjectData& record = entry.record;
    const std::int32_t role = record.indexHandCharacter;
    if (!record.guidParent.empty()) {
      if (IsHolderRole(role)) continue;
      auto found = dictAllObject.find(record.guidParent);
      if (found == dictAllObject.end()) continue;
      ObjectBase* parent = found->second.IsValid() ? found->second.Get() : nullptr;
      if (parent != nullptr && HasRoomPlace(record) && parent->SetChild(object, true, false)) {
        object->SetObjectData(record);
        object->ApplyRecordedPlace();
      } else {
        FallToFloor(*object, record);
      }
      continue;
    }
    engine::LogLine() << FixedLog::kId << ObjectID::NameOrNumber(record.objectID);
    // Into the middle of the view, with a little scatter, and thrown in.
    glm::vec2 place(posStartObjectSpawn);
    const float dx = RandomBetween(-2.0f, 2.0f);
    const float dy = RandomBetween(-0.5f, 0.5f);
    if (engine::Camera* camera = RoomCamera()) {
      const glm::vec2 screen = camera->ScreenSize();
      const int width = static_cast<int>(screen.x);
      place = camera->ScreenToWorld2D(glm::vec2(static_cast<float>(width / 2) + dx, screen.y / 2.0f + dy));
    }
    ObjectData placed = record;
    placed.localPosX = place.x;
    placed.localPosY = place.y;
    object->SetObjectData(placed);
    object->ApplyRecordedPlace();
    dictObjectData.Set(placed.guidObject, placed);
    const float seconds = RandomBetween(0.3f, 0.4f);
    const glm::vec3 force(RandomBetween(-1.0f, 1.0f), 1.0f, 0.0f);
    if (DragAndDrop2D* drag = object->dragAndDrop) {
      drag->FirstSpawnNewObject();
      drag->AddForceForObject(seconds, force);
    }
  }
  // The records came from another room, which no longer holds them: store this room at once.
  isChangeData = true;
  SaveData();
}
