#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "tests/game/world/ShippedHouse.h"
#include "tests/support/TestSupport.h"

// The first house's living room played by touch through the scenario runner on the shipped scene
// and seed: the switches on its walls, the chest's drawer and the octopus each answer a tap, and
// the room opens again as it was left. Positions are read from the running game.
namespace {

using housetest::ByGuid;
using housetest::LastRoom;
using housetest::Lines;
using housetest::LiveObject;
using housetest::ObjectsOf;
using housetest::Open;

struct Touched {
  const char* what;
  const char* guid;
  double dx, dy;  // where a child presses it, from its place
  bool seededOn;
};

// The shipped room's own GUIDs; the taps are on the drawings, clear of the character standing there.
const std::vector<Touched> kTouched = {
    {"air conditioner", "7c1d5e20-4b3a-4f6e-8a91-2d6c0e8f5a32", 0.0, 0.85, false},
    {"left speaker", "7c1d5e20-4b3a-4f6e-8a91-2d6c0e8f5a33", -1.55, 0.45, false},
    {"window sash", "7c1d5e20-4b3a-4f6e-8a91-2d6c0e8f5a34", 0.0, 1.4, false},
    {"drawer", "7c1d5e20-4b3a-4f6e-8a91-2d6c0e8f5a31", 0.0, -0.25, false},
    {"floor lamp", "7c1d5e20-4b3a-4f6e-8a91-2d6c0e8f5a35", -0.4, 2.5, true},
    {"octopus", "96639239-8bb1-4490-91f3-eb823dab93f2", 0.0, 0.4, true},
};
constexpr const char* kDiskInDrawer = "7c1d5e20-4b3a-4f6e-8a91-2d6c0e8f5a36";

bool SavedOn(const engine::JsonValue& room, const char* guid) {
  EXPECT_TRUE(room.HasMember(guid)) << guid;
  return room.HasMember(guid) && room[guid]["isOn"].GetBool();
}

// Whether an objects dump shows the object live in the room (it and its parents active).
bool Shown(const engine::JsonValue& dump, const char* guid) {
  for (const auto& o : dump["objects"].GetArray()) {
    if (std::string(o["guid"].GetString()) == guid) return o["active"].GetBool();
  }
  ADD_FAILURE() << "no " << guid;
  return false;
}

TEST(LivingRoomScenario, EachThingAnswersATapAndTheRoomOpensAsItWasLeft) {
  testsupport::TempDir data;
  const Lines seeded = housetest::Run(data.Path(), Open() + R"(, {"do": "dump", "what": "objects"})");
  const std::vector<LiveObject> objects = ObjectsOf(*seeded.back());
  std::string steps = Open();
  for (const Touched& t : kTouched) {
    const LiveObject* o = ByGuid(objects, t.guid);
    ASSERT_NE(o, nullptr) << t.what;
    steps += engine::Concat(R"(, {"do": "tap", "at": [)", o->x + t.dx, ", ", o->y + t.dy,
                            R"(]}, {"do": "wait", "seconds": 0.6})");
  }
  steps += R"(, {"do": "dump", "what": "room"}, {"do": "restart"}, )" + Open() +
           R"(, {"do": "wait", "seconds": 0.5}, {"do": "dump", "what": "room"}, {"do": "dump", "what": "objects"})";
  const Lines played = housetest::Run(data.Path(), steps);
  std::vector<const engine::JsonValue*> rooms;
  for (const auto& line : played) {
    if ((*line).HasMember("records")) rooms.push_back(&(*line)["records"]);
  }
  ASSERT_EQ(rooms.size(), 2u);
  for (const Touched& t : kTouched) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(SavedOn(*rooms[0], t.guid), !t.seededOn) << "a tap switches it";
    EXPECT_EQ(SavedOn(*rooms[1], t.guid), !t.seededOn) << "as it was left when the room opens again";
  }
  // The record kept in the drawer is still in it, and in view now that the drawer is open.
  const engine::JsonValue& room = LastRoom(played);
  ASSERT_TRUE(room.HasMember(kDiskInDrawer));
  EXPECT_STREQ(room[kDiskInDrawer]["guidParent"].GetString(), kTouched[3].guid);
  EXPECT_FALSE(Shown(*seeded.back(), kDiskInDrawer)) << "out of sight while the drawer is shut";
  EXPECT_TRUE(Shown(*played.back(), kDiskInDrawer));
}

TEST(LivingRoomScenario, TheDiskKeptInTheDrawerCanBeTakenOutOnlyWhileTheDrawerIsOpen) {
  testsupport::TempDir data;
  const Lines seeded = housetest::Run(data.Path(), Open() + R"(, {"do": "dump", "what": "objects"})");
  const std::vector<LiveObject> objects = ObjectsOf(*seeded.back());
  const LiveObject* drawer = ByGuid(objects, kTouched[3].guid);
  const LiveObject* disk = ByGuid(objects, kDiskInDrawer);
  ASSERT_NE(drawer, nullptr);
  ASSERT_NE(disk, nullptr);
  // A finger drawn from the disk's place: shut, it takes nothing; open, it takes the disk.
  const std::string drag =
      engine::Concat(R"(, {"do": "drag", "from": [)", disk->x, ", ", disk->y + 0.3, "], \"to\": [", drawer->x + 1.2,
                     ", ", -4.3 - housetest::kCarryLift, R"(], "seconds": 0.6}, {"do": "wait", "seconds": 1.5})");
  const std::string open = engine::Concat(R"(, {"do": "tap", "at": [)", drawer->x, ", ", drawer->y - 0.25,
                                          R"(]}, {"do": "wait", "seconds": 0.6})");
  const std::string dump = R"(, {"do": "dump", "what": "objects"})";
  const Lines played = housetest::Run(data.Path(), Open() + drag + dump + open + drag + dump);
  std::vector<std::vector<LiveObject>> dumps;
  for (const auto& line : played) {
    if ((*line).HasMember("objects")) dumps.push_back(ObjectsOf(*line));
  }
  ASSERT_EQ(dumps.size(), 2u);
  const LiveObject* shut = ByGuid(dumps[0], kDiskInDrawer);
  ASSERT_NE(shut, nullptr);
  EXPECT_EQ(shut->parent, kTouched[3].guid) << "nothing is lifted out through the shut front";
  const LiveObject* taken = ByGuid(dumps[1], kDiskInDrawer);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->parent, "") << "taken out of the open drawer onto the floor";
  EXPECT_GT(taken->x, drawer->x + 0.8);
}

}  // namespace
