/*
 * Pins down the saved form of a room: ObjectData is the record of one object, RecordDictionary
 * keeps records by GUID in the order they were added, and ObjectID gives the numeric kinds their
 * names. The tests send records to JSON and back and compare both text and values. Reading is
 * lenient inside a room and strict about the text as a whole: a bad member falls back to its
 * default, an entry that is not a record is skipped, and text that is not a complete JSON object
 * is an error.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/world/ObjectData.h"
#include "game/world/ObjectID.h"
#include "game/world/RecordDictionary.h"

namespace {

using ID = ObjectID::ID;

// Used as a pair: brush records name the cup as their parent.
const std::string kCup = "0b6f7d2a-3c4e-4f5a-8b9c-0d1e2f3a4b5c";
const std::string kBrush = "f1e2d3c4-b5a6-4978-8695-a4b3c2d1e0f9";

TEST(ObjectData, WritesFifteenMembersInOrder) {
  // The constructor takes its arguments in the order in which the members are written. After the
  // position come isOn, fixedWithInteractOther, indexPosFixed, indexSprite, indexProgress,
  // characterID and indexHandCharacter.
  const ObjectData brush(ID::Toothbrush, false, kBrush, kCup, 1.5f, -0.1f, true, false, -1, 2, 3, -1, -1, "Hat_01", "");
  // The whole text is compared, so a renamed, moved or missing member fails. Floats are written in
  // short form: -0.1f appears as -0.1, not with the extra digits it would show after widening to
  // double.
  EXPECT_EQ(brush.ToJson(),
            R"({"objectID":1,"isStaticObject":false,"guidObject":"f1e2d3c4-b5a6-4978-8695-a4b3c2d1e0f9",)"
            R"("guidParent":"0b6f7d2a-3c4e-4f5a-8b9c-0d1e2f3a4b5c","localPosX":1.5,"localPosY":-0.1,"isOn":true,)"
            R"("fixedWithInteractOther":false,"indexPosFixed":-1,"indexSprite":2,"indexProgress":3,"characterID":-1,)"
            R"("indexHandCharacter":-1,"skinName":"Hat_01","currentAnim":""})");
}

TEST(RecordDictionary, WritesARoomAsOneObjectWithoutIndentation) {
  RecordDictionary room;
  EXPECT_EQ(room.ToJson(), "{}");

  room.Set(kCup, ObjectData(ID::BrushCup, false, kCup, "", 35.25f, -4.0f, false, false, -1, 0, 0, -1, -1, "", ""));
  room.Set(kBrush, ObjectData(ID::Toothbrush, false, kBrush, kCup, 0.0f, 0.3f, false, true, 2, 0, 0, -1, -1, "", ""));
  // Each record stands under its GUID and repeats it as guidObject. Whole floats are written
  // without a fraction, so -4.0f becomes -4 and 0.0f becomes 0.
  EXPECT_EQ(room.ToJson(),
            R"({"0b6f7d2a-3c4e-4f5a-8b9c-0d1e2f3a4b5c":{"objectID":4,"isStaticObject":false,)"
            R"("guidObject":"0b6f7d2a-3c4e-4f5a-8b9c-0d1e2f3a4b5c","guidParent":"","localPosX":35.25,"localPosY":-4,)"
            R"("isOn":false,"fixedWithInteractOther":false,"indexPosFixed":-1,"indexSprite":0,"indexProgress":0,)"
            R"("characterID":-1,"indexHandCharacter":-1,"skinName":"","currentAnim":""},)"
            R"("f1e2d3c4-b5a6-4978-8695-a4b3c2d1e0f9":{"objectID":1,"isStaticObject":false,)"
            R"("guidObject":"f1e2d3c4-b5a6-4978-8695-a4b3c2d1e0f9","guidParent":"0b6f7d2a-3c4e-4f5a-8b9c-0d1e2f3a4b5c",)"
            R"("localPosX":0,"localPosY":0.3,"isOn":false,"fixedWithInteractOther":true,"indexPosFixed":2,)"
            R"("indexSprite":0,"indexProgress":0,"characterID":-1,"indexHandCharacter":-1,"skinName":"",)"
            R"("currentAnim":""}})");
}

TEST(ObjectData, ReadsBackWhatItWrote) {
  // The smallest and largest positive floats show whether the text keeps enough digits and whether
  // tiny values survive without turning into zero.
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float huge = std::numeric_limits<float>::max();
  // Besides ordinary records, the table holds integers at both ends of the 32-bit range and a kind
  // outside the catalogue, 9999, which must keep its number. The escaped string mixes quotes, a
  // backslash, control characters and UTF-8 of several bytes.
  const struct {
    const char* name;
    ObjectData record;
  } cases[] = {
      {"defaults", ObjectData{}},
      {"character", ObjectData(ID::Player_Obj, false, kCup, "", 36.8f, -3.9f, false, false, -1, 0, 0, 7, 2, "", "sit")},
      {"static, on, fixed", ObjectData(ID::Bathub_Lie_Obj, true, kCup, "", 0.1f, 0.2f, true, true, 3, 4, 5, -1, -1, "", "")},
      {"extreme numbers", ObjectData(ID::ClassStudentSit, false, kCup, kBrush, huge, -tiny, false, false,
                                     std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                     -7, 120, 3, "", "")},
      {"a kind this build does not know", ObjectData(static_cast<ID>(9999), false, kCup, "", 1, 2, false, false, -1, 0,
                                                     0, -1, -1, "", "")},
      {"strings that need escaping", ObjectData(ID::Shirt, false, kCup, "", 0, 0, false, false, -1, 0, 0, -1, -1,
                                                "Shirt \"Red\"\\\n\t\xC3\xA9\xF0\x9F\x8E\x81", "idle/\"x\"")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = c.record.ToJson();
    auto back = ObjectData::FromJson(json);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, c.record);
    // Writing the record again must give the same text, so repeated loading and saving does not
    // make values drift.
    EXPECT_EQ(back->ToJson(), json);
  }
  // The kind is written as its number, never as its name.
  EXPECT_NE(ObjectData(ID::Toothbrush, false, "", "", 0, 0, false, false, -1, 0, 0, -1, -1, "", "").ToJson().find(R"("objectID":1,)"),
            std::string::npos);
}

TEST(RecordDictionary, ReadsBackARoomInItsOrder) {
  RecordDictionary room;
  // Deliberately not in GUID order: the order of the room is the order things were added.
  for (const char* guid : {"ffffffff-0000-4000-8000-000000000000", "00000000-0000-4000-8000-000000000000",
                           "88888888-0000-4000-8000-000000000000"}) {
    room.Set(guid, ObjectData(ID::Book, false, guid, "", 1, 2, false, false, -1, 1, 0, -1, -1, "", ""));
  }
  // The second argument is the name that log messages use for the room.
  auto back = RecordDictionary::FromJson(room.ToJson(), "room");
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(*back == room);
  // Sorted by GUID, the entry that begins with 00000000 would come first.
  EXPECT_EQ(back->Entries()[0].guid, "ffffffff-0000-4000-8000-000000000000");

  // An empty object is a valid room without records, unlike empty text, which is an error.
  auto empty = RecordDictionary::FromJson("{}", "room");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->Empty());
}

TEST(ObjectData, DamagedRecordsKeepWhatTheyHave) {
  const ObjectData defaults;
  // A record read from nothing is an ordinary object with no slot and no character.
  EXPECT_EQ(defaults.indexHandCharacter, -1);
  EXPECT_EQ(defaults.indexPosFixed, -1);
  EXPECT_EQ(defaults.characterID, -1);

  // Each bad member gets its default on its own, and good members beside it still count, such as
  // characterID 7. Nothing is converted: the string "1" is no kind, 1 is not true, and 1.5 is not
  // cut to 1. A position of 1e300 becomes 0 and not infinity, and 4294967296, which is 2 to the
  // power of 32, becomes 0 as well.
  const struct {
    const char* name;
    const char* json;
    ObjectData expected;
  } cases[] = {
      {"no members", "{}", defaults},
      {"null strings", R"({"guidObject":null,"guidParent":null,"skinName":null,"currentAnim":null,"objectID":6})",
       ObjectData(ID::Basket, false, "", "", 0, 0, false, false, -1, 0, 0, -1, -1, "", "")},
      {"members of other types",
       R"({"objectID":"1","isOn":1,"localPosX":"3","localPosY":true,"indexSprite":1.5,"indexHandCharacter":null,)"
       R"("skinName":4,"characterID":7})",
       ObjectData(ID::None, false, "", "", 0, 0, false, false, -1, 0, 0, 7, -1, "", "")},
      {"a number no float holds", R"({"localPosX":1e300,"localPosY":-2.5})",
       ObjectData(ID::None, false, "", "", 0, -2.5f, false, false, -1, 0, 0, -1, -1, "", "")},
      {"an integer beyond 32 bits", R"({"indexProgress":4294967296,"indexSprite":3})",
       ObjectData(ID::None, false, "", "", 0, 0, false, false, -1, 3, 0, -1, -1, "", "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = ObjectData::FromJson(c.json);
    // Damage of this sort is no error for the caller: the read succeeds and the defaults take the
    // place of what was lost.
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, c.expected);
  }
}

TEST(RecordDictionary, ReadsARoomRecordByRecord) {
  engine::LogCapture log;
  // Three entries with three outcomes: the number is skipped with a log message, the record
  // without guidObject receives its key, and the one with a different guidObject has it replaced
  // by its key. Two records remain.
  auto room = RecordDictionary::FromJson(
      R"({"aaaaaaaa-0000-4000-8000-000000000001": 5,
          "aaaaaaaa-0000-4000-8000-000000000002": {"objectID": 1},
          "aaaaaaaa-0000-4000-8000-000000000003": {"objectID": 4, "guidObject": "bbbbbbbb-0000-4000-8000-000000000009"}})",
      "GameRoom1");
  ASSERT_TRUE(room.ok());
  ASSERT_EQ(room->Size(), 2u);
  EXPECT_FALSE(room->Contains("aaaaaaaa-0000-4000-8000-000000000001"));
  EXPECT_TRUE(log.Contains("WORLD: GameRoom1: skipped aaaaaaaa-0000-4000-8000-000000000001, which is number, not a record"));
  // Everything links by the key, so a record takes its key as its GUID.
  EXPECT_EQ(room->Find("aaaaaaaa-0000-4000-8000-000000000002")->guidObject, "aaaaaaaa-0000-4000-8000-000000000002");
  EXPECT_EQ(room->Find("aaaaaaaa-0000-4000-8000-000000000003")->guidObject, "aaaaaaaa-0000-4000-8000-000000000003");

  // Here the text itself is unusable: empty, of another JSON type, or cut off before the last
  // brace. The result is an error and not an empty room, so a caller can tell the two apart.
  for (const char* text : {"", "[]", "\"room\"", "{\"a\": {}", "null"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(RecordDictionary::FromJson(text, "GameRoom1").ok());
  }
}

TEST(RecordDictionary, ReplacingKeepsThePlaceAndRemovingClosesTheGap) {
  RecordDictionary room;
  for (const char* guid : {"a", "b", "c", "d"}) room.Set(guid, ObjectData{});
  ObjectData changed;
  changed.indexSprite = 5;
  // Set returns true when it replaced a record and false when it added one. From a, b, c, d,
  // replacing b keeps its place, e joins at the end and a leaves, which gives b, c, d, e.
  EXPECT_TRUE(room.Set("b", changed));
  EXPECT_FALSE(room.Set("e", changed));
  EXPECT_TRUE(room.Remove("a"));
  EXPECT_FALSE(room.Remove("a"));
  std::vector<std::string> order;
  for (const auto& entry : room) order.push_back(entry.guid);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d", "e"}));
  // Removing the first entry moved the others up by one, so these lookups show that a GUID still
  // leads to its own record: b has the 5 and d still has 0.
  EXPECT_EQ(room.Find("b")->indexSprite, 5);
  EXPECT_EQ(room.Find("d")->indexSprite, 0);
  EXPECT_EQ(room.Find("a"), nullptr);
}

TEST(ObjectID, CatalogueNamesEveryKindBothWays) {
  const auto& all = ObjectID::All();
  ASSERT_EQ(all.size(), 260u);
  std::set<std::int32_t> values;
  std::set<std::string_view> names;
  for (const auto& entry : all) {
    const auto value = static_cast<std::int32_t>(entry.id);
    values.insert(value);
    names.insert(entry.name);
    // No kind may use a number from 300 to 399.
    EXPECT_FALSE(value >= 300 && value < 400) << entry.name;
    EXPECT_EQ(ObjectID::Name(entry.id), entry.name);
    EXPECT_EQ(ObjectID::FromName(entry.name), entry.id);
  }
  // A set drops duplicates, so full size means that no two kinds share a number or a name.
  EXPECT_EQ(values.size(), 260u);
  EXPECT_EQ(names.size(), 260u);

  // The loop above would still pass if a kind were renumbered, because it only compares the
  // catalogue with itself. Records store the number, so these fixed pairs catch a shift that would
  // turn saved objects into other kinds.
  const struct {
    const char* name;
    std::int32_t value;
  } spots[] = {{"None", 0},           {"Toothbrush", 1},         {"Radio", 11},           {"Bookshelves", 101},
               {"PictureFrame", 125}, {"Phonograph", 201},       {"CandleHolder", 221},   {"GasStove", 401},
               {"Spoon_Fork_Holder", 410}, {"Knife_Spoon_Parent_Holder", 435}, {"Ball", 507}, {"Player_Obj", 600},
               {"CarpetAudition", 613}, {"StudyTree", 700},      {"StudyStreamLight", 726}, {"BackDrop", 800},
               {"Picture", 832},      {"SalonLaptop", 900},      {"Casher_Sit_Chair", 922}, {"StadiumCup", 923},
               {"StadiumFootballField", 938}, {"StadiumGlass", 942}, {"ClassBoxPack", 1000}, {"ClassStudentSit", 1042}};
  for (const auto& s : spots) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(ObjectID::FromName(s.name), static_cast<ID>(s.value));
  }

  // Saved data may hold any number: outside the catalogue there is no name, only the number.
  for (std::int32_t unknown : {-1, 12, 100, 300, 943, 1043, std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(unknown);
    // 12, 943 and 1043 each come right after a named kind, and 300 lies in the unused range. Name
    // gives nothing for them, while NameOrNumber falls back to the digits, "12" for 12.
    EXPECT_FALSE(ObjectID::Name(static_cast<ID>(unknown)).has_value());
    EXPECT_EQ(ObjectID::NameOrNumber(static_cast<ID>(unknown)), std::to_string(unknown));
  }
  EXPECT_FALSE(ObjectID::FromName("toothbrush").has_value());  // names are exact
}

}  // namespace
