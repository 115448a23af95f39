/*
 * Checks how a camera maps between world, screen and viewport points, which camera counts as main,
 * the order cameras draw in, and what happens to bad sizes. A camera takes its position and
 * rotation from its node and has its own orthographic size, while the screen size is set once in
 * the Cameras module for all of them. Expected values rest on two relations: half the visible
 * height is the orthographic size, and half the width is that times the screen's aspect. One
 * fixture builds cameras in code, the other loads them from JSON templates.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Camera;
using engine::Cameras;

constexpr float kTolerance = 1e-3f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The default position looks along +z at the plane z = 0 from 20 units away, which is where the
  // z of 20 in the expected screen points comes from.
  Camera* MakeCamera(const std::string& name, glm::vec3 position = {0.0f, 0.0f, -20.0f}) {
    engine::Node* node = f.scene->CreateNode(name);
    node->SetPosition(position);
    return node->AddComponent<Camera>();
  }
  Cameras& cameras() { return f.engine.Module<Cameras>(); }

  testsupport::EngineFixture f;
};

TEST_F(CameraTest, MapsTheViewCornersAndCentreToTheScreenWithTheOriginBottomLeft) {
  Camera* cam = MakeCamera("Cam", {0.0f, 0.0f, -20.0f});
  // The fixture starts at 1280 x 720 and size 5, so a world unit is 720 / 10 = 72 pixels and half
  // the width is about 8.89 units.
  const float halfWidth = 5.0f * 1280.0f / 720.0f;
  struct Case {
    const char* name;
    glm::vec3 world;
    glm::vec3 screen;
  };
  const Case cases[] = {
      {"centre", {0, 0, 0}, {640, 360, 20}},
      {"bottom-left", {-halfWidth, -5, 0}, {0, 0, 20}},
      {"top-right", {halfWidth, 5, 0}, {1280, 720, 20}},
      {"top edge is up", {0, 5, 0}, {640, 720, 20}},
      {"behind the sprites", {0, 0, 7}, {640, 360, 27}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
  }
  // x and y are fractions of the view, here the bottom-right corner, but z stays the distance in
  // world units.
  ExpectNear(cam->WorldToViewportPoint({halfWidth, -5, 0}), {1, 0, 20});
}

// Round trips at several screens, sizes, positions and rotations, each through every route.
TEST_F(CameraTest, ConversionsRoundTripForMovedResizedAndTurnedCameras) {
  struct Case {
    const char* name;
    int width, height;
    float size;
    glm::vec3 position;
    glm::vec3 euler;
  };
  const Case cases[] = {
      {"landscape phone", 1280, 720, 5.0f, {0, 0, -20}, {0, 0, 0}},
      {"tablet moved", 1024, 768, 7.5f, {12.5f, -3.0f, -20}, {0, 0, 0}},
      {"portrait zoomed in", 720, 1280, 2.0f, {-4, 9, -10}, {0, 0, 0}},
      {"turned", 1280, 720, 5.0f, {3, 2, -20}, {0, 0, 30}},
      {"mirrored", 1280, 720, 5.0f, {3, 2, -20}, {0, 180, 0}},
  };
  // Some points lie far outside the view, and the mirrored camera has them behind it, giving a
  // negative screen z. Nothing may be clamped on the way, or the way back would miss.
  const glm::vec3 points[] = {{0, 0, 0}, {3.25f, -1.5f, 0}, {-20, 11, 4}, {0.5f, 0.5f, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cameras().SetScreenSize(c.width, c.height);
    Camera* cam = MakeCamera(c.name, c.position);
    cam->SetOrthographicSize(c.size);
    cam->node().SetEulerAngles(c.euler);
    for (const glm::vec3& p : points) {
      const glm::vec3 screen = cam->WorldToScreenPoint(p);
      ExpectNear(cam->ScreenToWorldPoint(screen), p);
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
      ExpectNear(cam->ScreenToViewportPoint(screen), cam->WorldToViewportPoint(p));
      ExpectNear(cam->ViewportToScreenPoint(cam->WorldToViewportPoint(p)), screen);
    }
    // The centre of the screen is always the camera itself.
    const glm::vec3 centre = cam->ScreenToWorldPoint({c.width / 2.0f, c.height / 2.0f, 0.0f});
    ExpectNear(centre, c.position);
  }
}

TEST_F(CameraTest, ViewportEdgesFollowAspectAndOrthographicSize) {
  struct Case {
    const char* name;
    int width, height;
    float size;
    float halfWidth;
  };
  const Case cases[] = {
      {"16:9 size 5", 1280, 720, 5.0f, 5.0f * 16.0f / 9.0f},
      {"4:3 size 5", 1024, 768, 5.0f, 5.0f * 4.0f / 3.0f},
      {"16:9 size 3", 1920, 1080, 3.0f, 3.0f * 16.0f / 9.0f},
      {"19.5:9 size 6.5", 2340, 1080, 6.5f, 6.5f * 2340.0f / 1080.0f},
  };
  // One camera is kept through all the cases, so a result left over from the previous screen or
  // size would show. At 2340 x 1080 and size 6.5 the half width is 14.08, giving edges at -12.08
  // and 16.08.
  Camera* cam = MakeCamera("Cam", {2.0f, -1.0f, -20.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cameras().SetScreenSize(c.width, c.height);
    cam->SetOrthographicSize(c.size);
    EXPECT_NEAR(cam->ViewportEdgeWorldX(0.0f), 2.0f - c.halfWidth, kTolerance);
    EXPECT_NEAR(cam->ViewportEdgeWorldX(1.0f), 2.0f + c.halfWidth, kTolerance);
    const Camera::WorldRect rect = cam->VisibleWorldRect();
    EXPECT_NEAR(rect.min.x, 2.0f - c.halfWidth, kTolerance);
    EXPECT_NEAR(rect.max.x, 2.0f + c.halfWidth, kTolerance);
    EXPECT_NEAR(rect.min.y, -1.0f - c.size, kTolerance);
    EXPECT_NEAR(rect.max.y, -1.0f + c.size, kTolerance);
  }
}

TEST_F(CameraTest, FollowsItsNodeWorldPositionIncludingParents) {
  engine::Node* rig = f.scene->CreateNode("Rig");
  rig->SetPosition({10.0f, 0.0f, 0.0f});
  engine::Node* node = rig->CreateChild("Cam");
  node->SetLocalPosition({0.0f, 2.0f, -20.0f});
  Camera* cam = node->AddComponent<Camera>();
  ExpectNear(cam->ScreenToWorldPoint({640, 360, 20}), {10, 2, 0});
  EXPECT_NEAR(cam->ViewportEdgeWorldX(0.0f), 10.0f - 5.0f * 16.0f / 9.0f, kTolerance);

  // Only the parent moves here, so the camera has to pick up the change through its node without
  // being touched itself.
  rig->SetPosition({-3.0f, 0.0f, 0.0f});
  ExpectNear(cam->ScreenToWorldPoint({640, 360, 20}), {-3, 2, 0});
  // 72 pixels per world unit at size 5 on a 720-pixel screen.
  ExpectNear(cam->WorldToScreenPoint({-2, 2, 0}), {640 + 72, 360, 20});
}

TEST_F(CameraTest, TurnedCameraShowsWhatIsOnItsLeftAboveTheCentre) {
  Camera* cam = MakeCamera("Cam");
  cam->node().SetEulerAngles({0.0f, 0.0f, 90.0f});
  // Turned a quarter anticlockwise, the camera's up points along world -x.
  ExpectNear(cam->WorldToScreenPoint({-1, 0, 0}), {640, 360 + 72, 20});
  // The camera's right now points along world +y, so one unit up lands 72 pixels to the right of
  // centre.
  ExpectNear(cam->WorldToScreenPoint({0, 1, 0}), {640 + 72, 360, 20});
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::Main(), first);
  EXPECT_TRUE(first->IsMain());

  second->node().SetTag(Camera::kMainCameraTag);
  EXPECT_EQ(Camera::Main(), second);
  EXPECT_FALSE(first->IsMain());

  second->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  second->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), second);

  // An inactive node takes its camera out just as disabling the component does, and the tag
  // doesn't bring it back.
  second->node().SetActive(false);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), first);

  // The second camera's node is still inactive, so there is nothing to fall back to. Destruction
  // is completed by the flush below, yet the camera must stop being main at once.
  f.engine.Destroy(&first->node());
  EXPECT_EQ(Camera::Main(), nullptr) << "a camera being destroyed is no longer main";
  f.engine.FlushDestroyed();
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, DrawOrderIsByDepthThenByEnableOrder) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  Camera* c = MakeCamera("C");
  a->SetDepth(1.0f);
  b->SetDepth(-1.0f);
  c->SetDepth(1.0f);
  // B has the lowest depth and comes first; A and C tie at 1 and keep the order they were made in.
  EXPECT_EQ(cameras().InDrawOrder(), (std::vector<Camera*>{b, a, c}));
}

TEST_F(CameraTest, BadSizesAreLoggedAndTheLastGoodValueKept) {
  Camera* cam = MakeCamera("Cam");
  engine::LogCapture log;
  cam->SetOrthographicSize(0.0f);
  cam->SetOrthographicSize(-2.0f);
  cameras().SetScreenSize(0, 720);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "CAMERA: orthographicSize 0 is not a positive number; keeping 5",
                             "CAMERA: orthographicSize -2 is not a positive number; keeping 5",
                             "CAMERA: screen size 0x720 is not positive; keeping 1280x720",
                         }));
  EXPECT_EQ(cam->OrthographicSize(), 5.0f);
  EXPECT_EQ(cam->ScreenSize(), glm::vec2(1280, 720));
}

class CameraTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f = std::make_unique<testsupport::EngineFixture>(dir.Path());
    // The registry has to know the Camera type before a template that names it is instantiated.
    // The other fixture doesn't need this because it adds cameras by their C++ type.
    engine::RegisterCameraComponents(f->engine.Scenes().Registry());
  }
  // Declared before the engine fixture, so it is destroyed after it and the directory outlives the
  // engine that was given its path.
  testsupport::TempDir dir;
  std::unique_ptr<testsupport::EngineFixture> f;
};

TEST_F(CameraTemplateTest, LoadsAuthoredFieldsUnderTheNameCamera) {
  dir.Write("templates/RoomCamera.json", R"({"format": 1, "root": {
    "name": "Main Camera", "tag": "MainCamera", "position": [4, 1, -20],
    "components": [{"type": "Camera", "fields": {
      "orthographicSize": 6.5, "depth": -1, "backgroundColor": "#336699"}}]}})");
  auto made = f->engine.Scenes().InstantiateNow("RoomCamera", *f->scene);
  ASSERT_TRUE(made.ok()) << made.error();
  Camera* cam = (*made)->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->OrthographicSize(), 6.5f);
  EXPECT_FLOAT_EQ(cam->Depth(), -1.0f);
  EXPECT_FLOAT_EQ(cam->BackgroundColor().b, 0x99 / 255.0f);
  EXPECT_EQ(Camera::Main(), cam);
  EXPECT_NEAR(cam->ViewportEdgeWorldX(1.0f), 4.0f + 6.5f * 16.0f / 9.0f, kTolerance);
}

TEST_F(CameraTemplateTest, AuthoredSizeThatIsNotPositiveIsLoggedOnceAndReplaced) {
  dir.Write("templates/FlatCamera.json", R"({"format": 1, "root": {
    "name": "Cam", "components": [{"type": "Camera", "fields": {"orthographicSize": 0}}]}})");
  engine::LogCapture log;
  auto made = f->engine.Scenes().InstantiateNow("FlatCamera", *f->scene);
  ASSERT_TRUE(made.ok()) << made.error();
  // A component being loaded has no earlier good value to keep, so 5 is used instead, and the
  // message names the node.
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"CAMERA: orthographicSize 0 on 'Cam' is not a positive number; using 5"});
  EXPECT_EQ((*made)->GetComponent<Camera>()->OrthographicSize(), 5.0f);
}

}  // namespace
