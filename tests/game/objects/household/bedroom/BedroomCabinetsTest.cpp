// The bedroom's cabinets: two sliding doors that open to where the other one shuts, and the shoe
// cabinet whose board (and the shoes on it) shows only while its door is open.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "game/objects/household/bedroom/BedroomCabinets.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// The tests read saved states by these GUIDs, so they must match what the node builders write.
constexpr const char* kLeftDoorGuid = "0b1ec7a1-2222-4222-8222-00000000bc01";
constexpr const char* kRightDoorGuid = "0b1ec7a1-2222-4222-8222-00000000bc02";
constexpr const char* kShoeDoorGuid = "0b1ec7a1-2222-4222-8222-00000000bc03";
constexpr const char* kShoeShelfGuid = "0b1ec7a1-2222-4222-8222-00000000bc04";

// Fields without outer braces, to be set inside a component's "fields". The on state goes into
// both the component and its objectData, and x and y must be the position of the node itself, so
// that the record and the node agree from the start.
std::string Static(const char* guid, float x, float y, bool isOn = false) {
  const std::string on = isOn ? "true" : "false";
  return std::string(R"("objectID": 0, "isStaticObject": true, "isOn": )") + on + R"(, "_guidString": ")" + guid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "isOn": )" + on + R"(, "guidObject": ")" + guid +
         R"(", "localPosX": )" + std::to_string(x) + R"(, "localPosY": )" + std::to_string(y) + "}";
}

// Both foot points are the object's own node, so the path must be the full one from the scene
// root.
std::string Drag(const std::string& path) {
  return R"({"type": "DragAndDrop2D", "fields": {"trnLeft": ")" + path + R"(", "trnRight": ")" + path +
         R"(", "fixedPositionWhenStart": false}})";
}

// The text in more is added straight after the last CabinetDoor field, so it must be empty or
// begin with a comma. The node's position and its record get the same x and y, and the path
// assumes a parent named Cabinet.
std::string Door(const char* name, const char* guid, bool left, float x, float y, const std::string& more = "") {
  const std::string path = std::string("Cabinet/") + name;
  return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0.5], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 1.6], "offset": [0, 0.8]}},
      {"type": "AudioSource"}, {"type": "CabinetDoor", "fields": {)" +
         Static(guid, x, y) + R"(, "isHaveStateOnOff": true, "isLeftDoor": )" + (left ? "true" : "false") +
         R"(, "audioOn": "audio/open", "audioOff": "audio/close")" + more + R"(}}, )" + Drag(path) + "]}";
}

// The cabinet at (0, 1.5) with its doors where the scene shuts them. The left door runs in front
// and a hair lower, so where the two overlap a finger takes the left one.
std::string Cabinet(const std::string& leftMore = "") {
  // Each door is 1.0 wide, so shut they cover x -1.65 to -0.65 and 0.13 to 1.13 without touching.
  // An opened door travels 1.78 and ends up over the other one.
  return R"({"name": "Cabinet", "position": [0, 1.5], "children": [)" +
         Door("Left", kLeftDoorGuid, true, -1.15f, 0.0f, leftMore) + ", " +
         Door("Right", kRightDoorGuid, false, 0.63f, 0.01f) + "]}";
}

