/*
 * Feeds raw touch events into the input module and checks what the game sees on each frame. Push
 * only queues an event, and the next engine frame turns it into touch phases, positions and press
 * or release flags. When one frame brings a press and a release, the later change waits for a
 * following frame, so many tests step frame by frame. Mouse emulation, interface hits, tap series
 * and conversion to world space are checked on the same path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"

namespace {

// The touch of a finger on this frame; a failure rather than a crash when it is not there.
engine::Touch TouchOf(const engine::Input& input, int finger) {
  // Returns a copy, so the caller's touch does not change when later frames run.
  if (const engine::Touch* t = input.FindTouch(finger)) return *t;
  ADD_FAILURE() << "finger " << finger << " is not touching";
  return engine::Touch{-1, engine::TouchPhase::Canceled};
}

using engine::RawTouch;
using engine::RawTouchType;
using engine::TouchPhase;

// The phase of one finger on the current frame, or "none".
std::string PhaseOf(const engine::Input& input, int finger) {
  const engine::Touch* t = input.FindTouch(finger);
  if (t == nullptr) return "none";
  switch (t->phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

class InputTest : public ::testing::Test {
 protected:
  testsupport::EngineFixture f;
  // Initialised from f, so it must stay declared after it.
  engine::Input& input = f.engine.Module<engine::Input>();

  // Nothing is visible to the game until Frame runs, so a test can pile up several events for one
  // frame.
  void Push(RawTouchType type, int finger, glm::vec2 at) { input.Push(RawTouch{type, finger, at}); }
  void Frame() { f.engine.Frame(); }
};

// Whatever one frame brings, every press is seen as Began and every release as Ended or Canceled,
// each on a frame of its own, in order.
TEST_F(InputTest, NoPressOrReleaseIsLostWhenOneFrameBringsSeveral) {
  // One scripted burst of events, with the phase expected on each frame that follows; the length
  // of phases decides how many frames are run.
  struct Case {
    const char* name;
    std::vector<RawTouchType> events;  // all in one frame
    std::vector<std::string> phases;   // finger 0 on that frame and the frames after
  };
  using T = RawTouchType;
  // The move in the second case takes no frame of its own; only presses and releases are spread
  // out. In the last case the finger stays down without new events, so its second touch goes on as
  // Stationary.
  const Case cases[] = {
      {"press and release", {T::Down, T::Up}, {"Began", "Ended", "none"}},
      {"press, move and release", {T::Down, T::Move, T::Up}, {"Began", "Ended", "none"}},
      {"press and cancel", {T::Down, T::Cancel}, {"Began", "Canceled", "none"}},
      {"two taps", {T::Down, T::Up, T::Down, T::Up}, {"Began", "Ended", "Began", "Ended", "none"}},
      {"tap then press", {T::Down, T::Up, T::Down}, {"Began", "Ended", "Began", "Stationary"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float x = 10.0f;
    // Each event lands 10 pixels further right, at x = 20, 30, 40 and so on, so the events of a
    // burst differ in position.
    for (T type : c.events) Push(type, 0, {x += 10.0f, 50.0f});
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < c.phases.size(); ++i) {
      Frame();
      seen.push_back(PhaseOf(input, 0));
      // The flags must agree with the phase on each frame, including the frames where the finger
      // is gone.
      EXPECT_EQ(input.WasPressedThisFrame(0), seen.back() == "Began");
      EXPECT_EQ(input.WasReleasedThisFrame(0), seen.back() == "Ended" || seen.back() == "Canceled");
    }
    EXPECT_EQ(seen, c.phases);
    // Leave the finger up for the next case.
    Push(T::Up, 0, {0, 0});
    // One frame may show the release and the next drops the touch. For a finger already up, the
    // extra release is ignored.
    f.engine.RunFrames(2);
    ASSERT_EQ(input.TouchCount(), 0);
  }
}

TEST_F(InputTest, ReleaseHeldOverAFrameStillCarriesItsPositionAndMovement) {
  Push(RawTouchType::Down, 0, {100, 100});
  Push(RawTouchType::Move, 0, {110, 100});
  Push(RawTouchType::Up, 0, {130, 90});
  Frame();
  // Copied rather than referenced, because the next frame changes the touch and pressFrame is
  // compared afterwards.
  const engine::Touch began = input.GetTouch(0);
  EXPECT_EQ(began.phase, TouchPhase::Began);
  EXPECT_EQ(began.startPosition, glm::vec2(100, 100));
  // The move arrived in the same frame as the press and is merged into it: the start stays at
  // (100, 100) while the position is already (110, 100).
  EXPECT_EQ(began.position, glm::vec2(110, 100));
  EXPECT_EQ(began.deltaPosition, glm::vec2(10, 0));
  Frame();
  const engine::Touch ended = input.GetTouch(0);
  EXPECT_EQ(ended.phase, TouchPhase::Ended);
  EXPECT_EQ(ended.position, glm::vec2(130, 90));
  // Measured from the position last shown, (110, 100), to the release at (130, 90), not from the
  // start of the touch.
  EXPECT_EQ(ended.deltaPosition, glm::vec2(20, -10));
  EXPECT_EQ(ended.pressFrame, began.pressFrame);
}

TEST_F(InputTest, TwoFingersAreTrackedApartAndKeepTheOrderTheyBegan) {
  Push(RawTouchType::Down, 1, {500, 300});
  Push(RawTouchType::Down, 0, {100, 100});
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  // The list follows the order of pressing, not the finger numbers, so an index must not be used
  // as a finger id.
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).fingerId, 0);

  Push(RawTouchType::Move, 1, {520, 330});
  Frame();
  EXPECT_EQ(PhaseOf(input, 0), "Stationary");
  EXPECT_EQ(PhaseOf(input, 1), "Moved");
  EXPECT_EQ(TouchOf(input, 1).deltaPosition, glm::vec2(20, 30));
  EXPECT_EQ(TouchOf(input, 0).deltaPosition, glm::vec2(0, 0));

  Push(RawTouchType::Up, 1, {520, 330});
  Frame();
  // On its release frame a finger is still listed and reported as released, though it no longer
  // counts as down. It leaves the list one frame later.
  EXPECT_TRUE(input.WasReleasedThisFrame(1));
  EXPECT_TRUE(input.IsDown(0));
  EXPECT_FALSE(input.IsDown(1));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.FindTouch(1), nullptr);
}

TEST_F(InputTest, MouseButtonZeroIsFingerZeroAndItsPositionOutlivesTheTouch) {
  Push(RawTouchType::Down, 0, {200, 150});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(1)) << "only the primary button exists";
  Push(RawTouchType::Move, 0, {260, 170});
  Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.MousePosition(), glm::vec2(260, 170));
  Push(RawTouchType::Up, 0, {270, 175});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // On the release frame the button already reads as up, while GetMouseButtonUp is true for that
  // frame alone.
  EXPECT_FALSE(input.GetMouseButton(0));
  Frame();
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_EQ(input.MousePosition(), glm::vec2(270, 175)) << "a drop after release still knows where it was";
}

TEST_F(InputTest, InterfaceTestIsAskedOnceWhenATouchBegins) {
  int asked = 0;
  bool panelShown = true;
  // The lambda reads panelShown by reference, so changing it later would alter the answer if the
  // test were asked again.
  input.SetInterfaceHitTest([&](glm::vec2 p) {
    ++asked;
    return panelShown && p.x < 100.0f;
  });
  Push(RawTouchType::Down, 0, {50, 50});
  Push(RawTouchType::Down, 1, {500, 50});
  Frame();
  EXPECT_TRUE(input.IsPointerOverInterface(0));
  EXPECT_FALSE(input.IsPointerOverInterface(1));
  // Sliding off the panel, or the panel closing, does not change where the touch began.
  panelShown = false;
  Push(RawTouchType::Move, 0, {400, 50});
  Frame();
  EXPECT_TRUE(input.IsPointerOverInterface(0));
  // Two presses over two frames make two calls; asking for each finger on each frame would have
  // made four.
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(input.IsPointerOverInterface(7)) << "a finger that is not touching is over nothing";
}

TEST_F(InputTest, QuickNearbyPressesCountAsTapsOfOneSeries) {
  struct Case {
    const char* name;
    // The frame that shows the second press is counted too.
    int framesBetween;  // from the first release to the second press
    glm::vec2 second;
    int tapCount;
  };
  const Case cases[] = {
      {"quick and near", 5, {105, 102}, 2},
      {"too slow", 30, {100, 100}, 1},
      {"too far", 5, {300, 100}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Push(RawTouchType::Down, 0, {100, 100});
    Frame();
    Push(RawTouchType::Up, 0, {100, 100});
    Frame();
    // For 5 frames, 4 pass idle here and the fifth is the one that brings the second press.
    f.engine.RunFrames(c.framesBetween - 1);
    Push(RawTouchType::Down, 0, c.second);
    Frame();
    ASSERT_TRUE(input.WasPressedThisFrame(0));
    // The near press is about 5 pixels away and continues the series with 2; waiting too long or
    // landing 200 pixels away starts again at 1.
    EXPECT_EQ(TouchOf(input, 0).tapCount, c.tapCount);
    Push(RawTouchType::Cancel, 0, c.second);  // a cancel ends any series
    f.engine.RunFrames(2);
  }
}

TEST_F(InputTest, TouchWorldPositionGoesThroughTheMainCamera) {
  engine::LogCapture log;
  Push(RawTouchType::Down, 0, {640 + 72, 360});
  Frame();
  EXPECT_EQ(input.TouchWorldPosition(0), glm::vec2(640 + 72, 360));
  EXPECT_EQ(input.ScreenToWorld({1, 2}), glm::vec2(1, 2));
  // Two conversions were made without a camera, yet the warning is logged once.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"INPUT: no main camera; touch world positions are screen positions"});

  engine::Node* cam = f.scene->CreateNode("Main Camera");
  cam->SetPosition({3.0f, 1.0f, -20.0f});
  cam->AddComponent<engine::Camera>();
  const glm::vec2 world = input.TouchWorldPosition(0);
  // The touch is 72 pixels right of the centre (640, 360), which is one world unit for this
  // camera: 3 + 1 = 4. It lies at the centre's height, so y is the camera's own 1.
  EXPECT_NEAR(world.x, 4.0f, 1e-4f);
  EXPECT_NEAR(world.y, 1.0f, 1e-4f);
}

TEST_F(InputTest, TouchIndexOutOfRangeIsLoggedAndGivesNoFinger) {
  engine::LogCapture log;
  const engine::Touch& t = input.GetTouch(0);
  // A bad index still returns a usable reference, to a touch with finger -1 that is not down, so
  // callers need not expect a null.
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_FALSE(t.IsDown());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"INPUT: touch index 0 is out of range (0 touches)"});
}

TEST_F(InputTest, StrayMovesAndReleasesOfUnknownFingersAreIgnored) {
  Push(RawTouchType::Move, 3, {10, 10});
  Push(RawTouchType::Up, 4, {10, 10});
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  // Had the stray move of finger 3 stayed queued, this press could have been seen a frame late.
  Push(RawTouchType::Down, 3, {20, 20});
  Frame();
  EXPECT_TRUE(input.WasPressedThisFrame(3)) << "nothing was left waiting in front of the press";
}

}  // namespace
