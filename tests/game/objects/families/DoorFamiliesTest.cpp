// The door families in the small house: the door with the busy guard (the empty washing machine)
// and the door in front of shelves (the cupboard). Rows: the saved state the room opens with, the
// taps and when they come, then the state, the look, what was heard and the saved records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/families/GatedDoor.h"
#include "game/objects/household/bathroom/WashMachine.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// Opens the room with one saved door state and taps on a schedule, so a row can look before or
// after the event of a door's motion.
class DoorFamilies : public ObjectsFixture {
 protected:
  void OpenWithSaved(const std::string& guid, float x, float y, bool on) {
    RecordDictionary stored;
    ObjectData record = worldtest::Record(ObjectID::ID::None, x, y, "", guid);
    record.isStaticObject = true;
    record.isOn = on;
    stored.Set(guid, record);
    StoreRoom("GameRoom1", stored);
    OpenHouse();
  }
  // Taps at these times (seconds after the room opened), then waits until `until`.
  void TapAt(glm::vec2 at, const std::vector<double>& times, double until) {
    // `now` is a reckoned time, not the engine clock: each tap is counted as 0.05 s although it is
    // held for 0.02. Times must ascend. For {0, 0.1, 0.2} until 1.2 the waits are 0.05, 0.05 and
    // 0.95.
    double now = 0.0;
    for (double t : times) {
      if (t > now) Advance(t - now);
      Tap(at, 0.02);
      now = t + 0.05;
    }
    // With no taps and `until` at 0 nothing advances, which is how the "at once" rows see the room
    // just as it loaded.
    if (until > now) Advance(until - now);
  }
};

struct GuardCase {
  const char* name;
  bool savedOpen;
  std::vector<double> taps;
  bool open;
  // The clips in the order they started. A refused tap adds none, which tells it apart from one
  // that opened the door and was then undone.
  Clips heard;
};

// Taps at 0 and 0.1 open and then close the door, so the closing motion's event is due near 0.4. A
// tap at 0.2 comes before it and is refused, while one at 0.6 comes after it and opens the door.
TEST_F(DoorFamilies, TheBusyGuardRefusesReopeningUntilTheMotionsEvent) {
  // The door's motion takes 0.3 s; its event clears the guard.
  const std::vector<GuardCase> cases = {
      {"closed, a tap opens it", false, {0.0}, true, {"audio/open"}},
      {"open, a tap closes it", true, {0.0}, false, {"audio/close"}},
      {"closing is never refused, even while it opens", false, {0.0, 0.1}, false, {"audio/open", "audio/close"}},
      {"reopening is refused until the closing motion's event",
       false,
       {0.0, 0.1, 0.2},
       false,
       {"audio/open", "audio/close"}},
      {"after the event it opens again", false, {0.0, 0.1, 0.6}, true, {"audio/open", "audio/close", "audio/open"}},
      {"saved open: open at once and silent", true, {}, true, {}},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithSaved(kWasherGuid, 3, -3.5f, c.savedOpen);
    // The latest tap in the table is at 0.6, so waiting until 1.2 leaves twice the 0.3 s motion.
    // Every motion has then ended, and the guard checked below must be clear in each row.
    TapAt(kWasherTap, c.taps, 1.2);
    auto& washer = Get<WashMachine>("Washer");
    EXPECT_EQ(washer.IsOn(), c.open);
    EXPECT_FALSE(washer.waitCompleteAnimation);
    EXPECT_EQ(Find("Washer/Sprite").GetComponent<engine::SpriteRenderer>()->Sprite().key,
              c.open ? "WashMachine-Open" : "WashMachine");
    EXPECT_EQ(Heard(), c.heard) << "an empty machine never washes";
    EXPECT_EQ(SavedIsOn(kWasherGuid), c.open);
    // Only the washer's own record was stored. In the row without taps the drum therefore has to
    // get its open state from the door during loading.
    EXPECT_EQ(SavedIsOn(kDrumGuid), c.open) << "the drum follows the door";
    Restart();
  }
}

// Putting the door away cuts the closing motion short, so the event that would clear the guard
// does not come. If the guard outlived that, the last tap would be refused and the door would stay
// shut.
TEST_F(DoorFamilies, ADoorPutAwayDuringItsMotionOpensAgainWhenItComesBack) {
  OpenWithSaved(kWasherGuid, 3, -3.5f, false);
  Tap(kWasherTap, 0.02);  // opening
  Tap(kWasherTap, 0.02);  // closing, guarded
  Find("Washer").SetActive(false);
  // Well past the 0.3 s of the motion, so the door comes back at a time when its event would long
  // have been due.
  Advance(1.0);
  Find("Washer").SetActive(true);
  Frames(1);
  Tap(kWasherTap, 0.02);
  EXPECT_TRUE(Get<WashMachine>("Washer").IsOn()) << "the guard of the motion that never ended is gone";
}