// The shoe cabinet at (-4, 1): its door node with a closed and an open touch shape, a board behind
// it with its contents node and an extra collider node.
std::string ShoeCabinetNodes(bool authoredOpen = false) {
  // The argument sets the authored state of the door alone; the shelf is authored shut either way.
  // That lets a test give the scene one state and the save another.
  return R"({"name": "Shoes", "position": [-4, 1], "children": [
      {"name": "Door", "position": [0.2, 0.16, 0.3], "components": [
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 1.0], "offset": [0, 0.5]}},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 0.3], "offset": [0, -0.1]}},
        {"type": "AudioSource"}, {"type": "ShoeCabinet", "fields": {)" +
         Static(kShoeDoorGuid, 0.2f, 0.16f, authoredOpen) + R"(, "isHaveStateOnOff": true,
          "spriteRender": "Shoes/Sprite", "sprOpen": "ShoeCabinet-Open", "sprClose": "ShoeCabinet",
          "audioOpen": "audio/open", "audioClose": "audio/close", "timeAnimation": 0.3,
          "listObjectChild": ["Shoes/Shelf"], "listObjCollision": ["Shoes/Extra"]}}, )" +
         Drag("Shoes/Door") + R"(]},
      {"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "ShoeCabinet"}}]},
      {"name": "Extra", "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 0.2]}}]},
      {"name": "Shelf", "position": [0, 0.1], "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "ObjectBase", "fields": {)" +
         Static(kShoeShelfGuid, 0, 0.1f) + R"(, "isHaveChildren": true, "capacityMax": 1,
          "trnContainChildren": "Shoes/Shelf/Contain"}}, )" +
         Drag("Shoes/Shelf") + R"(],
        "children": [{"name": "Contain"}]}]})";
}

class BedroomCabinets : public ObjectsFixture {
 protected:
  // The local x under the parent, so results compare directly with the authored -1.15 and 0.63.
  float X(const std::string& path) { return Find(path).LocalPosition().x; }
  // Saved and stored again, and the game started again on it.
  void SaveAndRestart() {
    // Gives the autosave time to run before the restart. The caller still has to open the house
    // again, and references taken earlier must be fetched anew.
    Advance(2.5);
    Restart();
  }
};

struct SlideCase {
  const char* name;
  const char* door;
  bool open;    // opened (else opened, then shut)
  float restX;  // where it rests 0.3 s after the last switch
};

TEST_F(BedroomCabinets, EachSlidingDoorOpensToWhereTheOtherShutsInAThirdOfASecond) {
  // The resting places are the same two numbers crosswise: an open left door rests at 0.63, where
  // the right one shuts, and an open right door at -1.15.
  const std::vector<SlideCase> cases = {
      {"left door opened", "Left", true, 0.63f},
      {"right door opened", "Right", true, -1.15f},
      {"left door opened and shut", "Left", false, -1.15f},
      {"right door opened and shut", "Right", false, 0.63f},
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Cabinet());
    const std::string path = std::string("Cabinet/") + c.door;
    auto& door = Get<CabinetDoor>(path);
    // Taken before the first switch, while the door is still where the scene put it.
    const float shutX = X(path);
    const float y = Find(path).LocalPosition().y;
    door.OnState(false);
    if (!c.open) {
      // Lets the opening finish first, so that the shutting motion measured below starts from the
      // open rest and not from somewhere along the way.
      Advance(0.4);
      door.OffState(false);
    }
    // Read after the last switch but before time moves on, so it is the start of the motion being
    // measured.
    const float from = X(path);
    Advance(0.15);
    const float midway = X(path);
    // The full way is 1.78, so a steady slide would be about 0.89 along by now. Asking for just
    // 0.2 from either end rules out a jump or a late start without fixing the shape of the motion.
    EXPECT_GT(std::abs(midway - from), 0.2f) << "under way after half the time";
    EXPECT_GT(std::abs(c.restX - midway), 0.2f) << "not there yet";
    // Brings the time since the switch to 0.35 s, just past the end of the slide.
    Advance(0.2);
    EXPECT_NEAR(X(path), c.restX, 1e-4f);
    EXPECT_FLOAT_EQ(Find(path).LocalPosition().y, y) << "it slides along X only";
    EXPECT_EQ(door.IsOn(), c.open);
    // Turned into a string so that the door's name is compared by its text and not by its address.
    const char* guid = std::string(c.door) == "Left" ? kLeftDoorGuid : kRightDoorGuid;
    EXPECT_EQ(SavedIsOn(guid), c.open);
    EXPECT_EQ(Heard(), c.open ? Clips{"audio/open"} : (Clips{"audio/open", "audio/close"}));
    if (c.open) {
      EXPECT_NE(X(path), shutX);
    }
    Restart();
    // Wipes the saved door, or the next row would open with the state this one left and measure
    // from the wrong side.
    Secure().DeleteAll();
    ASSERT_TRUE(Secure().Save().ok());
  }
}

