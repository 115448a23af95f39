/*
 * Pushes SDL events into the real queue and checks the touches and mouse state that the engine's
 * input module reports. A test picks finger or mouse mode with Use, pushes events, and calls
 * Frame, which pumps the queue and then runs one engine frame. Several tests also check which
 * events are left in the queue for the application. Positions are in pixels with y counted from
 * the bottom of the window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlInput.h"
#include "tests/support/TestSupport.h"

namespace {

// The touch of a finger on this frame; a failure rather than a crash when it is not there.
engine::Touch TouchOf(const engine::Input& input, int finger) {
  if (const engine::Touch* t = input.FindTouch(finger)) return *t;
  ADD_FAILURE() << "finger " << finger << " is not touching";
  // Finger -1 with a Canceled phase matches no expected touch, so the caller's own checks fail as
  // well.
  return engine::Touch{-1, engine::TouchPhase::Canceled};
}

using engine::SdlInputSource;
using engine::TouchPhase;

// SDL's real event queue under the dummy video driver (the tests run with SDL_VIDEODRIVER=dummy):
// events are pushed the way the platform would post them and read back through Pump.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Starting SDL can post events of its own; they are dropped so that a test reads back what it
    // pushed itself.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // The fixture's members are built before SDL_Init and destroyed after SDL_Quit, so SDL calls
  // belong between SetUp and TearDown.
  void TearDown() override { SDL_Quit(); }

  SdlInputSource& Use(SdlInputSource::MouseMode mode) {
    SdlInputSource& source = input.AddSource<SdlInputSource>(mode);
    // These tests open no window, so the size is given by hand. Finger positions, which SDL
    // reports as fractions from 0 to 1, are scaled by it.
    source.SetWindowSize(800, 600);
    return source;
  }

  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 3) {
    SDL_Event e;
    // SDL_Event is a union; clearing it leaves the fields not set here at zero instead of stack
    // garbage.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // value on an error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PushMouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PushMouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // The pump comes first, so that events pushed before the call show up in this same engine frame.
  void Frame(SdlInputSource& source) {
    source.Pump();
    f.engine.Frame();
  }

  testsupport::EngineFixture f;
  engine::Input& input = f.engine.Module<engine::Input>();
};

TEST_F(SdlInputTest, FingerEventsBecomeBottomLeftPixelsWithSmallFingerIds) {
  SdlInputSource& source = Use(SdlInputSource::MouseMode::FingerEvents);
  // With this hint on, SDL turns mouse input into finger events, so a mouse still works in finger
  // mode.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "1");
  PushFinger(SDL_FINGERDOWN, 90210, 0.25f, 0.25f);
  Frame(source);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // x is 0.25 * 800 = 200. SDL counts y from the top, so y is (1 - 0.25) * 600 = 450.
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(200, 450));

  PushFinger(SDL_FINGERDOWN, 777, 0.5f, 1.0f);
  PushFinger(SDL_FINGERMOTION, 90210, 0.5f, 0.5f);
  Frame(source);
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(TouchOf(input, 0).phase, TouchPhase::Moved);
  // From (200, 450) to (400, 300): moving down the screen makes y smaller.
  EXPECT_EQ(TouchOf(input, 0).deltaPosition, glm::vec2(200, -150));
  EXPECT_EQ(TouchOf(input, 1).position, glm::vec2(400, 0)) << "SDL's bottom edge is our y 0";

  // Finger 0 lifts; the next new finger takes the freed id 0 while 777 keeps 1.
  PushFinger(SDL_FINGERUP, 90210, 0.5f, 0.5f);
  Frame(source);
  EXPECT_TRUE(input.WasReleasedThisFrame(0));
  PushFinger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Frame(source);
  EXPECT_TRUE(input.WasPressedThisFrame(0));
  EXPECT_EQ(TouchOf(input, 0).position, glm::vec2(80, 540));
  EXPECT_TRUE(input.IsDown(1));
}

TEST_F(SdlInputTest, PressAndReleaseInOnePumpAreBothSeen) {
  SdlInputSource& source = Use(SdlInputSource::MouseMode::FingerEvents);
  PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  Frame(source);
  EXPECT_TRUE(input.WasPressedThisFrame(0));
  // The release is held back for a frame, because a tap that began and ended in one frame would
  // hide one of its two phases. The finger is gone in the third frame.
  Frame(source);
  EXPECT_TRUE(input.WasReleasedThisFrame(0));
  Frame(source);
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputTest, MouseModeMakesTheLeftButtonFingerZero) {
  SdlInputSource& source = Use(SdlInputSource::MouseMode::MouseEvents);
  // Off in this mode, so that SDL does not also report the mouse as a finger.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  PushMouseMotion(10, 10);                                         // hovering is not a touch
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);  // only the left button is a finger
  Frame(source);
  EXPECT_EQ(input.TouchCount(), 0);

  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  Frame(source);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // Mouse events carry whole pixels from the top: 600 - 50 = 550.
  EXPECT_EQ(input.MousePosition(), glm::vec2(100, 550));

  PushMouseMotion(300, 500, SDL_TOUCH_MOUSEID);  // made up by SDL from a touch: not the mouse
  Frame(source);
  EXPECT_EQ(TouchOf(input, 0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.MousePosition(), glm::vec2(100, 550));

  PushMouseMotion(120, 60);
  Frame(source);
  EXPECT_EQ(TouchOf(input, 0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.MousePosition(), glm::vec2(120, 540));

  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 125, 60);
  Frame(source);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // No motion event led to x 125, so the position comes from the release itself.
  EXPECT_EQ(input.MousePosition(), glm::vec2(125, 540));
}

TEST_F(SdlInputTest, FingerModeLeavesMouseEventsAlone) {
  SdlInputSource& source = Use(SdlInputSource::MouseMode::FingerEvents);
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  // False tells the caller that the source made no use of the event.
  EXPECT_FALSE(source.HandleEvent(&e));
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  Frame(source);
  EXPECT_EQ(input.TouchCount(), 0);
  ASSERT_EQ(SDL_PollEvent(&e), 1) << "Pump leaves the mouse events it does not read";
  EXPECT_EQ(e.type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN));
}

TEST_F(SdlInputTest, PumpLeavesTheApplicationItsOwnEvents) {
  SdlInputSource& source = Use(SdlInputSource::MouseMode::FingerEvents);
  SDL_Event quit;
  std::memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // Queued behind the quit event, so Pump has to take the finger from further back and leave the
  // quit in place.
  PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame(source);
  EXPECT_EQ(input.TouchCount(), 1);
  SDL_Event e;
  ASSERT_EQ(SDL_PollEvent(&e), 1);
  EXPECT_EQ(e.type, static_cast<Uint32>(SDL_QUIT));
}

TEST_F(SdlInputTest, WindowEventsResizeAndLosingFocusCancelsEveryFinger) {
  SdlInputSource& source = Use(SdlInputSource::MouseMode::FingerEvents);
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // For a size change, data1 is the new width and data2 the new height.
  e.window.data1 = 1000;
  e.window.data2 = 500;
  EXPECT_FALSE(source.HandleEvent(&e)) << "the application needs its window events too";
  EXPECT_EQ(source.WindowSize(), glm::ivec2(1000, 500));

  PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 2, 0.1f, 0.5f);
  Frame(source);
  // Scaled by the new size: 0.5 * 1000 = 500 and (1 - 0.5) * 500 = 250.
  EXPECT_EQ(TouchOf(input, 0).position, glm::vec2(500, 250));
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Handed over directly, without the queue; both fingers are canceled in the next frame.
  source.HandleEvent(&e);
  Frame(source);
  EXPECT_EQ(TouchOf(input, 0).phase, TouchPhase::Canceled);
  EXPECT_EQ(TouchOf(input, 1).phase, TouchPhase::Canceled);
  PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);  // SDL's late release of a canceled finger is ignored
  Frame(source);
  EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
