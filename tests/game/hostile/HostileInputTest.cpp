// Damaged and hostile saves. Each row puts one bad store value, record or file onto a fresh data
// folder and opens the first room on it. Whatever the damage, the room opens, one log line says what
// was wrong, the sound records are live objects in sane places under their parents, the bad data is
// kept aside, and the room goes on saving once the player changes something.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/save/SecureStore.h"
#include "engine/save/SqliteKv.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/characters/CharacterObject.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/SDKManager.h"
#include "game/world/WorldLinks.h"
#include "tests/game/world/WorldFixture.h"

// Records print as their JSON in failure messages.
void PrintTo(const ObjectData& record, std::ostream* out) { *out << record.ToJson(); }

namespace {

namespace fs = std::filesystem;
using ID = ObjectID::ID;
using worldtest::Record;

constexpr const char* kRoom = "GameRoom1";
// Every room lies well inside this.
constexpr float kRoomReach = 1000.0f;

// The sound part of the stored room: a cup on the floor with a toothbrush in it, and bread.
const std::string kCup = "aaaaaaaa-0000-4000-8000-00000000c001";
const std::string kBrush = "aaaaaaaa-0000-4000-8000-00000000b002";
const std::string kBread = "aaaaaaaa-0000-4000-8000-00000000b003";
// The same in the room's seed asset.
const std::string kSeedCup = "5eed0000-0000-4000-8000-00000000c001";
const std::string kSeedBrush = "5eed0000-0000-4000-8000-00000000b002";
const std::string kSeedBread = "5eed0000-0000-4000-8000-00000000b003";
// A lamp authored into the room scene, there however the room opens: the player switches it on.
const std::string kLamp = "aaaaaaaa-0000-4000-8000-0000000001a9";
// The damaged records.
const std::string kBadA = "bbbbbbbb-0000-4000-8000-00000000000a";
const std::string kBadB = "bbbbbbbb-0000-4000-8000-00000000000b";
const std::string kBadC = "bbbbbbbb-0000-4000-8000-00000000000c";

const std::string kLampNode = R"({"name": "DeskLamp", "position": [30, -4], "components": [
    {"type": "SortingGroup"}, {"type": "AudioSource"}, {"type": "TestLamp", "fields": {"objectID": 112,
     "isHaveStateOnOff": true, "isStaticObject": true, "_guidString": ")" +
                              kLamp + R"(", "objectData": {"objectID": 112, "isStaticObject": true, "guidObject": ")" +
                              kLamp + R"("}}}]})";

struct House {
  ObjectData cup, brush, bread;
  RecordDictionary Records() const {
    RecordDictionary room;
    for (const ObjectData* r : {&cup, &brush, &bread}) room.Set(r->guidObject, *r);
    return room;
  }
};

House StoredHouse() {
  return {Record(ID::BrushCup, 36.0f, -4.0f, "", kCup), Record(ID::Toothbrush, 0.0f, 0.1f, kCup, kBrush),
          Record(ID::Bread, 37.0f, -4.0f, "", kBread)};
}

House SeedHouse() {
  return {Record(ID::BrushCup, 35.5f, -4.25f, "", kSeedCup), Record(ID::Toothbrush, 0.0f, 0.2f, kSeedCup, kSeedBrush),
          Record(ID::Bread, 37.5f, -4.25f, "", kSeedBread)};
}

// A room's JSON with more members after its own: `"guid": {...}` written as raw text.
std::string WithMembers(const RecordDictionary& room, const std::string& members) {
  std::string text = room.ToJson();
  text.pop_back();
  return text + (room.Empty() ? "" : ",") + members + "}";
}

std::string Member(const std::string& key, const std::string& json) { return "\"" + key + "\":" + json; }

// A record's JSON with some member values replaced by raw text: {{"localPosX", "null"}}.
std::string Damaged(const ObjectData& record, const std::vector<std::pair<std::string, std::string>>& replaced) {
  auto doc = engine::ParseJson(record.ToJson(), "record");
  std::string out = "{";
  for (const auto& m : (*doc)->GetObject()) {
    const std::string name = m.name.GetString();
    if (out.size() > 1) out += ",";
    out += "\"" + name + "\":";
    std::string value = engine::ToJsonString(m.value);
    for (const auto& [member, raw] : replaced) {
      if (member == name) value = raw;
    }
    out += value;
  }
  return out + "}";
}

// A record under any GUID, the empty one too.
ObjectData Named(ObjectData record, std::string guid) {
  record.guidObject = std::move(guid);
  return record;
}

ObjectData Neighbour(float x, float y, std::string guid) {
  ObjectData r = Named(Record(ID::Player_Obj, x, y), std::move(guid));
  r.indexHandCharacter = ObjectData::kRoleCharacter;
  r.characterID = 100;
  return r;
}

ObjectData Holder(const std::string& character, std::int32_t role) {
  ObjectData holder = Record(ID::None, 0, 0, character);
  holder.indexHandCharacter = role;
  return holder;
}

std::string FileBytes(const fs::path& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    std::fclose(f);
  }
  return out;
}

unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

