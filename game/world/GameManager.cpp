#include "game/world/GameManager.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSingleton.h"
#include "game/world/CameraPos.h"
#include "game/world/FixedLogLines.h"
#include "game/world/ObjectBase.h"
#include "game/world/SDKManager.h"
#include "game/world/WorldLinks.h"

namespace {

// The camera stands in front of every sprite (world z equals world y, and rooms lie above -20).
constexpr float kCameraZ = -20.0f;

// A room's stored text from a copy of its records, made on the save thread: the same text as
// RecordDictionary::ToJson.
std::string RoomText(const std::vector<RecordDictionary::Entry>& entries) {
  engine::JsonWriter w;
  w.StartObject();
  for (const RecordDictionary::Entry& e : entries) {
    w.Key(e.guid);
    e.record.Write(w);
  }
  w.EndObject();
  return w.Take();
}

}  // namespace

GameManager* GameManager::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<GameManager>::OpenIn(engine);
}

const ObjectInteractWithOther& GameManager::InteractTableIn(const engine::Engine& engine) {
  const GameManager* store = OpenIn(engine);
  return store == nullptr ? ObjectInteractWithOther::Empty() : store->InteractTable();
}

engine::Engine& GameManager::GetEngine() const { return node().GetScene()->GetEngine(); }

engine::Preferences* GameManager::Prefs() const {
  engine::Preferences* prefs = GetEngine().FindModule<engine::Preferences>();
  return prefs != nullptr && prefs->IsOpen() ? prefs : nullptr;
}

void GameManager::SetListenerOn(bool on) { GetEngine().Module<engine::Audio>().SetListenerEnabled(on); }

engine::Camera* GameManager::RoomCamera() const {
  if (engine::Camera* camera = cameraMain.Get()) return camera;
  return engine::Camera::Main();
}

// --- opening ---

void GameManager::Awake() {
  if (!engine::SceneSingleton<GameManager>::Claim(*this)) {
    engine::LogLine() << "WORLD: a room has one store; the second one on '" << node().Path() << "' removes itself";
    engine::Destroy(&node());
    return;
  }
  SetListenerOn(false);
  if (!refCharacter.Empty()) asyncCharacter = GetEngine().Assets().LoadAsync<engine::TemplateData>(refCharacter.key);
  ReadInteractTable();
  // Changes made shortly before the game goes to the background or closes are written then.
  appListener_ = GetEngine().AddApplicationListener([this](engine::ApplicationEvent event) {
    if (event != engine::ApplicationEvent::Pause && event != engine::ApplicationEvent::Quit) return;
    Flush();
    // A game in the background may be ended without a word: what it saved is on disk first.
    if (engine::Preferences* prefs = Prefs()) prefs->Secure().WaitForSaves();
  });
  ReadRoom();
}

void GameManager::ReadInteractTable() {
  if (objectInteractWithOther.Empty()) return;
  engine::AssetManager& assets = GetEngine().Assets();
  auto text = assets.LoadNow<engine::TextAsset>(objectInteractWithOther.key);
  if (!text.Ok()) {
    engine::LogLine() << "WORLD: no interaction table (" << text.Error() << "); every kind goes into every container";
  } else if (auto table = ObjectInteractWithOther::FromJson(text.Get()->text, objectInteractWithOther.key)) {
    interactTable_ = std::move(*table);
  } else {
    engine::LogLine() << "WORLD: " << table.error() << "; every kind goes into every container";
  }
  assets.Release(text);
}

void GameManager::ReadRoom() {
  engine::Preferences* prefs = Prefs();
  std::optional<std::string> stored;
  bool unopened = false;  // stored, but its sealed value did not open (the store keeps it aside)
  if (prefs != nullptr && !saveDataKey.empty()) {
    stored = prefs->Secure().GetString(saveDataKey);
    unopened = !stored && prefs->Secure().IsUnreadable(saveDataKey);
  }

  if (stored || unopened) {
    isHaveData = true;
    // Never replace what the player built with nothing: what is stored stays as it is until the
    // player changes the room, which is opened from its seed meanwhile.
    if (unopened) {
      engine::LogLine() << "WORLD: " << saveDataKey << " did not open; the room opens from its seed and its stored "
                        << "value is kept until the room changes";
      ReadSeed();
    } else if (auto read = RecordDictionary::FromJson(*stored, saveDataKey)) {
      dictObjectData = std::move(*read);
    } else {
      engine::LogLine() << "WORLD: " << read.error() << "; the room opens from its seed and its stored text is kept "
                        << "until the room changes";
      ReadSeed();
    }
    if (!isOptionTestData) MergeCarryOver();
    engine::LogLine() << FixedLog::kDictionaryLoaded << dictObjectData.Size();
    return;
  }

  isHaveData = false;
  dictObjectData.Clear();
  if (isOptionTestData) return;
  SDKManager* sdk = SDKManager::OpenIn(GetEngine());
  if (sdk != nullptr && !sdk->dictObjectChangeScene.Empty()) {
    MergeCarryOver();
  } else if (WorldLinks& links = WorldLinks::Of(GetEngine()); links.loadDone) {
    links.loadDone();  // nothing will be spawned
  }
}