// `open` and `contentsShown` are separate because they change at different moments: the door's
// state at the tap, the shelf's contents at the event of the motion.
struct ShelfCase {
  const char* name;
  bool savedOpen;
  std::vector<double> taps;
  double lookAt;       // seconds after the room opened
  bool open;           // the door then
  bool contentsShown;  // the shelf's contents then
};

// The look times lie on either side of the 0.25 s event: 0.15 is before it, 0.5 after it. In the
// row with taps at 0 and 0.1, both motions are over by 0.6 and the contents have to match the open
// door, not the earlier shutting.
TEST_F(DoorFamilies, WhatIsOnTheShelvesShowsOnlyWhileTheDoorIsOpen) {
  // The door's motion takes 0.25 s; the contents follow at its event.
  const std::vector<ShelfCase> cases = {
      {"open, shut: the contents stay until the event", true, {0.0}, 0.15, false, true},
      {"open, shut: gone at the event", true, {0.0}, 0.5, false, false},
      {"closed, opened: back at the event", false, {0.0}, 0.5, true, true},
      {"shut and opened before the event: they follow the last state", true, {0.0, 0.1}, 0.6, true, true},
      {"saved closed: hidden at once", false, {}, 0.0, false, false},
  };
  for (const ShelfCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithSaved(kCupboardDoorGuid, 0, 0, c.savedOpen);
    if (c.savedOpen) {
      PutInto(Get<ObjectBase>("Cupboard/Shelf"), "Toothbrush");
    } else {
      // Something was left on the shelf before the door was shut.
      Get<CabinetDoorWithAnimation>("Cupboard/Door").OnState(true);
      // A shut shelf has its colliders off and takes nothing, so the door is opened by a direct
      // call for the time it takes to put the toothbrush in, then shut again the same way.
      PutInto(Get<ObjectBase>("Cupboard/Shelf"), "Toothbrush");
      Get<CabinetDoorWithAnimation>("Cupboard/Door").OffState(true);
      ClearHeard();
    }
    TapAt(kCupboardTap, c.taps, c.lookAt);
    auto& door = Get<CabinetDoorWithAnimation>("Cupboard/Door");
    EXPECT_EQ(door.IsOn(), c.open);
    // The look of the door is drawn by the parent "Cupboard" node, not by "Cupboard/Door", so the
    // sprite is read there.
    EXPECT_EQ(Find("Cupboard").GetComponent<engine::SpriteRenderer>()->Sprite().key,
              c.open ? "Cupboard-Open" : "Cupboard");
    EXPECT_EQ(Find("Cupboard/Shelf/Contain").ActiveSelf(), c.contentsShown);
    EXPECT_EQ(Find("Cupboard/Shelf/Colliders").ActiveSelf(), c.contentsShown) << "nothing goes onto a hidden shelf";
    EXPECT_EQ(SavedIsOn(kCupboardDoorGuid), c.open);
    Restart();
  }
}

// A fridge at the left of the house, its door's motion 0.25 s, one blocking shelf behind it.
constexpr const char* kFridgeDoorGuid = "0b1ec7a1-2222-4222-8222-0000000000c1";
constexpr const char* kFridgeShelfGuid = "0b1ec7a1-2222-4222-8222-0000000000c2";
// The door's box reaches from y -3.5 to -0.5 and from x -7.7 to -6.3, so this point is inside it,
// half a unit below the top.
constexpr glm::vec2 kFridgeTap{-7.0f, -1.0f};

// The door reaches its shelf through "listObjectChild" and its mist through "parSmokeOpen", both
// given as full scene paths that must match the node names below. The emitter has playOnAwake off,
// so mist in a test comes from opening the door and not from loading.
std::string FridgeNodes() {
  // The first literal is wrapped in std::string because two character pointers cannot be joined
  // with +.
  return std::string(R"({"name": "Fridge", "position": [-7, -3.5], "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "Fridge"}}],
    "children": [
      {"name": "Door", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.4, 3.0], "offset": [0, 1.5]}},
        {"type": "Fridge", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
         kFridgeDoorGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" +
         kFridgeDoorGuid + R"("}, "isHaveStateOnOff": true, "spriteRender": "Fridge", "sprOpen": "Fridge-Open",
          "sprClose": "Fridge", "timeAnimation": 0.25, "audioOpen": "audio/open", "audioClose": "audio/close",
          "listObjectChild": ["Fridge/Shelf"], "parSmokeOpen": "Fridge/Door/Mist"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "Fridge/Door", "trnRight": "Fridge/Door"}}],
       "children": [{"name": "Mist", "components": [{"type": "ParticleEmitter", "fields": {"playOnAwake": false,
         "ratePerSecond": 5}}]}]},
      {"name": "Shelf", "position": [0, 1.0], "components": [{"type": "SortingGroup"},
        {"type": "ObjectBase", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")" +
         kFridgeShelfGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" +
         kFridgeShelfGuid + R"("}, "isHaveChildren": true, "isHaveBlock": true, "isHaveStateOnOff": true,
          "capacityMax": 1, "trnContainChildren": "Fridge/Shelf/Contain", "objCollision": "Fridge/Shelf/Colliders"}}],
       "children": [{"name": "Contain"}, {"name": "Colliders"}]}]})";
}

