#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "tests/game/world/ShippedHouse.h"
#include "tests/support/TestSupport.h"

// A neighbour let go of over furniture in the shipped house: a place for characters takes it, and
// furniture that has none (a shelf, a counter) lets it slide down to the floor in front of it, as
// a child expects, instead of keeping it standing on a board.
namespace {

using housetest::LiveObject;

struct Case {
  const char* name;
  const char* furnitureNode;  // what the neighbour is let go of over, by its live kind and place
  const char* kind;
  double aboveTop;  // how far above the furniture's foot the finger lets go
  bool takesIt;     // the neighbour ends up as its child
};

TEST(CharacterOnFurniture, APlaceTakesTheNeighbourAndAShelfLetsItSlideToTheFloor) {
  const std::vector<Case> cases = {
      {"the sofa: it sits", "Sofa", "Sit_Obj", 1.0, true},
      {"the shelf over the sofa: it slides down to the floor", "ShelfSofa", "None", 0.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir data;
    const auto seeded = housetest::Run(data.Path(), housetest::Open() + R"(, {"do": "dump", "what": "objects"})");
    std::vector<LiveObject> objects;
    for (const auto& line : seeded) {
      if (line->HasMember("objects")) objects = housetest::ObjectsOf(*line);
    }
    const LiveObject* neighbour = nullptr;
    const LiveObject* furniture = nullptr;
    for (const auto& o : objects) {
      if (o.kind == "Player_Obj" && neighbour == nullptr && o.x > 12.1 && o.x < 29.9) neighbour = &o;
    }
    // The furniture is found by its place in the living room: the sofa and the shelf above it.
    for (const auto& o : objects) {
      if (o.kind == c.kind && o.x > 19.0 && o.x < 20.2 && (c.takesIt ? o.y < -3.0 : o.y > -1.0)) furniture = &o;
    }
    ASSERT_NE(neighbour, nullptr) << "a neighbour stands in the living room";
    ASSERT_NE(furniture, nullptr) << c.furnitureNode;
    const auto lines = housetest::Run(
        data.Path(), housetest::Open() +
                         engine::Concat(R"(, {"do": "drag", "from": [)", neighbour->x, ", ", neighbour->y + 1.2,
                                        "], \"to\": [", furniture->x, ", ", furniture->y + c.aboveTop,
                                        R"(], "seconds": 0.6}, {"do": "wait", "seconds": 2}, )") +
                         R"({"do": "dump", "what": "objects"}, {"do": "restart"}, )" + housetest::Open() +
                         R"(, {"do": "dump", "what": "objects"})");
    std::vector<std::vector<LiveObject>> dumps;
    for (const auto& line : lines) {
      if (line->HasMember("objects")) dumps.push_back(housetest::ObjectsOf(*line));
    }
    ASSERT_EQ(dumps.size(), 2u);
    for (const auto& dump : dumps) {
      const LiveObject* after = housetest::ByGuid(dump, neighbour->guid);
      ASSERT_NE(after, nullptr);
      if (c.takesIt) {
        EXPECT_EQ(after->parent, furniture->guid);
      } else {
        EXPECT_EQ(after->parent, "");
        EXPECT_NEAR(after->y, -3.8, 0.3) << "on the floor";
        EXPECT_NEAR(after->x, furniture->x, 1.0) << "in front of the shelf";
      }
    }
  }
}

}  // namespace
