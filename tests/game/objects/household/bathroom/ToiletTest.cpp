// The toilet and its door, at the left of the small house: the toilet's touch box is its bowl, the
// door stands to its right with two touch shapes (closed: the whole door, open: its edge), a stand
// band that things can rest on, and the seat a character sits in above the bowl.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/bathroom/Toilet.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr const char* kToiletGuid = "0b1ec7a1-2222-4222-8222-0000000000f1";
constexpr const char* kToiletDoorGuid = "0b1ec7a1-2222-4222-8222-0000000000f2";
constexpr const char* kSeatGuid = "0b1ec7a1-2222-4222-8222-0000000000f3";
// The centre of the toilet's touch box, which spans x -7.4 to -6.6 and so stays clear of the
// door's, starting at -6.1.
constexpr glm::vec2 kToiletPress{-7.0f, -3.0f};
constexpr glm::vec2 kToiletDoorTap{-5.6f, -2.0f};

// Gives a run of fields without outer braces, to be set inside a component's "fields" object; the
// caller adds the comma before any further field. The kind and GUID are written twice, for the
// component and for its objectData, and must agree.
std::string StaticFields(const char* guid, int kind = 0) {
  const std::string id = std::to_string(kind);
  return R"("objectID": )" + id + R"(, "isStaticObject": true, "_guidString": ")" + guid +
         R"(", "objectData": {"objectID": )" + id + R"(, "isStaticObject": true, "guidObject": ")" + guid + R"("})";
}

// The door refers to two other objects: objToilet is the bowl that follows it, objBaseToilet the
// seat whose occupant keeps it from closing. Its wide box comes before its narrow one, in the
// order closed, then open. The door's Contain node lies 2.4 up, at the top edge of the boxes.
std::string ToiletNodes() {
  return R"({"name": "Toilet", "position": [-7, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 1.0], "offset": [0, 0.5]}},
      {"type": "Toilet", "fields": {)" +
         StaticFields(kToiletGuid) + R"(, "isHaveChildren": true, "capacityMax": 3,
        "trnContainChildren": "Toilet/Contain", "objCollision": "Toilet/Colliders", "audioOn": "audio/flush"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Toilet/FootL", "trnRight": "Toilet/FootR"}}],
    "children": [{"name": "Contain", "position": [0, 0.6]}, {"name": "Colliders"},
      {"name": "FootL", "position": [-0.35, 0]}, {"name": "FootR", "position": [0.35, 0]}]},
    {"name": "Seat", "position": [-7, -2.9], "components": [{"type": "SortingGroup"},
      {"type": "ObjectBase", "fields": {)" +
         StaticFields(kSeatGuid, 608) +
         R"(, "isHaveChildren": true, "capacityMax": 2, "trnContainChildren": "Seat/Contain"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Seat", "trnRight": "Seat"}}],
    "children": [{"name": "Contain"}]},
    {"name": "ToiletDoor", "position": [-5.6, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 2.4], "offset": [0, 1.2]}},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.6, 2.4], "offset": [0, 1.2]}},
      {"type": "ToiletDoor", "fields": {)" +
         StaticFields(kToiletDoorGuid) + R"(, "isHaveStateOnOff": true, "timeAnimation": 0.3,
        "audioOpen": "audio/open", "audioClose": "audio/close", "timeAudioClose": 0.3,
        "audioFlushTheToilet": "audio/flush", "objToilet": "Toilet", "objBaseToilet": "Seat",
        "isHaveChildren": true, "capacityMax": 3, "trnContainChildren": "ToiletDoor/Contain",
        "objCollision": "ToiletDoor/Colliders"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "ToiletDoor/FootL", "trnRight": "ToiletDoor/FootR"}}],
    "children": [{"name": "Contain", "position": [0, 2.4]}, {"name": "Colliders"},
      {"name": "FootL", "position": [-0.5, 0]}, {"name": "FootR", "position": [0.5, 0]}]})";
}