TEST_F(BedroomCabinets, ADoorHeldByItsAuthoredWaitFlagCannotBeShut) {
  // The extra field starts with a comma because it is added after the door's other fields. The
  // flag does not stop the opening, so the door first reaches 0.63 and only then refuses to shut.
  OpenHouse(Cabinet(R"(, "waitCompleteAnimation": true)"));
  auto& door = Get<CabinetDoor>("Cabinet/Left");
  door.OnState(false);
  Advance(0.4);
  // Drops the opening clip, so that an empty list afterwards speaks for the refused switch alone.
  ClearHeard();
  door.OffState(false);
  // As long as the opening was given, so a shutting motion that had started after all would be
  // seen in the position.
  Advance(0.4);
  EXPECT_TRUE(door.IsOn());
  EXPECT_TRUE(SavedIsOn(kLeftDoorGuid));
  EXPECT_NEAR(X("Cabinet/Left"), 0.63f, 1e-4f);
  EXPECT_EQ(Heard(), Clips{}) << "a refused switch is silent";
}

TEST_F(BedroomCabinets, ADoorSavedOpenShowsOpenAfterAReopenAndTheFirstTapShutsIt) {
  OpenHouse(Cabinet());
  // The door's box reaches from the cabinet's y of 1.5 up to 3.1 and is centred on x -1.15, so the
  // point is well inside the shut left door.
  Tap({-1.15f, 2.5f});
  Advance(0.4);
  ASSERT_TRUE(Get<CabinetDoor>("Cabinet/Left").IsOn());
  SaveAndRestart();

  OpenHouse(Cabinet());
  auto& door = Get<CabinetDoor>("Cabinet/Left");
  EXPECT_TRUE(door.IsOn());
  // Checked before any time has passed: a door that slid open after loading would still be near
  // -1.15.
  EXPECT_NEAR(X("Cabinet/Left"), 0.63f, 1e-4f) << "it shows open at once";
  EXPECT_NEAR(X("Cabinet/Right"), 0.63f, 1e-4f) << "the shut door stays where it was";
  EXPECT_EQ(Heard(), Clips{}) << "set in place silently";

  // Both doors now stand at x 0.63 and both boxes hold this point. The left one is in front and
  // must take the tap, so this also tests which door wins where they overlap.
  Tap({0.63f, 2.5f});
  EXPECT_FALSE(door.IsOn()) << "the first tap on it shuts it";
  Advance(0.4);
  EXPECT_NEAR(X("Cabinet/Left"), -1.15f, 1e-4f);
  EXPECT_FALSE(SavedIsOn(kLeftDoorGuid));
}