// What the encrypted store's file holds, below the store: rows by key, and the quarantine.
std::vector<std::pair<std::string, engine::KvCell>> RawRows(const fs::path& dir) {
  std::vector<std::pair<std::string, engine::KvCell>> out;
  auto kv = engine::SqliteKv::Open(dir, "secure.db", {.withQuarantine = true});
  if (!kv) return out;
  if (auto rows = (*kv)->LoadAll()) {
    for (engine::KvRow& row : *rows) out.emplace_back(std::move(row.key), std::move(row.value));
  }
  return out;
}

std::vector<engine::QuarantineRow> Quarantined(const fs::path& dir) {
  auto kv = engine::SqliteKv::Open(dir, "secure.db", {.withQuarantine = true});
  if (!kv) return {};
  auto rows = (*kv)->LoadQuarantine();
  return rows ? *rows : std::vector<engine::QuarantineRow>{};
}

// What the room is built from.
enum class Opens { StoredRoom, Seed, Empty };
// How the bad data outlives the opening.
enum class Kept {
  StoredText,  // the stored room text is as it was until the player changes the room
  Quarantine,  // the store's quarantine holds the value that did not open
  Files,       // nothing is written: secure.key and what secure.db holds stay as they were
  Nothing,     // there was nothing stored to keep
};

class HostileInputTest;

struct Row;
void PrintTo(const Row& row, std::ostream* out);

struct Row {
  const char* name;
  std::function<void(HostileInputTest&)> write;  // puts the bad input in place; the log is captured
  std::string problem;  // the part of the one log line that names the problem; "{data}" is the data folder
  Opens opens = Opens::StoredRoom;
  Kept kept = Kept::StoredText;
  std::function<void(HostileInputTest&)> check;  // what became of the bad part; may be empty
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class HostileInputTest : public worldtest::WorldFixture, public ::testing::WithParamInterface<Row> {
 public:
  using WorldFixture::assets;
  using WorldFixture::Committed;
  using WorldFixture::data;
  using WorldFixture::Eng;
  using WorldFixture::fixedDelta;
  using WorldFixture::Plain;
  using WorldFixture::Secure;
  using WorldFixture::StartEngine;
  using WorldFixture::Store;

  // The live world object with this GUID, or null. Rooms here hold up to 100,000 objects: an index
  // of the scene answers, made again whenever it does not know the answer.
  ObjectBase* Live(const std::string& guid) {
    if (ObjectBase* known = Indexed(guid)) return known;
    live_.clear();
    for (const auto& scene : Eng().LoadedScenes()) {
      for (ObjectBase* object : scene->FindComponents<ObjectBase>(/*includeInactive=*/true)) {
        if (!object->IsMarkedForDestroy()) live_.emplace(object->GuidObject(), object);
      }
    }
    return Indexed(guid);
  }

  // The room as stored, remembered to compare with what the store holds later.
  void StoreText(const std::string& text) {
    Secure().SetString(kRoom, text);
    ASSERT_TRUE(Secure().Save().ok());
    storedText = text;
  }
  void StoreWith(const std::string& members) { StoreText(WithMembers(StoredHouse().Records(), members)); }
  void NoFirstRun() {
    Plain().DeleteKey("FirstLoad");
    ASSERT_TRUE(Plain().Save().ok());
    Secure().DeleteKey(kRoom);
    ASSERT_TRUE(Secure().Save().ok());
    storedText.clear();
  }
  fs::path KeyFile() const { return data.Path() / "secure.key"; }
  // The stores opened again on the data folder with its key file, as the game does on a device.
  void ReopenWithKeyFile() {
    const engine::Status opened = Eng().Module<engine::Preferences>().Open(data.Path());
    ASSERT_TRUE(opened.ok()) << opened.error();
  }

  // A free object on the first room's floor, where its record says it is.
  void ExpectOnTheFloor(const std::string& guid) {
    SCOPED_TRACE(guid);
    ObjectBase* object = Live(guid);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->node().Parent(), nullptr);
    EXPECT_EQ(object->parentCache.Get(), nullptr);
    const glm::vec3 at = object->node().Position();
    EXPECT_TRUE(at.x >= 35 && at.x <= 38 && at.y >= -4.5f && at.y <= -3.5f) << at.x << ", " << at.y;
    const ObjectData* stored = Store().dictObjectData.Find(guid);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->guidParent, "");
    EXPECT_EQ(glm::vec2(stored->localPosX, stored->localPosY), glm::vec2(at));
  }
  void ExpectIn(const std::string& guid, const std::string& parent) {
    SCOPED_TRACE(guid);
    ObjectBase* object = Live(guid);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(Live(parent), nullptr);
    EXPECT_EQ(object->parentCache.Get(), Live(parent));
    EXPECT_EQ(object->node().Parent(), Live(parent)->GetTransformContainChild());
  }
  // Not spawned, and its record is in the room as it was read.
  void ExpectKeptButNotSpawned(const std::string& guid, const ObjectData& record) {
    SCOPED_TRACE(guid);
    EXPECT_EQ(Live(guid), nullptr);
    const ObjectData* stored = Store().dictObjectData.Find(guid);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, record);
  }

  std::string storedText;

 protected:
  ObjectBase* Indexed(const std::string& guid) const {
    const auto it = live_.find(guid);
    ObjectBase* object = it == live_.end() || !it->second.IsValid() ? nullptr : it->second.Get();
    return object != nullptr && object->GuidObject() == guid ? object : nullptr;
  }

  void ExpectSaneRoom();
  void ExpectHouse(const House& house);
  void ExpectKeptAside(Kept kept, const std::string& keyBefore, unsigned keyModeBefore,
                       const std::vector<std::pair<std::string, engine::KvCell>>& rowsBefore);
  void ExpectItGoesOnSaving(Opens opens, Kept kept);

 private:
  std::unordered_map<std::string, engine::Handle<ObjectBase>> live_;
};