class ToiletTest : public ObjectsFixture {
 protected:
  // Door and toilet are stored with the same state, since the toilet follows its door; the seat is
  // stored as off in either case. The store is filled before the house opens, so the room comes up
  // in that state without a tap.
  void OpenWithDoor(bool open) {
    RecordDictionary stored;
    for (const char* guid : {kToiletGuid, kToiletDoorGuid, kSeatGuid}) {
      // The seat is the toilet's seat kind: a character let go over furniture with no posture of its
      // own slides to the floor.
      const ObjectID::ID kind = guid == kSeatGuid ? ObjectID::ID::Sit_Toilet_Obj : ObjectID::ID::None;
      ObjectData record = worldtest::Record(kind, 0, 0, "", guid);
      record.isStaticObject = true;
      // Here and above, guid is compared by address and not by text. That works because the list
      // holds kSeatGuid itself; a copy of the same string would not match.
      record.isOn = open && guid != kSeatGuid;
      stored.Set(guid, record);
    }
    StoreRoom("GameRoom1", stored);
    OpenHouse(ToiletNodes());
  }
};

struct DoorCase {
  const char* name;
  bool savedOpen;
  bool seated;  // a character sits in the seat
  // Zero means that the row looks only at the state the room was loaded with.
  int taps;
  bool open;
  Clips heard;
};

TEST_F(ToiletTest, TheDoorOpensTheToiletAndRefusesToCloseOverASeatedCharacter) {
  // The seated character matters in one direction only: the third row refuses to close, while the
  // fourth opens as usual. A refused tap makes no sound, so its clip list is empty.
  const std::vector<DoorCase> cases = {
      {"closed, a tap opens door and toilet", false, false, 1, true, {"audio/open"}},
      {"open, a tap closes both and flushes once the door has shut",
       true,
       false,
       1,
       false,
       {"audio/close", "audio/flush"}},
      {"open with a character seated: closing is refused", true, true, 1, true, {}},
      {"closed, seated or not, it opens", false, true, 1, true, {"audio/open"}},
      {"saved open: open at once and silent", true, false, 0, true, {}},
      {"saved closed: closed and silent", false, false, 0, false, {}},
  };
  for (const DoorCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithDoor(c.savedOpen);
    // The character must be in the seat before the tap, as the door's answer depends on who sits
    // there at that moment.
    if (c.seated) PutInto(Get<ObjectBase>("Seat"), "Character");
    // Leaves out anything heard while the room opened and the character was seated, so the list
    // holds only what the taps caused.
    ClearHeard();
    auto& door = Get<ToiletDoor>("ToiletDoor");
    auto& toilet = Get<Toilet>("Toilet");
    for (int i = 0; i < c.taps; ++i) Tap(kToiletDoorTap, 0.02);
    Advance(0.2);
    // Holds only for rows where the tap itself opened the door. At about 0.2 s the 0.5 s wait is
    // still running, so the colliders are off; a toilet loaded open is not put to this check.
    if (c.taps > 0 && c.open && !c.savedOpen) {
      EXPECT_FALSE(Find("Toilet/Colliders").ActiveSelf()) << "the toilet waits 0.5 s before it can be pressed";
    }
    // With the 0.2 s before, this outlasts the 0.3 s door motion, the closing clip with the flush
    // after it, and the toilet's 0.5 s wait.
    Advance(1.0);
    EXPECT_EQ(door.IsOn(), c.open);
    EXPECT_EQ(toilet.IsOn(), c.open) << "the toilet follows its door";
    EXPECT_EQ(Find("Toilet/Colliders").ActiveSelf(), c.open);
    // The two collider nodes work in opposite ways: the toilet's is active while open, the door's
    // while closed.
    EXPECT_EQ(Find("ToiletDoor/Colliders").ActiveSelf(), !c.open) << "nothing rests on an open door";
    EXPECT_EQ(door.IsOpenShapeActive(), c.open);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(SavedIsOn(kToiletDoorGuid), c.open);
    EXPECT_EQ(SavedIsOn(kToiletGuid), c.open);

    // The second half opens the house without calling StoreRoom again, so the expected state can
    // only come from what the first half left saved.
    Restart();
    OpenHouse(ToiletNodes());
    Frames(2);
    EXPECT_EQ(Get<ToiletDoor>("ToiletDoor").IsOn(), c.open) << "after a reopen";
    EXPECT_EQ(Get<Toilet>("Toilet").IsOn(), c.open);
    EXPECT_EQ(Heard(), Clips{}) << "a reopened door is silent";
    Restart();
  }
}

