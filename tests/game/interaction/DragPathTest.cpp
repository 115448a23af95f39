/*
 * Drags things into containers in a play room, stops the engine, and checks that the room opens
 * again as it was saved. The first two tests use live objects: a drag changes a thing's parent, a
 * save turns that into records, and a newly started engine rebuilds the objects from them. Object
 * pointers therefore belong to one engine run and are looked up again by guid after each restart.
 * The last test sends the box and brush through a JSON step script and compares dumped records
 * instead.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/core/Json.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "tests/game/interaction/InteractionFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using ID = ObjectID::ID;
using interactiontest::InteractionFixture;

const std::string kBoxGuid = "3c1f0b0e-5a55-4e4e-9a9a-00000000b0c5";
const std::string kBrushGuid = "3c1f0b0e-5a55-4e4e-9a9a-0000000b2054";
const std::string kShelfGuid = "3c1f0b0e-5a55-4e4e-9a9a-000000005e1f";
const std::string kBookGuid = "3c1f0b0e-5a55-4e4e-9a9a-00000000b00c";

// A box and a brush on the floor, and a shelf (middle slot at x -7.5) with a book beside it.
RecordDictionary FloorWithBoxAndShelf() {
  // Records are keyed by guid, so a test can swap a single one with another Set under the same
  // key, as the carry test does with the brush.
  RecordDictionary room;
  // The things first and their containers after them, as a room's records may come.
  for (const ObjectData& r : {worldtest::Record(ID::Toothbrush, -1.0f, -4.8f, "", kBrushGuid),
                              worldtest::Record(ID::Book, -2.5f, -4.8f, "", kBookGuid),
                              worldtest::Record(ID::Basket, 1.5f, -4.2f, "", kBoxGuid),
                              worldtest::Record(ID::Bookshelves, -7.5f, -3.5f, "", kShelfGuid)}) {
    room.Set(r.guidObject, r);
  }
  return room;
}

class DragPathTest : public InteractionFixture {};

TEST_F(DragPathTest, WhatAChildPutAwayIsFoundThereTheNextDay) {
  GameManager& store = OpenPlayRoomWith(FloorWithBoxAndShelf());
  ObjectBase* brush = Live(kBrushGuid);
  ObjectBase* book = Live(kBookGuid);
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(book, nullptr);
  // The brush into the box, the book onto the shelf (over its middle slot).
  Drag({-1.0f, -4.5f}, {1.4f, -3.9f});
  // A drop ends in a hop, so the places noted below are final only once the thing has settled.
  UntilSettled(*brush);
  Drag({-2.5f, -4.5f}, {-7.5f, -2.5f});
  UntilSettled(*book);
  // Without these checks a missed drop would leave both things on the floor, and the restart would
  // have no containers to bring back.
  ASSERT_EQ(brush->parentCache.Get(), Live(kBoxGuid));
  ASSERT_EQ(book->parentCache.Get(), Live(kShelfGuid));
  // Slots count from 0. The book is let go at x -7.5, over the middle slot, hence index 1.
  ASSERT_EQ(book->IndexFixedPosition(), 1);
  // Taken as values now, because the nodes they are read from do not outlive KillEngine.
  const glm::vec3 brushPlace = brush->node().LocalPosition();
  const glm::vec3 bookPlace = book->node().LocalPosition();
  const std::int32_t brushOrder = brush->sortingGroup->SortingOrder();
  // Going half a second past the save interval lets the game save by itself; no direct SaveData
  // call is made here.
  Advance(store.timeSaveData + 0.5);  // the autosave
  // A copy, not a reference: the manager that owns the dictionary goes away with the engine.
  const RecordDictionary saved = store.dictObjectData;

  KillEngine();  // nothing more is written: what comes back is what was saved
  StartEngine();
  OpenPlayRoom();
  // Loading must not alter the records, so this comes before any look at the rebuilt objects.
  ASSERT_TRUE(Store().dictObjectData == saved);
  ObjectBase* box = Live(kBoxGuid);
  ObjectBase* shelf = Live(kShelfGuid);
  brush = Live(kBrushGuid);
  book = Live(kBookGuid);
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(brush->parentCache.Get(), box);
  // The cached parent and the node tree are separate links and both must be restored. Contents
  // hang under the box's containing transform, not its own node, and the local place is relative
  // to that.
  EXPECT_EQ(brush->node().Parent(), box->GetTransformContainChild());
  EXPECT_EQ(brush->node().LocalPosition().x, brushPlace.x);
  EXPECT_EQ(brush->node().LocalPosition().y, brushPlace.y);
  EXPECT_EQ(brush->sortingGroup->SortingOrder(), brushOrder);
  // Checked in world space: a box standing at y -4.2 must have z -4.2, and the brush inside
  // follows its own world height, not the box's.
  for (const ObjectBase* o : {box, brush}) {
    SCOPED_TRACE(o->node().Name());
    EXPECT_FLOAT_EQ(o->node().Position().z, o->node().Position().y) << "depth from height, the box's and its own";
  }
  EXPECT_EQ(book->parentCache.Get(), shelf);
  EXPECT_EQ(book->node().LocalPosition().x, bookPlace.x);
  EXPECT_EQ(book->node().LocalPosition().y, bookPlace.y);
  EXPECT_EQ(book->IndexFixedPosition(), 1);
  // The book's index and the shelf's list are two sides of one fact. The list must hold 1 exactly
  // once, with no leftover or doubled entry.
  EXPECT_EQ(shelf->ListIndexFixedPosition(), std::vector<std::int32_t>{1}) << "its slot is taken again";
}

// A save may land, or the game may be killed, at any frame of a carry or a hop: what reopens is
// the thing where it was or where it was going, never its coordinates in one parent read in
// another's space.
TEST_F(DragPathTest, ASaveDuringACarryOrAHopReopensTheThingWhereItWasOrWhereItWasGoing) {
  RecordDictionary room = FloorWithBoxAndShelf();
  // The brush starts on the table, its place local to the table's contents.
  ObjectData onTable = *room.Find(kBrushGuid);
  // These numbers are meant to expose a mix-up of spaces: read as room coordinates, (0.5, 1.3)
  // lies 5.5 to the right of and 4.8 above the table's (-5.0, -3.5).
  onTable.guidParent = interactiontest::kTableGuid;
  onTable.localPosX = 0.5f;
  onTable.localPosY = 1.3f;
  room.Set(kBrushGuid, onTable);
  // The table is authored into the room; a room with data knows it by its record.
  room.Set(interactiontest::kTableGuid, ObjectData(ID::None, true, interactiontest::kTableGuid, "", -5.0f, -3.5f, false,
                                                   false, -1, 0, 0, -1, ObjectData::kRoleObject, "", ""));

  {
    SCOPED_TRACE("picked up off the table and held");
    GameManager& store = OpenPlayRoomWith(room);
    ObjectBase* brush = Live(kBrushGuid);
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(brush->ParentGuidFromNodes(), interactiontest::kTableGuid);
    // Kept in world space, since the brush comes back without a parent and its old local place
    // would mean something else.
    const glm::vec3 pickedUpAt = brush->node().Position();
    // A finger takes it and holds it up high.
    Press(glm::vec2(pickedUpAt) + glm::vec2(0.0f, 0.1f));
    // The finger goes from 0.1 to 2.0 above the brush's place, a rise of 1.9, so the check for
    // more than 1.0 below proves it was really carried.
    MoveTo(glm::vec2(pickedUpAt) + glm::vec2(0.0f, 2.0f), 0.3);
    ASSERT_TRUE(brush->dragAndDrop->IsDragging());
    ASSERT_GT(brush->node().Position().y, pickedUpAt.y + 1.0f);
    // Saved with the finger still down: there is no Release, so no drop has decided a new place
    // yet.
    store.SaveData();
    KillEngine();
    StartEngine();
    OpenPlayRoom();
    brush = Live(kBrushGuid);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->parentCache.Get(), nullptr);
    EXPECT_NEAR(brush->node().Position().x, pickedUpAt.x, 1e-3f) << "where it was picked up";
    EXPECT_NEAR(brush->node().Position().y, pickedUpAt.y, 1e-3f);
  }
  {
    SCOPED_TRACE("saved while the book hops onto the shelf");
    // The block above leaves an engine running with its own records; this one begins on a fresh
    // engine.
    StartEngine();
    GameManager& store = OpenPlayRoomWith(FloorWithBoxAndShelf());
    ObjectBase* book = Live(kBookGuid);
    ObjectBase* shelf = Live(kShelfGuid);
    ASSERT_NE(book, nullptr);
    Drag({-2.5f, -4.5f}, {-7.5f, -2.5f});
    // Steps one frame at a time to stop on the first frame that has the shelf as parent.
    // UntilSettled would run past the hop this case needs to catch.
    for (int frame = 0; frame < 30 && book->parentCache.Get() != shelf; ++frame) Frames(1);
    ASSERT_EQ(book->parentCache.Get(), shelf);
    ASSERT_TRUE(Eng().Module<engine::Tweens>().IsTweening(&book->node())) << "still on its way";
    const int slot = book->IndexFixedPosition();
    ASSERT_GE(slot, 0);
    // Worked out from the slot and the book's own offset, because the node itself is still
    // somewhere along the hop.
    const glm::vec3 place = shelf->GetPositionFixed(slot) + book->offsetFixedPosition;
    store.SaveData();
    KillEngine();
    StartEngine();
    OpenPlayRoom();
    book = Live(kBookGuid);
    shelf = Live(kShelfGuid);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->parentCache.Get(), shelf);
    EXPECT_EQ(book->IndexFixedPosition(), slot);
    EXPECT_NEAR(book->node().Position().x, place.x, 1e-3f) << "on the place it was hopping to";
    EXPECT_NEAR(book->node().Position().y, place.y, 1e-3f);
  }
}

// --- the same through the scenario runner ---

std::vector<std::shared_ptr<engine::JsonDocument>> Lines(const std::string& out) {
  std::vector<std::shared_ptr<engine::JsonDocument>> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    auto doc = engine::ParseJson(line, "output");
    // EXPECT rather than ASSERT, as a fatal check cannot be used in a function that returns a
    // value. A line that fails to parse is left out, so the caller's count also comes up short.
    EXPECT_TRUE(doc.ok()) << line;
    if (doc) lines.push_back(*doc);
  }
  return lines;
}

TEST(DragPathScenario, ABrushDraggedIntoABoxIsInItAfterARestart) {
  testsupport::TempDir assets;
  interactiontest::WriteContent(assets);
  assets.Write("scenes/GameRoom1.json",
               R"({"format": 1, "nodes": [
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"saveDataKey": "GameRoom1",
        "saveCameraPos": "CameraRoom1", "timeSaveData": 2, "objectInteractWithOther": "Data/InteractWithOther",
        "cameraMain": {"node": "Main Camera", "component": "Camera"}}}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera"}]}, )" +
                   interactiontest::RoomNodes() + "]}");
  // The records travel as a string inside the JSON script, so quotes and backslashes need a
  // backslash first: {"a":1} becomes {\"a\":1}.
  const std::string room = FloorWithBoxAndShelf().ToJson();
  std::string escaped;
  for (char ch : room) {
    if (ch == '"' || ch == '\\') escaped.push_back('\\');
    escaped.push_back(ch);
  }

  ScenarioOptions options;
  options.assetDir = assets.Path();
  options.secureKeyHex = std::string(64, 'c');
  // The scene names these component types by string, so they must be registered before a load step
  // reads it. The game is made inside RunScenarioText, which leaves this hook as the place to do
  // it.
  options.onGameCreated = [](Game& game) {
    engine::ComponentRegistry& registry = game.GetEngine().Scenes().Registry();
    registry.Register<interactiontest::TestBodyPart>("TestBodyPart");
    registry.Register<interactiontest::TestContainer>("TestContainer");
    registry.Register<interactiontest::TestChild>("TestChild");
    registry.Register<worldtest::TestLamp>("TestLamp");
  };
  std::ostringstream out;
  // The 3 second wait after the drag is longer than the scene's timeSaveData of 2, which leaves
  // time for an autosave before the first dump and the restart.
  const int status = RunScenarioText(R"({"steps": [
      {"do": "setSecure", "key": "GameRoom1", "string": ")" +
                                         escaped + R"("},
      {"do": "load", "scene": "GameRoom1"},
      {"do": "until", "log": "Load All:", "seconds": 10},
      {"do": "drag", "from": [-1.0, -4.5], "to": [1.4, -3.9], "seconds": 0.5},
      {"do": "wait", "seconds": 3},
      {"do": "dump", "what": "room"},
      {"do": "restart"},
      {"do": "load", "scene": "GameRoom1"},
      {"do": "until", "log": "Load All:", "seconds": 10},
      {"do": "dump", "what": "room"},
      {"do": "dump", "what": "objects"}]})",
                                     options, out);
  ASSERT_EQ(status, 0) << out.str();
  const auto lines = Lines(out.str());
  // Eleven steps give eleven lines, so a line's index is its step's index: 5 and 9 are the room
  // dumps on either side of the restart, 10 is the objects dump.
  ASSERT_EQ(lines.size(), 11u) << out.str();

  const engine::JsonValue& before = (*lines[5])["records"];
  const engine::JsonValue& after = (*lines[9])["records"];
  ASSERT_TRUE(before.HasMember(kBrushGuid.c_str()));
  const engine::JsonValue& brush = before[kBrushGuid.c_str()];
  EXPECT_STREQ(brush["guidParent"].GetString(), kBoxGuid.c_str()) << "saved inside the box";
  EXPECT_EQ(engine::ToJsonString(after), engine::ToJsonString(before)) << "the room came back as it was left";

  // The loop skips other guids, so without this flag a missing brush would pass unnoticed.
  bool found = false;
  for (const auto& o : (*lines[10])["objects"].GetArray()) {
    if (std::string(o["guid"].GetString()) != kBrushGuid) continue;
    found = true;
    EXPECT_STREQ(o["parent"].GetString(), kBoxGuid.c_str());
    // The record was dumped before the restart and the object after it, so this ties the rebuilt
    // node to what was saved.
    EXPECT_FLOAT_EQ(o["localX"].GetFloat(), brush["localPosX"].GetFloat());
    EXPECT_FLOAT_EQ(o["localY"].GetFloat(), brush["localPosY"].GetFloat());
  }
  EXPECT_TRUE(found);
}

}  // namespace