// Every live object stands somewhere in the room, has a GUID of its own, agrees with its record,
// and hangs in the container of the parent its record names.
void HostileInputTest::ExpectSaneRoom() {
  GameManager& store = Store();
  std::unordered_map<std::string, ObjectBase*> live;
  for (ObjectBase* object : ActiveScene().FindComponents<ObjectBase>(/*includeInactive=*/true)) {
    if (object->IsMarkedForDestroy()) continue;
    const std::string& guid = object->GuidObject();
    const glm::vec3 at = object->node().Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::fabs(at.x) < kRoomReach &&
                std::fabs(at.y) < kRoomReach)
        << guid << " stands at " << at.x << ", " << at.y;
    EXPECT_TRUE(live.emplace(guid, object).second) << "two live objects are " << guid;
    // A static object keeps its authored place whatever its record says.
    const ObjectData* stored = store.dictObjectData.Find(guid);
    if (stored != nullptr && !object->isStaticObject) {
      EXPECT_EQ(*stored, object->objectData) << guid;
    }
  }
  for (const auto& [guid, object] : live) {
    const std::int32_t role = object->objectData.indexHandCharacter;
    if (role == ObjectData::kRoleFirstHand || role == ObjectData::kRoleSecondHand || role == ObjectData::kRoleHead) {
      continue;  // holders are part of their character
    }
    const std::string& parent = object->objectData.guidParent;
    ObjectBase* cached = object->parentCache.Get();
    if (parent.empty()) {
      EXPECT_EQ(cached, nullptr) << guid;
      continue;
    }
    ASSERT_NE(cached, nullptr) << guid << " names " << parent << " but hangs nowhere";
    EXPECT_EQ(cached->GuidObject(), parent) << guid;
    ASSERT_NE(cached->GetTransformContainChild(), nullptr) << guid;
    EXPECT_TRUE(object->node().IsChildOf(cached->GetTransformContainChild())) << guid;
  }
}

void HostileInputTest::ExpectHouse(const House& house) {
  ObjectBase* cup = Live(house.cup.guidObject);
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->node().Position(), glm::vec3(house.cup.localPosX, house.cup.localPosY, 0.0f));
  ExpectIn(house.brush.guidObject, house.cup.guidObject);
  if (ObjectBase* brush = Live(house.brush.guidObject)) {
    EXPECT_EQ(brush->node().LocalPosition(), glm::vec3(house.brush.localPosX, house.brush.localPosY, 0.0f));
  }
  ObjectBase* bread = Live(house.bread.guidObject);
  ASSERT_NE(bread, nullptr);
  EXPECT_EQ(bread->node().Position(), glm::vec3(house.bread.localPosX, house.bread.localPosY, 0.0f));
}

void HostileInputTest::ExpectKeptAside(Kept kept, const std::string& keyBefore, unsigned keyModeBefore,
                                       const std::vector<std::pair<std::string, engine::KvCell>>& rowsBefore) {
  switch (kept) {
    case Kept::StoredText:
      EXPECT_TRUE(Committed(kRoom) == storedText) << "opening a room is not a change";
      break;
    case Kept::Quarantine: {
      const auto copies = Quarantined(data.Path());
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(copies[0].key, kRoom);
      // The row itself stays too, for the right key to open again.
      EXPECT_TRUE(RawRows(data.Path()) == rowsBefore);
      break;
    }
    case Kept::Files:
      EXPECT_EQ(FileBytes(KeyFile()), keyBefore);
      EXPECT_EQ(ModeOf(KeyFile()), keyModeBefore);
      EXPECT_TRUE(RawRows(data.Path()) == rowsBefore);
      break;
    case Kept::Nothing:
      break;
  }
}

// The player switches the lamp on: the room is written with it, and with everything that lives.
void HostileInputTest::ExpectItGoesOnSaving(Opens opens, Kept kept) {
  ObjectBase* lamp = Live(kLamp);
  ASSERT_NE(lamp, nullptr);
  lamp->SetIsOn(true);
  Advance(3);
  // What was written holds the records as they are now, word for word.
  const RecordDictionary& room = Store().dictObjectData;
  const std::optional<std::string> saved = Secure().GetString(kRoom);
  ASSERT_TRUE(saved.has_value());
  const auto expectWritten = [&](const std::string& guid) {
    const ObjectData* record = room.Find(guid);
    ASSERT_NE(record, nullptr) << guid;
    EXPECT_NE(saved->find(Member(guid, record->ToJson())), std::string::npos) << guid;
  };
  expectWritten(kLamp);
  EXPECT_TRUE(room.Find(kLamp)->isOn);
  if (opens != Opens::Empty) {
    const House house = opens == Opens::Seed ? SeedHouse() : StoredHouse();
    for (const ObjectData* r : {&house.cup, &house.brush, &house.bread}) expectWritten(r->guidObject);
    EXPECT_EQ(room.Find(house.brush.guidObject)->guidParent, house.cup.guidObject);
  }
  if (kept == Kept::Files) return;  // nothing reaches the file this run
  EXPECT_TRUE(Committed(kRoom) == saved);
  if (kept == Kept::Quarantine) {
    EXPECT_EQ(Quarantined(data.Path()).size(), 1u) << "the copy outlives the write";
  }
}

