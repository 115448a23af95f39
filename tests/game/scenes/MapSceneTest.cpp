/*
 * Plays the shipped map through taps and drags and watches which scene is active afterwards. Each
 * test starts the game afresh and finds its targets by the names of the interface elements.
 * Opening a room takes some frames, so the tests wait for the scene's name to change up to a
 * limit, and where nothing should open they run on for a while before they look.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/InterfaceDump.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/SceneKeys.h"
#include "tests/game/scenes/FlowFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// The shipped map, played with a finger.

TEST(SelectMap, EachBuildingOpensItsRoom) {
  struct Case {
    const char* building;
    const char* room;
  };
  // Each building needs a new game, since the tap leaves the map.
  const Case cases[] = {
      {"BuildingHouse", "GameRoom1"}, {"BuildingSalon", "GameRoom3"}, {"BuildingSchool", "GameRoom4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.building);
    testsupport::TempDir data;
    FlowGame game(data.Path(), "SelectMap");
    ASSERT_TRUE(game.Tap(c.building));
    EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == c.room; }, 3.0));
  }
}

TEST(SelectMap, ABuildingWithoutARoomSaysComingSoonAndTheMapStaysUsable) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "SelectMap");
  // The sign is in the scene from the start and only hidden, so one pointer serves for the whole
  // test.
  engine::Node* sign = game.Eng().ActiveScene()->FindByName("ComingSoonSign");
  ASSERT_NE(sign, nullptr);
  EXPECT_FALSE(sign->ActiveInHierarchy());
  ASSERT_TRUE(game.Tap("BuildingCafe"));
  EXPECT_TRUE(sign->ActiveInHierarchy());
  EXPECT_EQ(game.Scene(), "SelectMap");
  // If the flow still counted as loading a scene after this tap, the map would be stuck, as the
  // last tap below would show.
  EXPECT_FALSE(scene_flow::IsLoadScene(game.Eng())) << "later touches are not ignored";
  game.Run(3.0);
  EXPECT_FALSE(sign->ActiveInHierarchy()) << "the sign goes again by itself";
  ASSERT_TRUE(game.Tap("BuildingHouse"));
  EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1"; }, 3.0));
}

TEST(SelectMap, APanThatStartsOnABuildingMovesTheMapAndOpensNothing) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "SelectMap");
  const auto house = FindTapTarget(ListInterface(game.Eng()), "BuildingHouse");
  ASSERT_TRUE(house);
  // The drag begins in the middle of the building, where a plain tap would have opened it.
  const glm::vec2 from = house->min + house->size * 0.5f;
  engine::ScriptedInput* finger = game.Play().Script();
  ASSERT_TRUE(finger->Drag(from, from + glm::vec2{300.0f, 0.0f}, 0.4, 0.05, engine::InputSpace::Screen));
  ASSERT_TRUE(game.RunUntil([&] { return !finger->IsBusy(0); }, 2.0));
  // Runs on after the finger is done, so a room that was wrongly being opened would have time to
  // appear.
  game.Run(1.0);
  EXPECT_EQ(game.Scene(), "SelectMap");
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The finger went 300 pixels to the right and the map with it, which means the camera moved
  // left, to a smaller x.
  EXPECT_LT(camera->node().Position().x, -3.0f) << "the map followed the finger to the house's side";
  // The building rode along with the map and still opens its room.
  ASSERT_TRUE(game.Tap("BuildingHouse"));
  EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1"; }, 3.0));
}

TEST(SelectMap, CarsDriveByDayAndByNight) {
  for (int night : {0, 1}) {
    SCOPED_TRACE(night ? "night" : "day");
    testsupport::TempDir data;
    FlowGame game(data.Path());
    // Stored before the map loads, so the cars are made with the right look from the start.
    game.Play().Plain().SetInt("Weather_DayNight", night);
    game.Eng().Scenes().LoadScene("SelectMap");
    game.Run(6.0);
    int cars = 0;
    int lit = 0;
    for (const auto& n : game.Eng().ActiveScene()->FindByName("Roads")->Children()) {
      // Roads may hold other children beside the cars, so they are picked by name.
      if (n->Name() != "Car") continue;
      ++cars;
      if (n->Find("Night")->ActiveSelf()) ++lit;
    }
    EXPECT_GE(cars, 3) << "cars keep coming";
    // At night each car must be lit and by day none, however many there are at that moment.
    EXPECT_EQ(lit, night ? cars : 0);
  }
}

}  // namespace