TEST_F(BedroomCabinets, TheShoeCabinetShowsItsBoardOnlyWhileOpenAndStepsBetweenItsHeights) {
  OpenHouse(ShoeCabinetNodes());
  auto& cabinet = Get<ShoeCabinet>("Shoes/Door");
  ObjectBase* shelf = ObjectAt("Shoes/Shelf");
  ASSERT_NE(shelf, nullptr);
  // One entry for each of the two box colliders on the door node, the closed and the open touch
  // shape.
  ASSERT_EQ(cabinet.arrayPoly.size(), 2u);
  // On the room's first run a shut cabinet leaves its board as the scene built it.
  EXPECT_TRUE(Find("Shoes/Shelf/Contain").ActiveSelf());
  EXPECT_FLOAT_EQ(Find("Shoes/Door").LocalPosition().y, 0.16f);

  // Two things happen at different times: the shapes, the door's height and the clip change within
  // the call, while the shelf waits for the event of the 0.3 s motion.
  cabinet.OnState(false);
  EXPECT_TRUE(cabinet.IsOpenShapeActive()) << "its shapes swap at once";
  // The step from 0.16 to 0.159 is tiny but must be exact, and the next two checks make sure that
  // setting the height leaves x and z alone.
  EXPECT_FLOAT_EQ(Find("Shoes/Door").LocalPosition().y, 0.159f);
  EXPECT_FLOAT_EQ(Find("Shoes/Door").LocalPosition().x, 0.2f);
  EXPECT_FLOAT_EQ(Find("Shoes/Door").LocalPosition().z, 0.3f);
  EXPECT_EQ(Heard(), Clips{"audio/open"});
  // Just past the 0.3 s timeAnimation, so the event has been raised.
  Advance(0.35);
  EXPECT_TRUE(shelf->IsOn()) << "the board is open at the event";
  EXPECT_TRUE(Find("Shoes/Shelf/Contain").ActiveSelf());
  EXPECT_TRUE(Find("Shoes/Extra").ActiveSelf());

  cabinet.OffState(false);
  EXPECT_FALSE(cabinet.IsOpenShapeActive());
  EXPECT_FLOAT_EQ(Find("Shoes/Door").LocalPosition().y, 0.16f);
  // Still visible right after the switch, so the board does not vanish before the door has
  // finished shutting.
  EXPECT_TRUE(Find("Shoes/Shelf/Contain").ActiveSelf()) << "the contents go only at the event";
  Advance(0.35);
  EXPECT_FALSE(shelf->IsOn());
  EXPECT_FALSE(Find("Shoes/Shelf/Contain").ActiveSelf());
  EXPECT_FALSE(Find("Shoes/Extra").ActiveSelf());
  EXPECT_FALSE(SavedIsOn(kShoeDoorGuid));
  // The shelf has a saved state of its own, which must follow the door's or the two would disagree
  // after a reopen.
  EXPECT_FALSE(SavedIsOn(kShoeShelfGuid));
}

struct ShoeReopenCase {
  const char* name;
  bool open;
};

TEST_F(BedroomCabinets, TheShoeCabinetComesBackAsItWasSaved) {
  for (const ShoeReopenCase& c : {ShoeReopenCase{"saved open", true}, ShoeReopenCase{"saved shut", false}}) {
    SCOPED_TRACE(c.name);
    // The scene is authored in the opposite state to the one to be saved. In the first row it says
    // shut and the save says open, so a cabinet that ignored its save would come back wrong and
    // fail.
    OpenHouse(ShoeCabinetNodes(!c.open));
    auto& cabinet = Get<ShoeCabinet>("Shoes/Door");
    if (c.open) {
      cabinet.OnState(false);
    } else {
      cabinet.OffState(false);
    }
    SaveAndRestart();
    // Built with the same contrary state as before, so only the saved record can account for the
    // result.
    OpenHouse(ShoeCabinetNodes(!c.open));
    auto& again = Get<ShoeCabinet>("Shoes/Door");
    EXPECT_EQ(again.IsOn(), c.open);
    EXPECT_EQ(again.IsOpenShapeActive(), c.open);
    // The height has to be set again on loading, as the node is authored at 0.16 in both rows.
    EXPECT_FLOAT_EQ(Find("Shoes/Door").LocalPosition().y, c.open ? 0.159f : 0.16f);
    EXPECT_EQ(Find("Shoes/Shelf/Contain").ActiveSelf(), c.open) << "at once, with no event to wait for";
    EXPECT_EQ(Find("Shoes/Extra").ActiveSelf(), c.open);
    EXPECT_EQ(ObjectAt("Shoes/Shelf")->IsOn(), c.open);
    EXPECT_EQ(Heard(), Clips{});
    Restart();
    // Clears the saved cabinet, so that the second row begins from its own authored state.
    Secure().DeleteAll();
    ASSERT_TRUE(Secure().Save().ok());
  }
}

}  // namespace
}  // namespace objectstest