TEST_P(HostileInputTest, OpensAPlayableRoomAndKeepsTheBadDataAside) {
  const Row& row = GetParam();
  for (int i = 1; i <= 4; ++i)
    assets.Write(engine::Concat("Data/GameRoom", i, ".json"), SeedHouse().Records().ToJson());
  Plain().SetInt("FirstLoad", 1);
  ASSERT_TRUE(Plain().Save().ok());
  // A house seeded before: the other rooms are stored too.
  for (int i = 2; i <= 4; ++i) Secure().SetString(engine::Concat("GameRoom", i), SeedHouse().Records().ToJson());
  StoreText(StoredHouse().Records().ToJson());
  int loadDone = 0;
  int notified = 0;
  engine::LogCapture log;
  row.write(*this);
  // Connected after the row, which may have started the game again.
  WorldLinks::Of(Eng()).loadDone = [&] { ++loadDone; };
  auto connection = WorldLinks::Of(Eng()).objectLoaded.Connect([&] { ++notified; });
  const std::string keyBefore = FileBytes(KeyFile());
  const unsigned keyModeBefore = ModeOf(KeyFile());
  const auto rowsBefore = RawRows(data.Path());
  GameManager& store = OpenRoom(kRoom, WithSdk(kLampNode));
  UntilLoaded();

  if (row.opens == Opens::Empty) {
    EXPECT_EQ(loadDone, 1) << "the loading overlay closes";
  } else {
    EXPECT_EQ(notified, 1);
  }
  std::string problem = row.problem;
  if (const auto at = problem.find("{data}"); at != std::string::npos) problem.replace(at, 6, data.Path().string());
  int naming = 0;
  std::string lines;
  for (const std::string& line : log.Lines()) {
    if (line.find(problem) != std::string::npos) ++naming;
    if (line.rfind("WORLD:", 0) == 0 || line.rfind("SAVE:", 0) == 0) lines += "\n  " + line;
  }
  EXPECT_EQ(naming, 1) << "lines naming '" << problem << "':" << lines;

  ExpectSaneRoom();
  if (row.opens == Opens::StoredRoom) ExpectHouse(StoredHouse());
  if (row.opens == Opens::Seed) ExpectHouse(SeedHouse());
  if (row.opens == Opens::Empty) {
    EXPECT_EQ(store.dictObjectData.Size(), 1u) << "only the lamp of the scene";
  }
  ASSERT_NE(Live(kLamp), nullptr);

  Advance(3);
  ExpectKeptAside(row.kept, keyBefore, keyModeBefore, rowsBefore);
  if (row.check) row.check(*this);
  ExpectItGoesOnSaving(row.opens, row.kept);
}

