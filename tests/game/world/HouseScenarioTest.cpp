#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "tests/game/world/ShippedHouse.h"
#include "tests/support/TestSupport.h"

// The first house as a player meets it: the shipped scene and seed, played through the scenario
// runner on one data folder across restarts. Positions are read from the running game, never
// written into the test, so moving furniture in the scene does not break these.
namespace {

using housetest::ByGuid;
using housetest::Find;
using housetest::LastRoom;
using housetest::Lines;
using housetest::LiveObject;
using housetest::Open;

class HouseScenario : public ::testing::Test {
 protected:
  Lines Run(const std::string& steps) { return housetest::Run(data_.Path(), steps); }

  // The last objects dump of a run.
  static std::vector<LiveObject> Objects(const Lines& lines) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      if ((**it).HasMember("objects")) return housetest::ObjectsOf(**it);
    }
    return {};
  }

  // Pans along the wall near the top of the view.
  std::string PanTo(double x) { return housetest::PanTo(cameraX_, x, 640.0); }

  // Puts the thing pressed at `from` at `to`: the finger lets go below it by the carry lift.
  static std::string Drag(double fromX, double fromY, double toX, double toY) {
    return engine::Concat(R"({"do": "drag", "from": [)", fromX, ", ", fromY, "], \"to\": [", toX, ", ",
                          toY - housetest::kCarryLift, R"(], "seconds": 0.6}, {"do": "wait", "seconds": 1.5})");
  }

  testsupport::TempDir data_;
  double cameraX_ = 21.0;  // where the house opens the first time
};

TEST_F(HouseScenario, ThingsPutAwayAreWhereTheyWereLeftAfterTheGameIsClosed) {
  const auto seeded = Objects(Run(Open() + R"(, {"do": "dump", "what": "objects"})"));
  ASSERT_FALSE(seeded.empty());
  const LiveObject cup = Find(seeded, "BrushCup");
  const LiveObject brush = Find(seeded, "Toothbrush", "BrushCup");
  const LiveObject shelves = Find(seeded, "Bookshelves");
  const LiveObject* looseBook = nullptr;
  for (const auto& o : seeded) {
    if (o.kind == "Book" && o.parent.empty()) looseBook = &o;
  }
  ASSERT_NE(looseBook, nullptr) << "the seed leaves a book on the floor to be put away";
  const LiveObject cookie = Find(seeded, "Cookie", "CookieBox");
  const LiveObject plate = Find(seeded, "Plate");

  // The toothbrush comes out of its cup onto the floor and goes back in; the book goes onto the
  // shelf's free place; a cookie goes from its box onto the plate.
  std::string steps = Open() + ", ";
  steps += PanTo(cup.x) + Drag(brush.x, brush.y + 0.85, cup.x + 1.2, -4.2) + ", ";
  steps += R"({"do": "dump", "what": "objects"}, )";
  steps += Drag(cup.x + 1.2, -4.2 + 0.5, cup.x, cup.y + 0.4) + ", ";
  steps += PanTo(shelves.x - 2.0) + Drag(looseBook->x, looseBook->y + 0.3, shelves.x, shelves.y + 1.5) + ", ";
  steps += PanTo(plate.x) + Drag(cookie.x, cookie.y + 0.1, plate.x, plate.y + 0.15) + ", ";
  steps += R"({"do": "dump", "what": "objects"}, {"do": "restart"}, )" + Open() +
           R"(, {"do": "dump", "what": "objects"}, {"do": "dump", "what": "room"})";
  const Lines lines = Run(steps);

  std::vector<LiveObject> onFloor;
  for (const auto& line : lines) {
    if ((*line).HasMember("objects")) {
      onFloor = Objects({line});
      break;
    }
  }
  const LiveObject* out = ByGuid(onFloor, brush.guid);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->parent, "") << "the toothbrush was taken out of the cup";

  const auto reopened = Objects(lines);
  const engine::JsonValue& room = LastRoom(lines);
  const auto parentOf = [&](const std::string& guid) {
    const LiveObject* o = ByGuid(reopened, guid);
    return o == nullptr ? std::string("(gone)") : o->parent;
  };
  EXPECT_EQ(parentOf(brush.guid), cup.guid);
  EXPECT_EQ(parentOf(looseBook->guid), shelves.guid);
  EXPECT_EQ(parentOf(cookie.guid), plate.guid);
  // The book took the shelf's free place, and says so in its record.
  ASSERT_TRUE(room.HasMember(looseBook->guid.c_str()));
  const engine::JsonValue& book = room[looseBook->guid.c_str()];
  EXPECT_TRUE(book["fixedWithInteractOther"].GetBool());
  EXPECT_GE(book["indexPosFixed"].GetInt(), 0);
  // Nothing else went anywhere.
  EXPECT_EQ(reopened.size(), seeded.size());
}