void GameManager::ReadSeed() {
  writeBlocked_ = true;
  const std::string seedKey = engine::Concat("Data/", saveDataKey);
  auto seed = GetEngine().Assets().LoadNow<engine::TextAsset>(seedKey);
  if (!seed.Ok()) {
    engine::LogLine() << "WORLD: no seed " << seedKey << " either; the room opens empty";
  } else if (auto seeded = RecordDictionary::FromJson(seed.Get()->text, seedKey)) {
    dictObjectData = std::move(*seeded);
  } else {
    engine::LogLine() << "WORLD: " << seeded.error() << "; the room opens empty";
  }
  GetEngine().Assets().Release(seed);
}

void GameManager::MergeCarryOver() {
  SDKManager* sdk = SDKManager::OpenIn(GetEngine());
  if (sdk == nullptr || sdk->dictObjectChangeScene.Empty()) return;
  RecordDictionary& carried = sdk->dictObjectChangeScene;
  bool first = true;
  for (const RecordDictionary::Entry& entry : carried.Entries()) {
    ObjectData record = entry.record;
    if (first) {
      // The travelling character arrives free, at the room's arrival point.
      record.guidParent.clear();
      record.localPosX = posStartObjectSpawn.x;
      record.localPosY = posStartObjectSpawn.y;
      first = false;
    }
    // The carried record is the newer one (a character coming back, a stale copy left behind).
    if (dictObjectData.Set(entry.guid, record)) {
      engine::LogLine() << "WORLD: " << entry.guid << " arrived in " << saveDataKey << " over its old record";
    }
  }
  carried.Clear();
  carriedIn_ = true;
  sdk->SetTransferPending(false);
  // The character now exists only here: store this room at once. This also commits the room it
  // came from, whose write waited for this one.
  isChangeData = true;
  SaveData();
}

void GameManager::Start() {
  engine::LogLine() << FixedLog::kDictionaryLoaded << dictObjectData.Size();
  // Objects authored into the scene have put their records in already; only stored or carried
  // records are spawned.
  if (isHaveData || carriedIn_) {
    CreateObject();
  } else {
    isLoadedAllObject = true;
    SetListenerOn(true);
  }
  RestoreCamera();
  if (isOptionTestData) OnObjectLoadedCall();
}

void GameManager::RestoreCamera() {
  engine::Preferences* prefs = Prefs();
  if (prefs == nullptr || saveCameraPos.empty()) return;
  const std::optional<std::string> stored = prefs->Secure().GetString(saveCameraPos);
  if (!stored) return;
  engine::Camera* camera = RoomCamera();
  if (camera == nullptr) return;
  SDKManager* sdk = SDKManager::OpenIn(GetEngine());
  if (sdk != nullptr && sdk->MoveCameraToStartPos()) {
    camera->node().SetPosition(posStartCamera);
  } else if (const std::optional<CameraPos> pos = CameraPos::FromJson(*stored)) {
    camera->node().SetPosition(glm::vec3(pos->localPosX, pos->localPosY, kCameraZ));
    cameraWrittenAt_ = glm::vec2(pos->localPosX, pos->localPosY);
  } else {
    engine::LogLine() << "WORLD: " << saveCameraPos << " cannot be read; the camera stays where the room puts it";
  }
  CheckObjectDrag* touches = checkObjectDrag.Get();
  if (touches == nullptr) touches = node().GetScene()->FindComponent<CheckObjectDrag>();
  if (touches != nullptr) touches->FixedPosCamera();
  WatchCamera();
}

void GameManager::WatchCamera() {
  if (engine::Camera* camera = RoomCamera()) cameraSeenAt_ = glm::vec2(camera->node().Position());
}

// --- the autosave and writing ---