// A room of 100,000 records: about a thousand neighbours with their holders, every fifth with a
// brush in hand, and cups and toothbrushes on the floor, about two hundred toothbrushes in cups.
// (Nesting stays rare here: the engine walks the scene's list of free objects for each object it
// takes off it, which leaves a room of many thousand nested objects to the room benchmark.)
std::string HugeRoom() {
  RecordDictionary room = StoredHouse().Records();
  int serial = 0;
  const auto guid = [&serial] { return engine::Concat("dddddddd-0000-4000-8000-", 100'000'000'000 + serial++); };
  std::string cup = kCup;
  for (int i = 0; room.Size() < 100'003; ++i) {
    const float x = 35.0f + static_cast<float>(i % 300) * 0.01f;
    if (i % 96 == 0) {
      const ObjectData c = Neighbour(x, -4.0f, guid());
      room.Set(c.guidObject, c);
      for (const std::int32_t role : {0, 1, 3}) {
        const ObjectData holder = Named(Holder(c.guidObject, role), guid());
        room.Set(holder.guidObject, holder);
        if (role == 0 && i % 5 == 0) {
          const ObjectData held = Record(ID::Toothbrush, 0.0f, 0.1f, holder.guidObject, guid());
          room.Set(held.guidObject, held);
        }
      }
    } else if (i % 5 == 0) {
      const ObjectData r = Record(ID::BrushCup, x, -4.0f, "", guid());
      cup = r.guidObject;
      room.Set(r.guidObject, r);
    } else {
      const ObjectData r = i % 500 == 1 ? Record(ID::Toothbrush, 0.0f, 0.1f, cup, guid())
                                        : Record(ID::Toothbrush, x, -3.75f, "", guid());
      room.Set(r.guidObject, r);
    }
  }
  return room.ToJson();
}

const Row kRows[] = {
    // --- the room's stored value ---
    {"RoomTextThatIsNotJson", [](HostileInputTest& t) { t.StoreText("the toothbrush is in the cup"); },
     "WORLD: GameRoom1: invalid JSON at line 1, column 2: Invalid value.; the room opens from its seed and its "
     "stored text is kept until the room changes",
     Opens::Seed, Kept::StoredText, nullptr},
    {"RoomTextNestedAMillionDeep", [](HostileInputTest& t) { t.StoreText(std::string(1'000'000, '[')); },
     "Nested deeper than 128 levels.; the room opens from its seed and its stored text is kept until the room changes",
     Opens::Seed, Kept::StoredText, nullptr},
    {"RoomTextCutOffInsideARecord",
     [](HostileInputTest& t) {
       const std::string whole = StoredHouse().Records().ToJson();
       t.StoreText(whole.substr(0, whole.size() / 2));
     },
     "; the room opens from its seed and its stored text is kept until the room changes", Opens::Seed, Kept::StoredText,
     nullptr},
    {"RoomTextThatIsAnArray", [](HostileInputTest& t) { t.StoreText(R"([{"objectID": 4}])"); },
     "WORLD: GameRoom1: a room is a JSON object, not array; the room opens from its seed", Opens::Seed,
     Kept::StoredText, nullptr},
    {"ANumberNoDoubleHolds",
     [](HostileInputTest& t) {
       t.StoreWith(Member(kBadA, Damaged(Record(ID::Toothbrush, 1, 1, "", kBadA), {{"localPosX", "1e400"}})));
     },
     "Number too big to be stored in double.; the room opens from its seed", Opens::Seed, Kept::StoredText, nullptr},
    {"ASealedRoomValueThatDoesNotOpen",
     [](HostileInputTest& t) {
       auto kv = engine::SqliteKv::Open(t.data.Path(), "secure.db", {.withQuarantine = true});
       ASSERT_TRUE(kv.ok());
       for (auto& [key, value] : RawRows(t.data.Path())) {
         if (key != kRoom) continue;
         std::string blob = std::get<std::string>(value);
         blob[blob.size() / 2] = static_cast<char>(blob[blob.size() / 2] ^ 0x20);
         engine::KvBatch batch;
         batch.writes.push_back({kRoom, false, 1, engine::KvCellView{std::string_view(blob)}});
         ASSERT_TRUE((*kv)->Apply(batch).ok());
       }
       t.StartEngine();  // the stores open the damaged file
     },
     "SAVE: value of 'GameRoom1' in secure.db failed to decrypt", Opens::Seed, Kept::Quarantine, nullptr},
    {"ValuesThatAreNotRecords",
     [](HostileInputTest& t) { t.StoreWith(Member(kBadA, "5") + "," + Member(kBadB, R"("a toothbrush")")); },
     "WORLD: GameRoom1: skipped " + kBadA + ", which is number, not a record", Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       EXPECT_FALSE(t.Store().dictObjectData.Contains(kBadA));
       EXPECT_FALSE(t.Store().dictObjectData.Contains(kBadB));
     }},

    // --- records ---
    {"ARecordWithMembersOfTheWrongTypes",
     [](HostileInputTest& t) {
       t.StoreWith(Member(kBadA, Damaged(Record(ID::Toothbrush, 36.5f, -4.0f, "", kBadA), {{"guidParent", "7"},
                                                                                           {"localPosX", R"("36.5")"},
                                                                                           {"isOn", R"("yes")"},
                                                                                           {"indexSprite", "1.5"},
                                                                                           {"skinName", "[]"}})));
     },
     "WORLD: GameRoom1: record " + kBadA +
         ": guidParent, localPosX, isOn, indexSprite, skinName cannot be read and "
         "take their defaults (a position: no place)",
     Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       // A place it cannot read is no place: the toothbrush lies on the floor, switched off.
       t.ExpectOnTheFloor(kBadA);
       if (::testing::Test::HasFatalFailure()) return;
       EXPECT_FALSE(t.Live(kBadA)->IsOn());
       EXPECT_EQ(t.Live(kBadA)->indexSprite, 0);
     }},
    {"NumbersBeyondTheirTypes",
     [](HostileInputTest& t) {
       t.StoreWith(
           Member(kBadA,
                  Damaged(Record(ID::Toothbrush, 36.5f, -4.0f, "", kBadA),
                          {{"localPosY", "-1e39"}, {"indexPosFixed", "-1e20"}, {"indexSprite", "99999999999"}})) +
           "," + Member(kBadB, Damaged(Record(ID::Toothbrush, 36.5f, -4.0f, "", kBadB), {{"objectID", "4294967297"}})));
     },
     "WORLD: GameRoom1: record " + kBadA + ": localPosY, indexPosFixed, indexSprite cannot be read", Opens::StoredRoom,
     Kept::StoredText,
     [](HostileInputTest& t) {
       t.ExpectOnTheFloor(kBadA);
       // A kind beyond 32 bits reads as None, which nothing is spawned from.
       EXPECT_EQ(t.Live(kBadB), nullptr);
       ASSERT_NE(t.Store().dictObjectData.Find(kBadB), nullptr);
       EXPECT_EQ(t.Store().dictObjectData.Find(kBadB)->objectID, ID::None);
     }},
    {"PlacesFarBeyondAnyRoom",
     [](HostileInputTest& t) {
       ObjectData far = Record(ID::Toothbrush, 3.0e38f, -1.0e30f, "", kBadA);
       ObjectData farInside = Record(ID::Toothbrush, 1.0e7f, 0.0f, kCup, kBadB);
       t.StoreWith(Member(kBadA, far.ToJson()) + "," + Member(kBadB, farInside.ToJson()));
     },
     "WORLD: " + kBadA + " lay at (3e+38, -1e+30), which is no place in a room; it lands on the floor",
     Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       t.ExpectOnTheFloor(kBadA);
       t.ExpectOnTheFloor(kBadB);
     }},
    {"PlacesTheirParentsCannotHold",
     [](HostileInputTest& t) {
       // A record that took one parent's coordinates with another parent: inside the cup but far off
       // it and below the floor, or at the top of the room below its floor.
       ObjectData below = Record(ID::Toothbrush, 20.0f, -7.9f, "", kBadA);
       ObjectData offTheCup = Record(ID::Toothbrush, 23.4f, -7.92f, kCup, kBadB);
       t.StoreWith(Member(kBadA, below.ToJson()) + "," + Member(kBadB, offTheCup.ToJson()));
     },
     "WORLD: " + kBadB + " lay at (23.4, -7.92) in " + kCup + ", which is no place there; it lands on the floor",
     Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       t.ExpectOnTheFloor(kBadA);
       t.ExpectOnTheFloor(kBadB);
     }},
    {"PlacesThatAreNotNumbers",
     [](HostileInputTest& t) {
       // The writer puts null where a place was NaN or infinite.
       t.StoreWith(
           Member(kBadA,
                  Damaged(Record(ID::Toothbrush, 1, 1, "", kBadA), {{"localPosX", "null"}, {"localPosY", "null"}})) +
           "," +
           Member(kBadB, Damaged(Record(ID::Toothbrush, 0, 0.1f, kCup, kBadB), {{"localPosY", R"("-Infinity")"}})));
     },
     "WORLD: GameRoom1: record " + kBadA + ": localPosX, localPosY cannot be read", Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       t.ExpectOnTheFloor(kBadA);
       t.ExpectOnTheFloor(kBadB);
     }},
    {"AKindOutsideTheCatalogue",
     [](HostileInputTest& t) {
       t.StoreWith(Member(kBadA, Record(static_cast<ID>(300), 36.5f, -4.0f, "", kBadA).ToJson()) + "," +
                   Member(kBadB, Record(ID::Toothbrush, 0.0f, 0.1f, kBadA, kBadB).ToJson()));
     },
     "WORLD: kind 300 of " + kBadA + " is not in the catalogue; its record is kept", Opens::StoredRoom,
     Kept::StoredText,
     [](HostileInputTest& t) {
       t.ExpectKeptButNotSpawned(kBadA, Record(static_cast<ID>(300), 36.5f, -4.0f, "", kBadA));
       t.ExpectOnTheFloor(kBadB);  // what it held
     }},
    {"ARecordListedTwice",
     [](HostileInputTest& t) {
       t.StoreWith(Member(kBadA, Record(ID::Toothbrush, 36.25f, -4.0f, "", kBadA).ToJson()) + "," +
                   Member(kBadA, Record(ID::Bread, 36.75f, -4.0f, "", kBadA).ToJson()));
     },
     "WORLD: GameRoom1: record " + kBadA + " is there twice; the later one is kept", Opens::StoredRoom,
     Kept::StoredText,
     [](HostileInputTest& t) {
       ASSERT_NE(t.Live(kBadA), nullptr);
       EXPECT_EQ(t.Live(kBadA)->objectID, ID::Bread);
       EXPECT_EQ(t.Live(kBadA)->node().Position(), glm::vec3(36.75f, -4.0f, 0.0f));
     }},

    // --- GUIDs ---
    {"KeysThatAreNotGuids",
     [](HostileInputTest& t) {
       t.StoreWith(Member("cup-1", Record(ID::BrushCup, 36.5f, -4.0f, "", "cup-1").ToJson()) + "," +
                   Member(kBadB, Record(ID::Toothbrush, 0.0f, 0.1f, "cup-1", kBadB).ToJson()));
     },
     "WORLD: GameRoom1: key 'cup-1' is not a GUID; the record keeps it", Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       // Links by the key still hold.
       ASSERT_NE(t.Live("cup-1"), nullptr);
       EXPECT_EQ(t.Live("cup-1")->node().Position(), glm::vec3(36.5f, -4.0f, 0.0f));
       t.ExpectIn(kBadB, "cup-1");
     }},
    {"AKeyThatBreaksTheLogLine",
     [](HostileInputTest& t) {
       t.StoreWith(Member(R"(cup\n2)", Record(ID::BrushCup, 36.5f, -4.0f, "", "cup\n2").ToJson()));
     },
     R"(WORLD: GameRoom1: key 'cup\x0a2' is not a GUID; the record keeps it)", Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) { EXPECT_NE(t.Live("cup\n2"), nullptr); }},
    {"ACharacterUnderAnEmptyKey",
     [](HostileInputTest& t) { t.StoreWith(Member("", Neighbour(36.5f, -4.0f, "").ToJson())); },
     "WORLD: GameRoom1: a record under an empty key is kept but not spawned", Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       // Free objects have an empty parent GUID: they must not become its holders.
       t.ExpectKeptButNotSpawned("", Neighbour(36.5f, -4.0f, ""));
       EXPECT_TRUE(t.Eng().ActiveScene()->FindComponents<CharacterObject>(true).empty());
     }},
    {"AnObjectRecordedStraightInsideACharacter",
     [](HostileInputTest& t) {
       // Before the holders in the room's order, where the character would take it for one.
       const ObjectData first = Holder(kBadA, 0);
       t.StoreWith(Member(kBadA, Neighbour(36.5f, -4.0f, kBadA).ToJson()) + "," +
                   Member(kBadB, Record(ID::Toothbrush, 0.0f, 0.1f, kBadA, kBadB).ToJson()) + "," +
                   Member(first.guidObject, first.ToJson()) + "," +
                   Member(kBadC, Named(Holder(kBadA, 1), kBadC).ToJson()));
     },
     "WORLD: 'Character' has no container for 'Toothbrush'", Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       ASSERT_NE(dynamic_cast<CharacterObject*>(t.Live(kBadA)), nullptr);
       const ObjectBase* second = t.Live(kBadC);
       ASSERT_NE(second, nullptr);
       EXPECT_EQ(second->node().Name(), "HolderR");
       t.ExpectOnTheFloor(kBadB);
     }},
    {"AParentThatIsNotAGuid",
     [](HostileInputTest& t) {
       t.StoreWith(Member(kBadA, Record(ID::Toothbrush, 0.0f, 0.1f, "under the bed", kBadA).ToJson()));
     },
     "WORLD: " + kBadA + "'s parent 'under the bed' is not there; it lands on the floor", Opens::StoredRoom,
     Kept::StoredText, [](HostileInputTest& t) { t.ExpectOnTheFloor(kBadA); }},

    // --- parents ---
    {"ARecordThatIsItsOwnParent",
     [](HostileInputTest& t) { t.StoreWith(Member(kBadA, Record(ID::BrushCup, 0.5f, 0.5f, kBadA, kBadA).ToJson())); },
     "WORLD: " + kBadA + " names itself as its parent; it lands on the floor", Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) { t.ExpectOnTheFloor(kBadA); }},
    {"TwoRecordsInsideEachOther",
     [](HostileInputTest& t) {
       t.StoreWith(Member(kBadA, Record(ID::BrushCup, 0.5f, 0.5f, kBadB, kBadA).ToJson()) + "," +
                   Member(kBadB, Record(ID::BrushCup, 0.25f, 0.25f, kBadA, kBadB).ToJson()));
     },
     "WORLD: " + kBadB + " cannot go into " + kBadA + ", which is inside it; it lands on the floor", Opens::StoredRoom,
     Kept::StoredText,
     [](HostileInputTest& t) {
       t.ExpectOnTheFloor(kBadB);
       t.ExpectIn(kBadA, kBadB);
     }},
    {"ThreeRecordsInACircle",
     [](HostileInputTest& t) {
       t.StoreWith(Member(kBadA, Record(ID::BrushCup, 0.5f, 0.5f, kBadC, kBadA).ToJson()) + "," +
                   Member(kBadB, Record(ID::BrushCup, 0.25f, 0.25f, kBadA, kBadB).ToJson()) + "," +
                   Member(kBadC, Record(ID::BrushCup, 0.75f, 0.75f, kBadB, kBadC).ToJson()));
     },
     "WORLD: " + kBadC + " cannot go into " + kBadB + ", which is inside it; it lands on the floor", Opens::StoredRoom,
     Kept::StoredText,
     [](HostileInputTest& t) {
       t.ExpectOnTheFloor(kBadC);
       t.ExpectIn(kBadA, kBadC);
       t.ExpectIn(kBadB, kBadA);
     }},

    // --- size ---
    // Nothing is wrong but the size: the count is said once, as the room is read.
    {"HundredThousandRecords",
     [](HostileInputTest& t) {
       // Every frame visits every object: long frames keep the run short.
       t.fixedDelta = 1.0f;
       t.StartEngine();
       t.StoreText(HugeRoom());
     },
     "Dictionary Loaded:100003", Opens::StoredRoom, Kept::StoredText,
     [](HostileInputTest& t) {
       EXPECT_EQ(t.Eng().ActiveScene()->FindComponents<ObjectBase>(true).size(), 100'004u)
           << "every record (the holders inside their characters) and the lamp";
     }},

    // --- the camera ---
    {"ACameraPlaceNoFloatHolds",
     [](HostileInputTest& t) {
       t.Secure().SetString("CameraGameRoom1", R"({"localPosX":1e39,"localPosY":2})");
       ASSERT_TRUE(t.Secure().Save().ok());
     },
     "WORLD: CameraGameRoom1 cannot be read; the camera stays where the room puts it", Opens::StoredRoom,
     Kept::StoredText,
     [](HostileInputTest& t) { EXPECT_EQ(t.Store().RoomCamera()->node().Position(), glm::vec3(0.0f, 0.0f, -20.0f)); }},

    // --- the key file ---
    {"AKeyFileOpenToOthers",
     [](HostileInputTest& t) {
       // The fixture's key as a file, as a device holds it, readable by everyone.
       t.data.Write("secure.key", std::string(32, '\xaa'));
       ASSERT_EQ(chmod(t.KeyFile().c_str(), 0644), 0);
       t.ReopenWithKeyFile();
     },
     "SAVE: key file '{data}/secure.key' was open to other users (mode 0644); tightened to 0600", Opens::StoredRoom,
     Kept::StoredText,
     [](HostileInputTest& t) {
       EXPECT_EQ(ModeOf(t.KeyFile()), 0600u);
       EXPECT_EQ(FileBytes(t.KeyFile()), std::string(32, '\xaa'));
     }},
    {"AKeyFileOfTheWrongLength",
     [](HostileInputTest& t) {
       t.data.Write("secure.key", std::string(31, '\xaa'));
       ASSERT_EQ(chmod(t.KeyFile().c_str(), 0600), 0);
       RecordDictionary pack;
       const ObjectData lantern = Record(ID::Lantern1, 36.0f, -4.0f);
       pack.Set(lantern.guidObject, lantern);
       t.assets.Write("Data/PackFree.json", pack.ToJson());
       t.ReopenWithKeyFile();
     },
     "SAVE: key file '{data}/secure.key' holds 31 bytes instead of 32", Opens::Seed, Kept::Files,
     [](HostileInputTest& t) {
       EXPECT_EQ(t.Plain().GetInt("FirstLoad"), 1);
       EXPECT_FALSE(t.Secure().Save().ok()) << "nothing can be stored without the key";
       // A pack taken now would be marked as taken and lost with the run.
       EXPECT_FALSE(SDKManager::OpenIn(t.Eng())->GetLunarPackFree());
       EXPECT_FALSE(t.Plain().HasKey("PackFree"));
     }},
    {"AMissingKeyFileWithSealedValues", [](HostileInputTest& t) { t.ReopenWithKeyFile(); },
     "SAVE: key file '{data}/secure.key' is missing but secure.db holds sealed values", Opens::Seed, Kept::Files,
     [](HostileInputTest& t) { EXPECT_FALSE(fs::exists(t.KeyFile())) << "no new key is made"; }},

    // --- seeds ---
    {"ASeedMissingOnTheFirstRun",
     [](HostileInputTest& t) {
       t.NoFirstRun();
       fs::remove(t.assets.Path() / "Data/GameRoom1.json");
     },
     "WORLD: no seed Data/GameRoom1; it is stored on a later start", Opens::Empty, Kept::Nothing,
     [](HostileInputTest& t) {
       EXPECT_FALSE(t.Plain().HasKey("FirstLoad")) << "seeding is finished on a later start";
       EXPECT_TRUE(t.Committed("GameRoom2").has_value());
     }},
    {"ASeedThatIsNotJsonOnTheFirstRun",
     [](HostileInputTest& t) {
       t.NoFirstRun();
       t.assets.Write("Data/GameRoom1.json", "{\"half a room\": ");
     },
     "WORLD: seed Data/GameRoom1 cannot be read", Opens::Empty, Kept::Nothing,
     [](HostileInputTest& t) {
       EXPECT_FALSE(t.Plain().HasKey("FirstLoad"));
       EXPECT_TRUE(t.Committed("GameRoom2").has_value());
     }},
    {"AnUnreadableRoomWithoutItsSeed",
     [](HostileInputTest& t) {
       t.StoreText("the toothbrush is in the cup");
       fs::remove(t.assets.Path() / "Data/GameRoom1.json");
     },
     "WORLD: no seed Data/GameRoom1 either; the room opens empty", Opens::Empty, Kept::StoredText, nullptr},
};

