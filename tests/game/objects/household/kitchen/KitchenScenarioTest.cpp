#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "tests/game/world/ShippedHouse.h"
#include "tests/support/TestSupport.h"

// The first house's kitchen played as a child would, through the scenario runner on the shipped
// scene and seed: the pot comes off the stove, the pan goes on, an egg is cracked and fried in
// it, and served on the plate. Positions are read from the running game, never written here.
namespace {

using housetest::ByGuid;
using housetest::Find;
using housetest::LastRoom;
using housetest::Lines;
using housetest::LiveObject;
using housetest::Open;

class KitchenScenario : public ::testing::Test {
 protected:
  Lines Run(const std::string& steps) { return housetest::Run(data_.Path(), steps); }

  // Every objects dump of a run, in order.
  static std::vector<std::vector<LiveObject>> Dumps(const Lines& lines) {
    std::vector<std::vector<LiveObject>> out;
    for (const auto& line : lines) {
      if ((*line).HasMember("objects")) out.push_back(housetest::ObjectsOf(*line));
    }
    return out;
  }

  // Pans along the wall near the bottom of the view.
  std::string PanTo(double x) { return housetest::PanTo(cameraX_, x, 100.0); }

  // Puts the thing pressed at `from` at `to`: the finger lets go below it by the carry lift.
  static std::string Drag(double fromX, double fromY, double toX, double toY) {
    return engine::Concat(R"({"do": "drag", "from": [)", fromX, ", ", fromY, "], \"to\": [", toX, ", ",
                          toY - housetest::kCarryLift, R"(], "seconds": 0.6}, {"do": "wait", "seconds": 1.5}, )");
  }
  static std::string Tap(double x, double y) {
    return engine::Concat(R"({"do": "tap", "at": [)", x, ", ", y, R"(]}, {"do": "wait", "seconds": 0.3}, )");
  }

  testsupport::TempDir data_;
  double cameraX_ = 21.0;  // where the house opens the first time
};

TEST_F(KitchenScenario, AnEggFriedInThePanOnTheStoveIsServedOnThePlate) {
  const auto seeded = Dumps(Run(Open() + R"(, {"do": "dump", "what": "objects"})")).back();
  const LiveObject stove = Find(seeded, "GasStove");
  const LiveObject pot = Find(seeded, "CookingPot", "GasStove");
  const LiveObject pan = Find(seeded, "Pan", "KitchenRack");
  // The egg at the right end of the tray, where no other egg and no rack lies under the finger.
  LiveObject egg = Find(seeded, "Egg", "EggTray");
  for (const auto& o : seeded) {
    if (o.kind == "Egg" && o.parent == egg.parent && o.x > egg.x) egg = o;
  }
  const LiveObject plate = Find(seeded, "Plate");
  // The burner (fixed position 0 of the stove) is 0.34 left of its middle, at its top.
  const double burnerX = stove.x - 0.34;
  const double burnerY = stove.y + 0.38;

  std::string steps = Open() + ", " + PanTo(stove.x);
  steps += Drag(pot.x, pot.y + 0.4, stove.x - 3.5, -4.2);  // the pot down onto the floor
  // The pan and the egg pressed in their middles, as a child presses them.
  steps += Drag(pan.x, pan.y + 0.2, burnerX, burnerY + 0.6);  // the pan onto the burner
  steps += Tap(egg.x, egg.y + 0.2);                           // crack the egg
  steps += Drag(egg.x, egg.y + 0.2, burnerX, burnerY + 0.5);  // into the pan
  steps += R"({"do": "dump", "what": "objects"}, )";
  steps += Tap(stove.x + 0.5, stove.y + 0.2) + Tap(stove.x + 0.5, stove.y + 0.2);  // off and on again
  steps += R"({"do": "wait", "seconds": 3}, {"do": "dump", "what": "room"})";
  const Lines cooking = Run(steps);
  const auto fryingDumps = Dumps(cooking);
  ASSERT_EQ(fryingDumps.size(), 1u);

  // In the pan on the stove, cracked, with the stove burning.
  const auto& frying = fryingDumps.front();
  const LiveObject* panNow = ByGuid(frying, pan.guid);
  const LiveObject* eggNow = ByGuid(frying, egg.guid);
  const LiveObject* potNow = ByGuid(frying, pot.guid);
  ASSERT_TRUE(panNow != nullptr && eggNow != nullptr && potNow != nullptr);

  // The egg, pressed in its middle where it lies in the pan, onto the plate (served); then the
  // game is closed and opened again.
  steps = Open() + ", " + PanTo(plate.x) + Drag(eggNow->x, eggNow->y + 0.2, plate.x, plate.y + 0.15);
  steps += R"({"do": "restart"}, )" + Open() + R"(, {"do": "dump", "what": "objects"}, {"do": "dump", "what": "room"})";
  const Lines lines = Run(steps);
  const auto dumps = Dumps(lines);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(potNow->parent, "") << "the pot was taken off the stove";
  EXPECT_EQ(panNow->parent, stove.guid) << "the pan is on the stove";
  EXPECT_EQ(eggNow->parent, pan.guid) << "the egg is in the pan";
  for (const auto& line : cooking) {
    if (!(*line).HasMember("records")) continue;
    const engine::JsonValue& room = (*line)["records"];
    EXPECT_TRUE(room[stove.guid.c_str()]["isOn"].GetBool()) << "the stove burns";
    EXPECT_EQ(room[pan.guid.c_str()]["indexPosFixed"].GetInt(), 0) << "the pan is on the burner";
    EXPECT_TRUE(room[egg.guid.c_str()]["isOn"].GetBool()) << "the egg is cracked";
    break;
  }

  // Served, and still so after the game was closed and opened again.
  const auto& reopened = dumps.back();
  const engine::JsonValue& room = LastRoom(lines);
  const LiveObject* served = ByGuid(reopened, egg.guid);
  ASSERT_NE(served, nullptr) << "nobody ate it";
  EXPECT_EQ(served->parent, plate.guid);
  ASSERT_TRUE(room.HasMember(egg.guid.c_str()));
  EXPECT_EQ(room[egg.guid.c_str()]["guidParent"].GetString(), plate.guid);
  EXPECT_TRUE(room[egg.guid.c_str()]["isOn"].GetBool()) << "still cracked";
  EXPECT_TRUE(room[stove.guid.c_str()]["isOn"].GetBool()) << "the pan is still on the stove, and so is the flame";
  const LiveObject* panAfter = ByGuid(reopened, pan.guid);
  ASSERT_NE(panAfter, nullptr);
  EXPECT_EQ(panAfter->parent, stove.guid);
  EXPECT_EQ(room.MemberCount(), seeded.size());
}

}  // namespace