TEST_F(HouseScenario, OnlyTheFirstRunSeedsTheHouse) {
  const Lines first =
      Run(Open() +
          R"(, {"do": "dump", "what": "room"}, {"do": "dump", "what": "objects"}, {"do": "dump", "what": "plain"})");
  const engine::JsonValue& seeded = LastRoom(first);
  const auto objects = Objects(first);
  // Every shipped record is a live object, and the seed filled every place of the house.
  ASSERT_GT(seeded.MemberCount(), 100u);
  EXPECT_EQ(objects.size(), seeded.MemberCount());
  for (const auto& o : objects) EXPECT_TRUE(seeded.HasMember(o.guid.c_str())) << o.kind;

  // Move one thing, then open the game twice more: the move stays, and no second copy of the
  // seed appears.
  const LiveObject ball = Find(objects, "Ball");
  std::string steps = Open() + ", " + PanTo(ball.x) + Drag(ball.x, ball.y + 0.2, ball.x - 2.0, -4.0) +
                      R"(, {"do": "restart"}, )" + Open() + R"(, {"do": "restart"}, )" + Open() +
                      R"(, {"do": "dump", "what": "room"})";
  const Lines later = Run(steps);
  const engine::JsonValue& room = LastRoom(later);
  EXPECT_EQ(room.MemberCount(), seeded.MemberCount());
  ASSERT_TRUE(room.HasMember(ball.guid.c_str()));
  EXPECT_NEAR(room[ball.guid.c_str()]["localPosX"].GetDouble(), ball.x - 2.0, 0.3);
}

// Put onto a surface, the newest thing draws in front of what was there at that height: the
// octopus on the sofa in front of its cushions, the robot vacuum on the desk in front of the laptop.
TEST_F(HouseScenario, AThingPutOntoASurfaceDrawsInFrontOfWhatWasThere) {
  const auto seeded = Objects(Run(Open() + R"(, {"do": "dump", "what": "objects"})"));
  const LiveObject octopus = Find(seeded, "Octopus");
  const LiveObject robot = Find(seeded, "RobotVacuumCleaner");
  const LiveObject pillow = Find(seeded, "Pillow2", "");
  const LiveObject laptop = Find(seeded, "Laptop");
  std::string steps = Open() + ", " + PanTo(pillow.x) + Drag(octopus.x, octopus.y + 0.3, pillow.x + 0.3, pillow.y) +
                      ", " + PanTo((robot.x + laptop.x) / 2.0) +
                      Drag(robot.x, robot.y + 0.2, laptop.x + 0.2, laptop.y) + R"(, {"do": "dump", "what": "objects"})";
  const auto after = Objects(Run(steps));
  const LiveObject* onSofa = ByGuid(after, octopus.guid);
  const LiveObject* onDesk = ByGuid(after, robot.guid);
  ASSERT_TRUE(onSofa != nullptr && onDesk != nullptr);
  ASSERT_EQ(onSofa->parent, pillow.parent) << "the octopus is on the sofa";
  ASSERT_EQ(onDesk->parent, laptop.parent) << "the robot vacuum is on the desk";
  // Drawn in front: a higher order, or the same order and no further back.
  const auto inFront = [](const LiveObject& a, const LiveObject& b) {
    return a.order > b.order || (a.order == b.order && a.z <= b.z);
  };
  for (const auto& o : after) {
    if (o.parent == pillow.parent && o.guid != octopus.guid) {
      EXPECT_TRUE(inFront(*onSofa, o)) << o.kind << " order " << o.order << " z " << o.z << ", octopus order "
                                       << onSofa->order << " z " << onSofa->z;
    }
  }
  const LiveObject* laptopAfter = ByGuid(after, laptop.guid);
  ASSERT_NE(laptopAfter, nullptr);
  EXPECT_TRUE(inFront(*onDesk, *laptopAfter)) << "laptop order " << laptopAfter->order << " z " << laptopAfter->z
                                              << ", robot order " << onDesk->order << " z " << onDesk->z;
}

// Let go high over the fridge, which nothing stands on, an egg comes down on the floor in front of
// it or on the fridge, wholly on screen: the bottom of the view is 5 below the camera.
TEST_F(HouseScenario, AnEggLetGoOverTheFridgeEndsWhollyOnScreen) {
  const auto seeded = Objects(Run(Open() + R"(, {"do": "dump", "what": "objects"})"));
  LiveObject egg = Find(seeded, "Egg", "EggTray");
  for (const auto& o : seeded) {
    if (o.kind == "Egg" && o.parent == egg.parent && o.x > egg.x) egg = o;
  }
  constexpr double kFridgeX = 29.8;
  for (const double overY : {0.5, -1.0, -2.5}) {
    SCOPED_TRACE(overY);
    const auto at =
        Objects(Run(Open() + ", " + PanTo((egg.x + kFridgeX) / 2.0) + Drag(egg.x, egg.y + 0.2, kFridgeX, overY) +
                    R"(, {"do": "wait", "seconds": 2}, {"do": "dump", "what": "objects"})"));
    const LiveObject* landed = ByGuid(at, egg.guid);
    ASSERT_NE(landed, nullptr);
    EXPECT_GE(landed->y, -5.0 + 0.1 - 1e-4) << "its drawing is above the bottom of the view";
    if (landed->parent.empty()) {
      EXPECT_LE(landed->y, -3.5) << "on the floor band";
    }
    egg = *landed;
  }
}

}  // namespace