struct FlushCase {
  const char* name;
  bool open;
  // Null for a row that puts nothing in, in which case the checks on the thing are skipped.
  const char* thing;  // put into the bowl
  bool press;
  // Judged 0.3 s after the thing was put in and before any press, because a press makes it grow
  // back.
  bool swallowed;  // shrunk away after being put in
  // How many things the toilet holds at the end. A flushed thing still counts: the first row
  // expects 1, and only the press in the second brings it to 0.
  int insideAfter;
  Clips heard;
};

TEST_F(ToiletTest, AnOpenToiletFlushesWhatIsPutInAndGivesItBackOnAPress) {
  // The second row goes through the whole cycle: the toothbrush is put in, flushes and shrinks,
  // then the press flushes again and returns it, which gives two flush clips and an empty bowl.
  const std::vector<FlushCase> cases = {
      {"open: a toothbrush is flushed", true, "Toothbrush", false, true, 1, {"audio/flush"}},
      {"open: a press gives it back and flushes again",
       true,
       "Toothbrush",
       true,
       true,
       0,
       {"audio/flush", "audio/flush"}},
      {"open and empty: a press just flushes", true, nullptr, true, false, 0, {"audio/flush"}},
      {"closed: nothing is flushed and a press does nothing", false, "Toothbrush", true, false, 1, {}},
      // The bowl is no place for a character: it is not flushed, it slides down to the floor.
      {"open: a character is not flushed, and a press leaves it be", true, "Character", true, false, 0, {}},
  };
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithDoor(c.open);
    Advance(0.6);  // the toilet can be pressed again
    auto& toilet = Get<Toilet>("Toilet");
    ObjectBase* thing = c.thing != nullptr ? PutInto(toilet, c.thing) : nullptr;
    Advance(0.3);
    if (thing != nullptr) {
      // Less than half size counts as swallowed, so the check does not depend on the exact size a
      // thing shrinks to.
      EXPECT_EQ(thing->node().LocalScale().x < 0.5f, c.swallowed);
    }
    if (c.press) Tap(kToiletPress, 0.02);
    Advance(1.0);
    EXPECT_EQ(toilet.GetNumberChild(), c.insideAfter);
    // Covers the toothbrush that was given back and also the character, which never shrank and
    // must simply be outside at full size. The closed row keeps its toothbrush inside and skips
    // this.
    if (thing != nullptr && c.insideAfter == 0) {
      EXPECT_EQ(thing->ParentGuidFromNodes(), "");
      EXPECT_NEAR(thing->node().LocalScale().x, 1.0f, 1e-3) << "grown back";
    }
    EXPECT_EQ(Heard(), c.heard);
    Restart();
  }
}

TEST_F(ToiletTest, OpeningTheDoorKnocksOffAllButTheFirstThingOnIt) {
  OpenWithDoor(false);
  auto& door = Get<ToiletDoor>("ToiletDoor");
  std::vector<ObjectBase*> resting;
  // Three things fill the door to its capacityMax of 3. The order of the calls matters, because
  // the first one put there is the one expected to stay.
  for (int i = 0; i < 3; ++i) resting.push_back(PutInto(door, "Toothbrush"));
  ASSERT_EQ(door.GetNumberChild(), 3);
  Tap(kToiletDoorTap, 0.02);
  Advance(1.5);
  EXPECT_EQ(resting[0]->ParentGuidFromNodes(), kToiletDoorGuid) << "the first stays";
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(resting[static_cast<std::size_t>(i)]->ParentGuidFromNodes(), "") << i;
    // The saved record must lose its parent as well as the node, or the thing would be stored as
    // still lying on the door.
    EXPECT_EQ(Store().dictObjectData.Find(resting[static_cast<std::size_t>(i)]->GuidObject())->guidParent, "") << i;
    // The things rested at the door's top, y -3.5 + 2.4 = -1.1, so a height below -2.0 means a
    // drop of at least 0.9 and not just a loosened parent.
    EXPECT_LT(resting[static_cast<std::size_t>(i)]->node().Position().y, -2.0f) << "fallen " << i;
  }
}

}  // namespace
}  // namespace objectstest
