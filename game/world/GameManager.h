#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/ObjectInteractWithOther.h"
#include "game/world/ObjectData.h"
#include "game/world/ObjectID.h"
#include "game/world/RecordDictionary.h"

namespace engine {
class Engine;
class Preferences;
}  // namespace engine

class ObjectBase;

// The room store: one per room scene, at the top of the scene file so that it is created before any
// object of the room. It reads the room's records from the encrypted store when the room opens (or
// starts empty), merges records carried in from another room, spawns every record on its first
// frame, and writes the records back a short while after every change (the autosave). The camera's
// place in the room is kept beside the records.
//
// Writes to the encrypted store happen in three places only: the autosave, SaveData and the flush
// when the room closes or the game goes to the background with unsaved changes. The frame only
// copies the records: encoding, sealing and the commit run on the store's save thread.
class GameManager : public engine::Component {
 public:
  // The open store of this engine, or null while no room is open: the one way to reach it (a store
  // left behind by an abandoned engine does not count). It claims its slot when it wakes.
  static GameManager* OpenIn(const engine::Engine& engine);  // given: THIS

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("isOptionTestData", &GameManager::isOptionTestData)
        .Field("refCharacter", &GameManager::refCharacter)
        .Field("saveDataKey", &GameManager::saveDataKey)
        .Field("saveCameraPos", &GameManager::saveCameraPos)
        .Field("timeSaveData", &GameManager::timeSaveData)
        .Field("objectInteractWithOther", &GameManager::objectInteractWithOther)
        .Field("checkObjectDrag", &GameManager::checkObjectDrag)
        .Field("cameraMain", &GameManager::cameraMain)
        .Field("posStartCamera", &GameManager::posStartCamera)
        .Field("posStartObjectSpawn", &GameManager::posStartObjectSpawn);
  }

  // --- fields, in declaration order ---
  bool isOptionTestData = false;  // test mode: no carry-over, no autosave, no loading overlay
  engine::AssetRef refCharacter;  // the character template
  engine::AssetHandle<engine::TemplateData> asyncCharacter;  // given: asynCharacter
  RecordDictionary dictObjectData;                           // the room's records by GUID
  // Live objects by GUID while the room loads (and objects created after it). Made once with the
  // store and never replaced, so objects that register early are never lost.
  std::unordered_map<std::string, engine::Handle<ObjectBase>> dictAllObject;
  std::string saveDataKey;    // room key, also the scene name: "GameRoom1"
  std::string saveCameraPos;  // camera key: "CameraRoom1"
  bool isHaveData = false;
  float timeSaveData = 2.0f;  // autosave interval, seconds
  float timeCheckSaveData = 0.0f;
  bool isChangeData = false;
  bool isLoadedAllObject = false;
  // The interaction table asset ("Data/InteractWithOther"), read when the room opens.
  engine::AssetRef objectInteractWithOther;
  // The room's touch controller; found in the scene when not authored.
  engine::Handle<CheckObjectDrag> checkObjectDrag;
  engine::Handle<engine::Camera> cameraMain;  // the room camera; the main camera when not authored
  glm::vec3 posStartCamera{0.0f, 0.0f, -20.0f};
  glm::vec3 posStartObjectSpawn{0.0f};  // x and y: where a character arriving from another room is put
  // The festive item pools, the hand holders removed by the cast and the salon's hair colours
  // arrive with the features that use them.
  bool isCreatingCharacter = false;
  RecordDictionary dictObjectDataWaitLoaded;  // character records of the running load pass

  // --- properties ---
  bool IsHaveData() const { return isHaveData; }
  void SetIsHaveData(bool value) { isHaveData = value; }
  bool IsLoadedAllObject() const { return isLoadedAllObject; }
  void SetIsLoadedAllObject(bool value) { isLoadedAllObject = value; }
  bool IsChangeData() const { return isChangeData; }
  void SetIsChangeData(bool value) { isChangeData = value; }

  // Writes the records under the room key and asks for the commit now (not the camera, not the
  // change flag). The commit runs on the encrypted store's save thread, in order with every other.
  void SaveData();
  void OnObjectLoadedCall();

  // --- spawning ---
  // Spawns every record of the room (the store's first frame). Asynchronous.
  void CreateObject();
  // Builds one character and its holders from its record; a routine of this store.
  engine::Routine LoadExpandObject(ObjectID::ID objectID, ObjectData objectData);
  // Spawns a new object during play: at a room position without a parent, else at a position
  // local to the parent's container. Asynchronous; nothing is made when the kind has no template.
  void CreateNewObject(ObjectID::ID objectID, ObjectBase* host, glm::vec3 position, bool isForce, std::string skinName,
                       std::int32_t indexSprite);
  // A new character thrown into the room with its three holders. Null, with one log line, while the
  // character template has not finished loading. `isForce` is not used: a new character always falls in.
  ObjectBase* CreateNewCharacter(ObjectID::ID objectID, std::string guidParent, glm::vec3 position, bool isForce,
                                 std::int32_t characterID);
  void CheckCharacterCalled(const RecordDictionary& dict);
  // Adds a set of records (a character called in with what it holds) and spawns them. Asynchronous.
  void CreateObjectChild(const RecordDictionary& dict);

  // Sends a character out of the room: `listID` holds its GUID first, then everything under it.
  // Their records move to the carry-over. Refused (false) while another character is on its way.
  bool AddDataCharacterOnScene(const std::vector<std::string>& listID);

  // The room camera: the authored one, else the engine's main camera. May be null.
  engine::Camera* RoomCamera() const;
  // The interaction table of this room; empty when none is authored or it cannot be read.
  const ObjectInteractWithOther& InteractTable() const { return interactTable_; }
  // The table of the room open in this engine; the empty table while no room is open.
  static const ObjectInteractWithOther& InteractTableIn(const engine::Engine& engine);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A template load of the object pass, released when it goes (however the pass ends).
  struct PendingObject {
    ObjectData record;
    engine::AssetHandle<engine::TemplateData> load;
    engine::AssetManager* assets = nullptr;
    PendingObject() = default;
    PendingObject(PendingObject&& other) noexcept;
    PendingObject& operator=(PendingObject&& other) noexcept;
    PendingObject(const PendingObject&) = delete;
    PendingObject& operator=(const PendingObject&) = delete;
    ~PendingObject();
  };

  engine::Engine& GetEngine() const;
  engine::Preferences* Prefs() const;

  // Opening.
  void ReadRoom();
  // The room's records from its seed asset, with writing held back until the room changes.
  void ReadSeed();
  void ReadInteractTable();
  void MergeCarryOver();
  void RestoreCamera();
  // Nothing is heard while the room builds.
  void SetListenerOn(bool on);

  // Writing. Commit holds back while this store has just sent a character away and the room it
  // goes to has not taken it yet: the two rooms are then committed together by the next room.
  void WriteRoom();
  void WriteCamera();
  void WatchCamera();
  void Commit();
  void Flush();

  // Spawning.
  engine::Routine CreateObjectRoutine();
  engine::Routine CreateNewObjectRoutine(ObjectID::ID objectID, engine::Handle<ObjectBase> parent, bool hadParent,
                                         glm::vec3 position, bool isForce, std::string skinName,
                                         std::int32_t indexSprite);
  engine::Routine CreateObjectChildRoutine(RecordDictionary dict);
  // One record of an object pass: nothing for static records and holders, the waiting dictionary
  // for characters, a started template load for everything else.
  std::optional<PendingObject> StartObjectLoad(ObjectID::ID objectID,
                                               const ObjectData& objectData);  // given: AddMoreObjectPooling
  // Waits for every load of an object pass, then makes the instances in record order.
  engine::Routine FinishObjectPass(std::vector<PendingObject> pending);
  engine::Routine CharacterPass();
  // GUIDs of the first three holder records under each of these characters, in the room's order:
  // one walk over the room for a whole pass, however many characters it builds.
  std::unordered_map<std::string, std::vector<std::string>> HoldersOf(const RecordDictionary& characters) const;
  // Builds one character from its record and the holder records found for it.
  engine::Routine BuildCharacter(ObjectData objectData, std::vector<std::string> holders);
  // An instance of a template at the top of the room; null (logged) when it cannot be made.
  ObjectBase* InstantiateObject(const engine::TemplateData& data);
  // An instance registered under the record's GUID with the record applied (not yet placed).
  ObjectBase* Spawn(const engine::TemplateData& data, const ObjectData& record);
  void RestoreRecord(const ObjectData& record);
  // Puts an object whose parent is gone on the room's floor, also in the dictionary, without
  // marking the room changed.
  void FallToFloor(ObjectBase& object, ObjectData record);
  // The live object under a GUID, or null when it is not in the live-object map or was destroyed.
  ObjectBase* LiveObject(const std::string& guid) const;

  std::uint64_t appListener_ = 0;
  ObjectInteractWithOther interactTable_;
  bool writeBlocked_ = false;  // opened from the seed over unreadable stored text
  bool sentCharacterAway_ = false;
  bool carriedIn_ = false;  // records arrived from another room
  // Where the camera was last seen: a closing scene takes its camera away before its store.
  std::optional<glm::vec2> cameraSeenAt_;
  std::optional<glm::vec2> cameraWrittenAt_;  // the view as last stored (or read when the room opened)
};
