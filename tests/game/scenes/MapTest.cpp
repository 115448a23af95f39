/*
 * Checks the map's moving parts on small scenes built by hand: the cars on their roads, the limits
 * of the camera, the finger pan and the follower. The fixtures wire up a road or a camera, and the
 * tests then step the engine at 1/60 s a frame and compare positions with worked numbers. Cars
 * remove themselves at the end of their road, so the tests hold them by handle when they outlive a
 * drive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/scenes/SceneCameras.h"
#include "game/scenes/map/MapRoads.h"
#include "game/world/CameraBounds.h"
#include "tests/support/TestSupport.h"

namespace {

// --- the cars ---

struct Leg {
  int direction;     // Car_InChoosingMap::kUp..kRight
  glm::vec2 target;  // where the leg drives: waypoint + lane offset
};

// A road list with the given waypoints as one road, and one car started on it.
struct RoadFixture {
  // Turns the points into waypoint nodes and one road that runs through them in order. A road
  // stores indexes into pointList and not the nodes themselves, so two roads can share a waypoint.
  explicit RoadFixture(const std::vector<glm::vec2>& points) {
    engine::Node* roads = fx.scene->CreateNode("Roads");
    list = roads->AddComponent<MapChoosing_RoadList>();
    Road road;
    for (std::size_t i = 0; i < points.size(); ++i) {
      engine::Node* p = roads->CreateChild("P" + std::to_string(i));
      p->SetLocalPosition({points[i], 0.0f});
      list->pointList.emplace_back(p);
      road.point.push_back(static_cast<int>(i));
    }
    list->roads.push_back(road);
    CarTemplate look;
    // The order must be that of the direction numbers, up, down, left, right, since the direction
    // is used as the index. kNames below repeats it for the check in Drive.
    look.dirSprite = {engine::AssetRef{"Up"}, engine::AssetRef{"Down"}, engine::AssetRef{"Left"},
                      engine::AssetRef{"Right"}};
    look.speed = 4.0f;
    look.offsetValue = 0.4f;
    // Pure red by day and pure blue by night, so a single colour channel tells the two looks
    // apart.
    look.dayColor = {1.0f, 0.0f, 0.0f, 1.0f};
    look.nightColor = {0.0f, 0.0f, 1.0f, 1.0f};
    car = Car_InChoosingMap::Build(*roads, look);
    list->carList.emplace_back(car);
    car->StartMoving(*list, 0, false);
  }
  // Drives the car to the end of its road: each leg as it starts, and the seconds it took.
  std::vector<Leg> Drive(double& seconds) {
    // The car is destroyed at the end of its road, and the handle becoming invalid is the sign
    // that the drive is over.
    engine::Handle<Car_InChoosingMap> handle(car);
    std::vector<Leg> legs;
    // No leg has the number -1, so the first leg is recorded too.
    int pos = -1;
    seconds = 0.0;
    // Stops after 3600 frames, one minute of game time, so a car that never leaves fails the check
    // below instead of hanging the test.
    for (int frame = 0; frame < 60 * 60 && handle.IsValid(); ++frame) {
      if (handle->currentPos != pos) {
        pos = handle->currentPos;
        // Recorded before the frame runs, so it is the leg as it begins.
        legs.push_back({handle->Direction(), handle->LegTarget()});
        EXPECT_EQ(handle->spriteRenderer->Sprite().key, kNames[handle->Direction()]);
      }
      fx.engine.Frame();
      seconds += 1.0 / 60.0;
    }
    EXPECT_FALSE(handle.IsValid()) << "the car leaves at its road's end";
    return legs;
  }
  static constexpr const char* kNames[] = {"Up", "Down", "Left", "Right"};
  testsupport::EngineFixture fx;
  MapChoosing_RoadList* list = nullptr;
  Car_InChoosingMap* car = nullptr;
};

TEST(MapCars, KeepToTheRightTurnTheirSpriteAndLeaveAtTheEnd) {
  using C = Car_InChoosingMap;
  struct Case {
    const char* what;
    std::vector<glm::vec2> road;
    std::vector<Leg> legs;
    double seconds;  // about: the road's length at 4 units a second
  };
  // The lane offset of 0.4 goes below the line for right, above it for left, to +x for up and to
  // -x for down. In the right turn the second leg aims at x 8 - 0.4 = 7.6, and 8 + 7.6 units at
  // speed 4 take 3.9 s. In the nudge both steps are 0.5, so the lane for right stays: y is 0.5 -
  // 0.4 = 0.1, and 8.7 units take about 2.2 s.
  const Case cases[] = {
      {"east keeps below the line", {{0, 0}, {8, 0}}, {{C::kRight, {8.0f, -0.4f}}}, 2.0},
      {"west keeps above it", {{8, 0}, {0, 0}}, {{C::kLeft, {0.0f, 0.4f}}}, 2.0},
      // Cars going up and down keep to opposite sides, so they pass each other.
      {"up keeps to the right", {{0, 0}, {0, 8}}, {{C::kUp, {0.4f, 8.0f}}}, 2.0},
      {"down keeps to the left", {{0, 8}, {0, 0}}, {{C::kDown, {-0.4f, 0.0f}}}, 2.0},
      // At a turn the car steps onto the corner of the two lanes.
      {"a right turn", {{0, 0}, {8, 0}, {8, -8}}, {{C::kRight, {8.0f, -0.4f}}, {C::kDown, {7.6f, -8.0f}}}, 3.9},
      {"straight on through a waypoint",
       {{0, 0}, {4, 0}, {8, 0}},
       {{C::kRight, {4.0f, -0.4f}}, {C::kRight, {8.0f, -0.4f}}},
       2.0},
      // Less than a unit on both axes to the next waypoint: the sprite and the lane stay.
      {"a nudge keeps the lane",
       {{0, 0}, {8, 0}, {8.5f, 0.5f}},
       {{C::kRight, {8.0f, -0.4f}}, {C::kRight, {8.5f, 0.1f}}},
       2.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadFixture road(c.road);
    double seconds = 0.0;
    const std::vector<Leg> legs = road.Drive(seconds);
    // Must stop the test when the counts differ, because the loop below indexes both lists
    // together.
    ASSERT_EQ(legs.size(), c.legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
      EXPECT_EQ(legs[i].direction, c.legs[i].direction) << "leg " << i;
      EXPECT_NEAR(legs[i].target.x, c.legs[i].target.x, 1e-4f) << "leg " << i;
      EXPECT_NEAR(legs[i].target.y, c.legs[i].target.y, 1e-4f) << "leg " << i;
    }
    // The margin of 0.15 s is nine frames, room for the steps at corners and the frame in which
    // the car leaves.
    EXPECT_NEAR(seconds, c.seconds, 0.15);
    EXPECT_TRUE(road.list->carList.empty()) << "a car that left is off the list";
  }
}

TEST(MapCars, TakeTheNightLookWithTheirLightsOnlyAtNight) {
  RoadFixture road({{0, 0}, {0, 8}});
  // The fixture has already started the car by day; starting it again on the same road puts it
  // back to its beginning with the night look.
  road.car->StartMoving(*road.list, 0, true);
  const auto& night = road.car->spriteRendererNight;
  EXPECT_EQ(road.car->spriteRenderer->GetColor().b, 1.0f);
  EXPECT_TRUE(night->ActiveSelf());
  // Only the beam of the direction of travel shows.
  std::vector<bool> beams;
  for (const auto& beam : road.car->nightDirSprite) beams.push_back(beam->ActiveSelf());
  // The road leads up, and up is the first of the four directions, so only the first beam is lit.
  EXPECT_EQ(beams, (std::vector<bool>{true, false, false, false}));
  // Goes through the list and not the car, as the map does when the time of day changes.
  road.list->ChangeCarsDayNight(false);
  EXPECT_EQ(road.car->spriteRenderer->GetColor().r, 1.0f);
  EXPECT_FALSE(night->ActiveSelf());
}

// Uses two roads for three cars, so the third has to start over at the first road.
TEST(MapCars, TheMapStartsThreeCarsOnTheFirstRoadsAndKeepsThemComing) {
  testsupport::EngineFixture fx;
  engine::Node* roads = fx.scene->CreateNode("Roads");
  auto* list = roads->AddComponent<MapChoosing_RoadList>();
  for (int i = 0; i < 2; ++i) {
    engine::Node* p = roads->CreateChild("P");
    // The waypoints lie 100 units apart to keep the cars on the road: the final count is right
    // only if none has reached its end.
    p->SetLocalPosition({static_cast<float>(i) * 100.0f, 0.0f, 0.0f});
    list->pointList.emplace_back(p);
  }
  list->roads = {Road{{0, 1}}, Road{{1, 0}}};
  list->car = {CarTemplate{}};
  list->timePerCarSpawn = 1.0f;
  fx.engine.Frame();  // Start: three cars on roads 0, 1, 0
  ASSERT_EQ(list->carList.size(), 3u) << "the next one waits an interval, not to drive inside one of these";
  EXPECT_EQ(list->carList[0]->currentRoads, 0);
  EXPECT_EQ(list->carList[1]->currentRoads, 1);
  EXPECT_EQ(list->carList[2]->currentRoads, 0);
  // 210 frames are 3.5 s, so three more cars have come, one each second. The extra half second
  // keeps the count well away from the moment of a spawn.
  for (int i = 0; i < 60 * 3 + 30; ++i) fx.engine.Frame();
  EXPECT_EQ(list->carList.size(), 6u) << "one more each second";
}

// With a single point there is no leg to drive, so the car must go within one frame and leave the
// list as well.
TEST(MapCars, ARoadOfOneWaypointLeadsNowhere) {
  RoadFixture road({{0, 0}});
  engine::Handle<Car_InChoosingMap> car(road.car);
  road.fx.engine.Frame();
  EXPECT_FALSE(car.IsValid());
  EXPECT_TRUE(road.list->carList.empty());
}

// --- the camera rule ---

TEST(CameraBounds, ClampsTheViewToThePictureAndANarrowPictureToItsRightBound) {
  // The centre may move between minPosX + 8 and maxPosX - 8, which is -12 to 12 for the wide
  // picture. For the narrow one the limits cross, 3 on the left and -3 on the right, and the right
  // one wins whichever way the finger goes.
  struct Case {
    const char* what;
    float minPosX, maxPosX, x, expected;
  };
  // Half a view is 8 units wide here.
  const Case cases[] = {
      {"inside", -20.0f, 20.0f, 3.0f, 3.0f},
      {"past the left edge", -20.0f, 20.0f, -30.0f, -12.0f},
      {"past the right edge", -20.0f, 20.0f, 30.0f, 12.0f},
      {"exactly on the bound", -20.0f, 20.0f, 12.0f, 12.0f},
      {"a narrow picture, finger left", -5.0f, 5.0f, -30.0f, -3.0f},
      {"a narrow picture, finger right", -5.0f, 5.0f, 30.0f, -3.0f},
  };
  for (const Case& c : cases) {
    const CameraBounds bounds = CameraBounds::FromHalfWidth(8.0f, c.minPosX, c.maxPosX);
    EXPECT_EQ(bounds.Clamp(c.x), c.expected) << c.what;
    // The band's limit is half the view less one unit, 8 - 1 = 7, whatever the width of the
    // picture.
    EXPECT_EQ(bounds.borderThresholdLR, 7.0f) << "the edge band is one unit wide";
  }
}

TEST(CameraBounds, EdgeScrollingStartsOnlyBeyondTheBandsLimit) {
  struct Case {
    float pointer;
    int expected;
  };
  // Camera at 10, band limit 7 units either side.
  const Case cases[] = {{10.0f, 0}, {3.0f, 0}, {17.0f, 0}, {2.9f, -1}, {17.1f, 1}, {-100.0f, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CameraBounds::EdgeDirection(c.pointer, 10.0f, 7.0f), c.expected) << "pointer at " << c.pointer;
  }
}

// --- the finger pan ---

struct PanFixture {
  // The bounds are set before the first frame, so the camera is already within them when a test
  // begins. The camera carries the main camera's tag, which is how the rest of the code finds it.
  explicit PanFixture(float minPosX, float maxPosX) {
    engine::Node* camNode = fx.scene->CreateNode("Main Camera");
    camNode->SetTag(engine::Camera::kMainCameraTag);
    camNode->SetLocalPosition({0.0f, 0.0f, -20.0f});
    camera = camNode->AddComponent<engine::Camera>();
    pan = fx.scene->CreateNode("Pan")->AddComponent<CameraMove>();
    pan->minPosX = minPosX;
    pan->maxPosX = maxPosX;
    fx.engine.Frame();
  }
  // Runs a frame for each event, so the pan sees every step by itself and never two in one frame.
  void Push(engine::RawTouchType type, int finger, glm::vec2 at) {
    fx.engine.Module<engine::Input>().Push({type, finger, at});
    fx.engine.Frame();
  }
  float X() const { return camera->node().Position().x; }
  testsupport::EngineFixture fx;
  engine::Camera* camera = nullptr;
  CameraMove* pan = nullptr;
};

TEST(CameraMove, TheSpotTouchedStaysUnderTheFingerUntilThePictureEnds) {
  PanFixture p(-30.0f, 30.0f);  // 1280 x 720: 72 pixels a unit, half a view 8.89 units
  EXPECT_EQ(p.camera->node().Position().z, CameraMove::kCameraZ);
  p.Push(engine::RawTouchType::Down, 0, {640.0f, 360.0f});
  // The finger goes from 640 to 496, 144 pixels or 2 units to the left, so the camera moves 2 to
  // the right. The 60 pixels of height must have no effect.
  p.Push(engine::RawTouchType::Move, 0, {496.0f, 300.0f});  // 2 units left
  EXPECT_NEAR(p.X(), 2.0f, 1e-4f);
  EXPECT_EQ(p.camera->node().Position().y, 0.0f) << "the picture never scrolls vertically";
  // This asks for 3640 / 72, about 50.6 units, far beyond the picture. The camera stops at 30 less
  // half a view, 30 - 8.89 = 21.11.
  p.Push(engine::RawTouchType::Move, 0, {-3000.0f, 300.0f});
  EXPECT_NEAR(p.X(), 30.0f - 1280.0f / 144.0f, 1e-4f) << "stops exactly at the picture's edge";
  p.Push(engine::RawTouchType::Up, 0, {-3000.0f, 300.0f});
  // The finger is up by now, and without that check this move would carry the camera back to 0.
  p.Push(engine::RawTouchType::Move, 0, {640.0f, 300.0f});
  EXPECT_NEAR(p.X(), 30.0f - 1280.0f / 144.0f, 1e-4f) << "no pan without a finger down";
}

TEST(CameraMove, TwoFingersNeitherStartNorContinueAPan) {
  PanFixture p(-30.0f, 30.0f);
  p.Push(engine::RawTouchType::Down, 0, {640.0f, 360.0f});
  // The second finger ends the pan before the first has moved, so the camera stays at 0 from here
  // on.
  p.Push(engine::RawTouchType::Down, 1, {800.0f, 360.0f});
  p.Push(engine::RawTouchType::Move, 0, {400.0f, 360.0f});
  EXPECT_EQ(p.X(), 0.0f);
  p.Push(engine::RawTouchType::Up, 1, {800.0f, 360.0f});
  // The first finger is still down and alone again, but a new pan needs a new press.
  p.Push(engine::RawTouchType::Move, 0, {300.0f, 360.0f});
  EXPECT_EQ(p.X(), 0.0f) << "the pan that a second finger ended does not come back";
}

TEST(CameraMove, APictureNarrowerThanTheScreenKeepsTheCameraAtItsRightBound) {
  PanFixture p(-4.0f, 4.0f);
  // 4 - 8.89 is about -4.89, the right limit; the left one would be +4.89, so the two have
  // crossed.
  const float bound = 4.0f - 1280.0f / 144.0f;
  EXPECT_NEAR(p.X(), bound, 1e-4f);
  p.Push(engine::RawTouchType::Down, 0, {640.0f, 360.0f});
  // Dragged 540 pixels to the left and then to 560 pixels right of the start, so the camera is
  // held against a pull from either side.
  p.Push(engine::RawTouchType::Move, 0, {100.0f, 360.0f});
  EXPECT_NEAR(p.X(), bound, 1e-4f);
  p.Push(engine::RawTouchType::Move, 0, {1200.0f, 360.0f});
  EXPECT_NEAR(p.X(), bound, 1e-4f);
}

TEST(CameraFollow, ClosesAFractionOfTheDistanceEachFrame) {
  testsupport::EngineFixture fx;
  engine::Node* target = fx.scene->CreateNode("Target");
  target->SetLocalPosition({6.0f, 0.0f, 0.0f});
  auto* follow = fx.scene->CreateNode("Follower")->AddComponent<CameraFollow>();
  // The share is speed times frame time, 30 / 60 = 0.5, so x goes 0, 3, 4.5 towards 6 and gets
  // closer without arriving in one step.
  follow->smoothSpeed = 30.0f;  // half the way at 1/60 s a frame
  follow->offset = {0.0f, 2.0f, 0.0f};
  fx.engine.Frame();
  EXPECT_EQ(follow->node().Position().x, 0.0f) << "nothing to follow, nothing moves";
  follow->objectToFollow = engine::Handle<engine::Node>(target);
  fx.engine.Frame();
  EXPECT_NEAR(follow->node().Position().x, 3.0f, 1e-4f);
  // The goal is the target plus the offset, so y heads for 2 and has come half the way.
  EXPECT_NEAR(follow->node().Position().y, 1.0f, 1e-4f);
  fx.engine.Frame();
  EXPECT_NEAR(follow->node().Position().x, 4.5f, 1e-4f);
}

}  // namespace