struct FridgeCase {
  const char* name;
  bool savedOpen;
  std::vector<double> taps;
  double lookAt;
  bool open;
  bool shelfOn;  // the shelf takes drops
  bool mist;
};

// The second row looks at 0.1, before the 0.25 s event: the door already counts as open, but its
// shelf is still off and there is no mist. The first row looks at 0.5 and finds all three on.
TEST_F(DoorFamilies, TheFridgesShelvesOpenAndShutWithItsDoorAtTheEvent) {
  const std::vector<FridgeCase> cases = {
      {"closed, opened: the shelf opens at the event, with mist", false, {0.0}, 0.5, true, true, true},
      {"closed, opened: nothing yet before the event", false, {0.0}, 0.1, true, false, false},
      {"open, shut: the shelf shuts at the event", true, {0.0}, 0.5, false, false, false},
      {"saved open: open at once, no mist", true, {}, 0.0, true, true, false},
      {"saved closed: shut at once", false, {}, 0.0, false, false, false},
  };
  for (const FridgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are written here because OpenWithSaved stores just one. Door and shelf get the
    // same state, as they would have after a finished motion.
    RecordDictionary stored;
    ObjectData door = worldtest::Record(ObjectID::ID::None, 0, 0, "", kFridgeDoorGuid);
    door.isStaticObject = true;
    door.isOn = c.savedOpen;
    stored.Set(kFridgeDoorGuid, door);
    ObjectData shelf = worldtest::Record(ObjectID::ID::None, 0, 1, "", kFridgeShelfGuid);
    shelf.isStaticObject = true;
    shelf.isOn = c.savedOpen;
    stored.Set(kFridgeShelfGuid, shelf);
    StoreRoom("GameRoom1", stored);
    OpenHouse(FridgeNodes());
    TapAt(kFridgeTap, c.taps, c.lookAt);
    EXPECT_EQ(Get<Fridge>("Fridge/Door").IsOn(), c.open);
    EXPECT_EQ(Get<ObjectBase>("Fridge/Shelf").IsOn(), c.shelfOn);
    EXPECT_EQ(SavedIsOn(kFridgeShelfGuid), c.shelfOn) << "the shelf's state is saved";
    EXPECT_EQ(Find("Fridge/Shelf/Contain").ActiveSelf(), c.shelfOn);
    // Separates an opening by tap from one by loading: a fridge saved open has its shelf on but no
    // mist.
    EXPECT_EQ(Find("Fridge/Door/Mist").GetComponent<engine::ParticleEmitter>()->IsEmitting(), c.mist);
    Restart();
  }
}

TEST_F(DoorFamilies, AShutCupboardStaysShutAcrossARestart) {
  OpenWithSaved(kCupboardDoorGuid, 0, 0, true);
  ObjectBase* brush = PutInto(Get<ObjectBase>("Cupboard/Shelf"), "Toothbrush");
  // The GUID is copied out because the pointer belongs to the room that ReopenHouse closes. The
  // toothbrush is looked up again by it.
  const std::string brushGuid = brush->GuidObject();
  Tap(kCupboardTap, 0.02);
  Advance(2.5);  // the door's event, then the autosave
  // Reading the clips here also empties the list, so the last check of the test covers the reload
  // alone and shows that a saved shut door makes no sound.
  EXPECT_EQ(Heard(), Clips{"audio/close"});
  ReopenHouse();
  EXPECT_FALSE(Get<CabinetDoorWithAnimation>("Cupboard/Door").IsOn());
  EXPECT_FALSE(Find("Cupboard/Shelf/Contain").ActiveSelf());
  // An ASSERT and not an EXPECT, since the next line goes through the pointer.
  ASSERT_NE(Live(brushGuid), nullptr) << "the toothbrush is still on its shelf, out of sight";
  EXPECT_EQ(Live(brushGuid)->ParentGuidFromNodes(), kShelfGuid);
  EXPECT_EQ(Heard(), Clips{});
}

}  // namespace
}  // namespace objectstest
