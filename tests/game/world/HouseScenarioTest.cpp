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

}  // namespace
