// The bedroom as the game ships it, played through the scenario runner: a finger switches the wall
// lamp, both LEDs, a sliding door and the shoe cabinet, and each comes back as it was left after
// the game is closed. Where the things are is read from the running game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "tests/game/world/ShippedHouse.h"
#include "tests/support/TestSupport.h"

namespace {

using housetest::ByGuid;
using housetest::LastRoom;
using housetest::Lines;
using housetest::LiveObject;
using housetest::Open;

// The GUIDs the bedroom's scene gives them; they key the saved records and never change.
constexpr const char* kWallLamp = "8f82559b-17cf-403f-afd2-febbd73ce018";
constexpr const char* kLedSweet = "9e252222-be8b-4cd2-87bb-0de6506dc14b";
constexpr const char* kLedStrip = "06421b5f-dd5f-4523-81ea-19dc639a1083";
constexpr const char* kLeftDoor = "76185f03-c72d-4033-9011-ebc9b2124953";
constexpr const char* kRightDoor = "f6e6b83e-e28a-445e-9452-d5b7f6e1335b";
constexpr const char* kShoeDoor = "a5a3770f-d442-4e45-98db-f9c68ba82126";
constexpr const char* kShoeShelf = "0926361a-3ab8-42de-8402-37cf1e93c7f6";
constexpr const char* kShoes = "988c4a1a-5f4b-49db-ae4c-b3fd35cb1b99";

std::vector<LiveObject> LastObjects(const Lines& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if ((**it).HasMember("objects")) return housetest::ObjectsOf(**it);
  }
  return {};
}

bool SavedOn(const engine::JsonValue& records, const char* guid) {
  if (!records.HasMember(guid)) {
    ADD_FAILURE() << "no record for " << guid;
    return false;
  }
  return records[guid]["isOn"].GetBool();
}

std::string TapAt(double x, double y, double wait) {
  return engine::Concat(R"(, {"do": "tap", "at": [)", x, ", ", y, R"(]}, {"do": "wait", "seconds": )", wait, "}");
}

TEST(ShippedBedroom, AFingerSwitchesTheBedroomsThingsAndTheyComeBackAsTheyWereLeft) {
  testsupport::TempDir data;
  const std::vector<LiveObject> seeded =
      LastObjects(housetest::Run(data.Path(), Open() + R"(, {"do": "dump", "what": "objects"})"));
  std::vector<const LiveObject*> found;
  for (const char* guid : {kWallLamp, kLedSweet, kLedStrip, kLeftDoor, kRightDoor, kShoeDoor, kShoes}) {
    found.push_back(ByGuid(seeded, guid));
    ASSERT_NE(found.back(), nullptr) << guid;
  }
  const LiveObject& lamp = *found[0];
  const LiveObject& sweet = *found[1];
  const LiveObject& strip = *found[2];
  const LiveObject& left = *found[3];
  const LiveObject& right = *found[4];
  const LiveObject& shoeDoor = *found[5];
  EXPECT_EQ(found[6]->parent, kShoeShelf) << "the shoes stand in the shoe cabinet";
  EXPECT_NEAR(right.x - left.x, 0.63 - -1.15, 1e-3) << "the doors stand where they shut";

  double cameraX = 21.0;
  std::string steps = Open() + ", " + housetest::PanTo(cameraX, 7.6, 640.0);
  steps.resize(steps.size() - 2);  // the pan's trailing ", "
  // Each where its drawing is: the lamp's shade, the signs' middles, the left door's middle and
  // the shoe cabinet's front (it ships open, so the press lands on its folded-down flap).
  steps += TapAt(lamp.x, lamp.y + 0.5, 0.4) + TapAt(sweet.x, sweet.y, 0.6) + TapAt(strip.x, strip.y, 0.3) +
           TapAt(left.x, left.y + 0.75, 0.5) + TapAt(shoeDoor.x, shoeDoor.y - 0.05, 0.5) +
           R"(, {"do": "wait", "seconds": 2.5}, {"do": "dump", "what": "room"})";
  const Lines played = housetest::Run(data.Path(), steps);
  const engine::JsonValue& records = LastRoom(played);
  for (const char* guid : {kWallLamp, kLedSweet, kLedStrip, kLeftDoor}) EXPECT_TRUE(SavedOn(records, guid)) << guid;
  EXPECT_FALSE(SavedOn(records, kRightDoor)) << "the door behind was not touched";
  EXPECT_FALSE(SavedOn(records, kShoeDoor)) << "the shoe cabinet was shut";
  EXPECT_FALSE(SavedOn(records, kShoeShelf)) << "and its board with it";

  const Lines again = housetest::Run(data.Path(), Open() + R"(, {"do": "dump", "what": "objects"})");
  const std::vector<LiveObject> reopened = LastObjects(again);
  const LiveObject* leftAgain = ByGuid(reopened, kLeftDoor);
  const LiveObject* rightAgain = ByGuid(reopened, kRightDoor);
  ASSERT_NE(leftAgain, nullptr);
  ASSERT_NE(rightAgain, nullptr);
  EXPECT_NEAR(leftAgain->x, right.x, 1e-3) << "the door left open shows open after the reopen";
  EXPECT_NEAR(rightAgain->x, right.x, 1e-3);
  const LiveObject* shoes = ByGuid(reopened, kShoes);
  ASSERT_NE(shoes, nullptr);
  EXPECT_EQ(shoes->parent, kShoeShelf) << "the shoes are still in the shut cabinet";
}

}  // namespace