// Objects made during play take their place from the caller, which may have computed nonsense.
class NewObjectTest : public worldtest::WorldFixture {};

TEST_F(NewObjectTest, ANewObjectAskedForAtNoPlaceLandsOnTheFloor) {
  StoreRoom(kRoom, StoredHouse().Records());
  GameManager& store = OpenRoom(kRoom);
  UntilLoaded();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    glm::vec3 at;
    bool inTheCup;
  } cases[] = {
      {"not a number", {nan, -4.0f, 0.0f}, false},
      {"infinite", {36.0f, -inf, 0.0f}, false},
      {"far beyond its container", {1.0e9f, 0.1f, 0.0f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    const std::size_t before = store.dictObjectData.Size();
    store.CreateNewObject(ID::Toothbrush, c.inTheCup ? Live(kCup) : nullptr, c.at, false, "", 0);
    Frames(2);
    ASSERT_EQ(store.dictObjectData.Size(), before + 1);
    const ObjectData made = store.dictObjectData.Entries().back().record;
    ObjectBase* object = Live(made.guidObject);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->node().Parent(), nullptr);
    EXPECT_EQ(made.guidParent, "");
    const glm::vec3 at = object->node().Position();
    EXPECT_TRUE(at.x >= 35 && at.x <= 38 && at.y >= -4.5f && at.y <= -3.5f) << at.x << ", " << at.y;
    EXPECT_EQ(glm::vec2(made.localPosX, made.localPosY), glm::vec2(at));
    EXPECT_TRUE(log.Contains("which is no place in a room; it lands on the floor"));
  }
}

INSTANTIATE_TEST_SUITE_P(BadStoresAndFiles, HostileInputTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

}  // namespace
