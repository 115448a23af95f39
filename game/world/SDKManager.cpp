#include "game/world/SDKManager.h"

#include <optional>

#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSingleton.h"
#include "game/world/GameManager.h"

namespace {

constexpr const char* kFirstRoom = "GameRoom1";
constexpr int kRoomCount = 4;

// The text of a shipped asset, read now (start-up data); nothing when it cannot be read.
std::optional<std::string> ReadTextAsset(engine::Engine& engine, const std::string& key) {
  auto handle = engine.Assets().LoadNow<engine::TextAsset>(key);
  std::optional<std::string> text;
  if (handle.Ok()) text = handle.Get()->text;
  engine.Assets().Release(handle);
  return text;
}

}  // namespace

SDKManager* SDKManager::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<SDKManager>::OpenIn(engine);
}

engine::Engine& SDKManager::GetEngine() const { return node().GetScene()->GetEngine(); }

void SDKManager::Awake() {
  if (!engine::SceneSingleton<SDKManager>::Claim(*this)) {
    engine::Destroy(&node());
    return;
  }
  engine::Log::SetEnabled(false);
  SeedRooms();
  dictObjectChangeScene.Clear();
  GetEngine().DontDestroyOnLoad(&node());
}

void SDKManager::OnDestroy() { engine::SceneSingleton<SDKManager>::Release(*this); }

void SDKManager::SeedRooms() {
  engine::Preferences* prefs = GetEngine().FindModule<engine::Preferences>();
  if (prefs == nullptr || !prefs->IsOpen()) return;
  engine::PlainStore& plain = prefs->Plain();
  engine::SecureStore& secure = prefs->Secure();
  // An encrypted store that lives in memory this run starts empty: its rooms start from their
  // seeds, and its failing save leaves the flag as it was.
  if (plain.HasKey("FirstLoad") && !secure.IsInMemory()) {
    // Seeded once already; a new encrypted store (lost, or salvaged empty) lacks rooms the player
    // has never been without: those are seeded again. A room whose value does not open is kept.
    bool lacking = false;
    for (int i = 1; i <= kRoomCount; ++i) {
      const std::string room = engine::Concat("GameRoom", i);
      lacking = lacking || (!secure.HasKey(room) && !secure.IsUnreadable(room));
    }
    if (!lacking) return;
    engine::LogLine() << "WORLD: the encrypted store lacks rooms that were seeded before; they are seeded again";
  }
  // The flag is set only once every room is stored, and a room already stored by a run that
  // stopped half-way is kept: a crash at any point leaves the seeding to be finished next time.
  bool complete = true;
  const bool secureHadPending = secure.HasPending();
  for (int i = 1; i <= kRoomCount; ++i) {
    const std::string room = engine::Concat("GameRoom", i);
    if (secure.HasKey(room) || secure.IsUnreadable(room)) continue;
    const std::string asset = engine::Concat("Data/", room);
    const std::optional<std::string> text = ReadTextAsset(GetEngine(), asset);
    if (!text) {
      engine::LogLine() << "WORLD: no seed " << asset << "; it is stored on a later start";
      complete = false;
      continue;
    }
    // A seed that is no room would make the room unreadable from its first opening.
    auto doc = engine::ParseJson(*text, asset);
    if (!doc || !(*doc)->IsObject()) {
      engine::LogLine() << "WORLD: seed " << asset << " cannot be read ("
                        << (doc ? std::string("not a JSON object") : doc.error()) << "); it is stored on a later start";
      complete = false;
      continue;
    }
    secure.SetString(room, *text);
  }
  // The seeds are shipped with the game: should a power cut take this unsynced commit back, the
  // next start finds the flag or a room missing and seeds again (see above). Changes pending from
  // before are the player's and keep their sync.
  const bool onlySeeds = !secureHadPending;
  if (engine::Status saved = onlySeeds ? secure.SaveRecreatable() : secure.Save(); !saved || !complete) return;
  const bool onlyTheFlag = !plain.HasPending();
  plain.SetInt("FirstLoad", 1);
  (void)(onlyTheFlag ? plain.SaveRecreatable() : plain.Save());
}

bool SDKManager::GetLunarPackFree() { return MergePack("PackFree", "Data/PackFree"); }

bool SDKManager::GetLunarPremium() { return MergePack("PackPremium", "Data/PackPremium"); }

bool SDKManager::MergePack(const char* flagKey, const char* assetKey) {
  engine::Preferences* prefs = GetEngine().FindModule<engine::Preferences>();
  if (prefs == nullptr || !prefs->IsOpen() || prefs->Plain().HasKey(flagKey)) return false;
  if (prefs->Secure().IsInMemory()) {
    // The flag would be saved and the pack would not: it waits for a run that can store it.
    engine::LogLine() << "WORLD: " << assetKey << " is merged on a run that can save rooms";
    return false;
  }
  const std::optional<std::string> packText = ReadTextAsset(GetEngine(), assetKey);
  if (!packText) {
    engine::LogLine() << "WORLD: no pack " << assetKey;
    return false;
  }
  auto pack = RecordDictionary::FromJson(*packText, assetKey);
  if (!pack) {
    engine::LogLine() << "WORLD: " << pack.error();
    return false;
  }

  // With the first room open, its live records are the newest: merge into them, or its next
  // autosave would write the pack away again.
  GameManager* live = GameManager::OpenIn(GetEngine());
  const bool roomIsOpen = live != nullptr && live->saveDataKey == kFirstRoom;
  RecordDictionary room;
  if (roomIsOpen) {
    room = live->dictObjectData;
  } else if (std::optional<std::string> stored = prefs->Secure().GetString(kFirstRoom)) {
    auto read = RecordDictionary::FromJson(*stored, kFirstRoom);
    if (!read) {
      engine::LogLine() << "WORLD: " << read.error() << "; " << assetKey << " is merged on a later try";
      return false;
    }
    room = std::move(*read);
  }
  for (const RecordDictionary::Entry& entry : *pack) {
    if (room.Contains(entry.guid)) {
      engine::LogLine() << "WORLD: " << entry.guid << " of " << assetKey << " is in " << kFirstRoom << " already";
      continue;
    }
    room.Set(entry.guid, entry.record);
  }
  if (roomIsOpen) {
    live->dictObjectData = std::move(room);
    live->SetIsChangeData(true);
    live->SaveData();
  } else {
    prefs->Secure().SetString(kFirstRoom, room.ToJson());
    if (engine::Status saved = prefs->Secure().Save(); !saved) return false;
  }
  // Only now that the room holds the pack is it marked as taken.
  prefs->Plain().SetInt(flagKey, 1);
  (void)prefs->Plain().Save();
  return true;
}

void SDKManager::AppearEffect(glm::vec3 position) {
  engine::ParticleEmitter* effect = effectDisappear.Get();
  if (effect == nullptr) return;
  effect->Stop();
  effect->node().SetPosition(position);
  effect->Play();
}