void GameManager::Update() {
  if (isOptionTestData) return;
  // A background save that failed (a full disk) keeps its changes in the store; the room stays
  // changed so that the next autosave tick, or closing the room, tries again.
  if (engine::Preferences* prefs = Prefs(); prefs != nullptr && prefs->Secure().TakeFailedSave()) isChangeData = true;
  WatchCamera();
  timeCheckSaveData += GetEngine().GetTime().deltaTime;
  if (timeCheckSaveData > timeSaveData && isChangeData) {
    timeCheckSaveData = 0.0f;
    isChangeData = false;
    writeBlocked_ = false;
    WriteCamera();
    WriteRoom();
    Commit();
  }
}

void GameManager::WriteRoom() {
  engine::Preferences* prefs = Prefs();
  if (prefs == nullptr || saveDataKey.empty()) return;
  // Only the copy is made in the frame; the text is written on the save thread.
  prefs->Secure().SetStringLater(saveDataKey, [entries = dictObjectData.Entries()] { return RoomText(entries); });
}

void GameManager::WriteCamera() {
  engine::Preferences* prefs = Prefs();
  WatchCamera();
  if (prefs == nullptr || saveCameraPos.empty() || !cameraSeenAt_) return;
  prefs->Secure().SetString(saveCameraPos, CameraPos{cameraSeenAt_->x, cameraSeenAt_->y}.ToJson());
  cameraWrittenAt_ = cameraSeenAt_;
}

void GameManager::Commit() {
  engine::Preferences* prefs = Prefs();
  if (prefs == nullptr) return;
  if (sentCharacterAway_) {
    SDKManager* sdk = SDKManager::OpenIn(GetEngine());
    if (sdk != nullptr && sdk->IsTransferPending()) return;  // the next room commits both
  }
  // Sealed and committed on the save thread, after every earlier save; a failure comes back
  // through TakeFailedSave (see Update). A flag saved in the plain store after this waits for it.
  prefs->Secure().SaveInBackground();
}

void GameManager::SaveData() {
  if (writeBlocked_ && !isChangeData) {
    engine::LogLine() << "WORLD: " << saveDataKey << " keeps its stored text until the room changes";
    return;
  }
  writeBlocked_ = false;
  WriteRoom();
  Commit();
}

void GameManager::Flush() {
  if (!engine::SceneSingleton<GameManager>::IsHeldBy(*this) || isOptionTestData) return;
  if (!isChangeData) {
    // The view is kept too when only the camera moved: the game reopens where the player left it.
    WatchCamera();
    if (cameraSeenAt_ && cameraSeenAt_ != cameraWrittenAt_ && isLoadedAllObject) {
      WriteCamera();
      Commit();
    }
    return;
  }
  isChangeData = false;
  timeCheckSaveData = 0.0f;
  writeBlocked_ = false;
  WriteCamera();
  WriteRoom();
  Commit();
}

void GameManager::OnDestroy() {
  if (!engine::SceneSingleton<GameManager>::IsHeldBy(*this)) return;  // a second store that removed itself owns nothing
  Flush();
  GetEngine().RemoveApplicationListener(appListener_);
  if (asyncCharacter.IsValid()) GetEngine().Assets().Release(asyncCharacter);
  asyncCharacter = {};
  engine::SceneSingleton<GameManager>::Release(*this);
}

void GameManager::OnObjectLoadedCall() { WorldLinks::Of(GetEngine()).objectLoaded.Emit(); }

// --- sending a character to another room ---

bool GameManager::AddDataCharacterOnScene(const std::vector<std::string>& listID) {
  SDKManager* sdk = SDKManager::OpenIn(GetEngine());
  if (sdk == nullptr || listID.empty()) return false;
  const ObjectData* character = dictObjectData.Find(listID.front());
  if (character == nullptr) {
    engine::LogLine() << "WORLD: " << listID.front() << " is not in " << saveDataKey << "; nothing leaves";
    return false;
  }
  if (sdk->IsTransferPending()) {
    engine::LogLine() << "WORLD: another character is on its way to the next room; " << listID.front() << " stays";
    return false;
  }
  sdk->dictObjectChangeScene.Clear();
  const std::int32_t identity = character->characterID;
  for (const std::string& guid : listID) {
    if (const ObjectData* record = dictObjectData.Find(guid)) {
      sdk->dictObjectChangeScene.Set(guid, *record);
      dictObjectData.Remove(guid);
    }
  }
  isHaveData = false;
  engine::LogLine() << "WORLD: character " << identity << " leaves " << saveDataKey << " with "
                    << sdk->dictObjectChangeScene.Size() << " records";
  sdk->SetTransferPending(true);
  // The character stood here, so this room's own key is the one to write. The commit waits until
  // the next room holds the character, so that no crash in between can lose it.
  sentCharacterAway_ = true;
  writeBlocked_ = false;
  WriteRoom();
  Commit();
  return true;
}
