/*
 * Plays finger gestures from code and checks, frame by frame, what the input module then reports.
 * The fixture builds a scene with a main camera and adds a scripted source to the input module. A
 * test queues gestures on the script, which take effect only as frames run, and then reads phases,
 * positions and deltas back from the input. Play runs a whole gesture and records it, while tests
 * that must act between frames step the engine themselves. The expected frame counts rest on 60
 * frames to the second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"

namespace {

// The touch of a finger on this frame; a failure rather than a crash when it is not there.
engine::Touch TouchOf(const engine::Input& input, int finger) {
  if (const engine::Touch* t = input.FindTouch(finger)) return *t;
  // ADD_FAILURE marks the test as failed but does not stop it, so the caller still needs a value
  // to read. It gets finger -1, which the script refuses as a finger id.
  ADD_FAILURE() << "finger " << finger << " is not touching";
  return engine::Touch{-1, engine::TouchPhase::Canceled};
}

using engine::InputSpace;
using engine::TouchPhase;

constexpr float kPixelTolerance = 1e-2f;

// What finger 0 looked like on one frame.
struct Sample {
  TouchPhase phase;
  glm::vec2 position;
  glm::vec2 delta;
  // Worked out during the frame itself, since the same pixel maps to another world point once the
  // camera moves.
  glm::vec2 world;
};

class ScriptedInputTest : public ::testing::Test {
 protected:
  ScriptedInputTest() {
    cameraNode = f.scene->CreateNode("Main Camera");
    cameraNode->SetTag(engine::Camera::kMainCameraTag);
    // With the camera here the world origin is at pixel (640, 360). The view is 10 units high, and
    // 720 / 10 gives the 72 pixels per unit.
    cameraNode->SetPosition({0.0f, 0.0f, -20.0f});
    cameraNode->AddComponent<engine::Camera>();  // size 5 on 1280 x 720: 72 pixels per unit
  }

  // Runs frames until the script is idle, recording finger 0 on each.
  std::vector<Sample> Play(int finger = 0) {
    std::vector<Sample> out;
    // The guard turns a script that never goes idle into a failed expectation instead of an
    // endless loop. The busy check comes before each frame, so the loop ends right after the frame
    // that delivers the last event, and a caller can still ask the input about that frame's
    // release.
    for (int guard = 0; guard < 1000 && script.IsBusy(); ++guard) {
      f.engine.Frame();
      // A frame on which the finger is not touching adds no sample, so an index is a frame number
      // only when the gesture begins with a press on the first frame.
      if (const engine::Touch* t = input.FindTouch(finger)) {
        out.push_back(Sample{t->phase, t->position, t->deltaPosition, input.ScreenToWorld(t->position)});
      }
    }
    EXPECT_FALSE(script.IsBusy());
    return out;
  }

  // The order of these members matters: input is taken from the engine in f, and script is added
  // to input. The constructor's body runs after all of them, so the scene is there to take the
  // camera.
  testsupport::EngineFixture f;
  engine::Node* cameraNode = nullptr;
  engine::Input& input = f.engine.Module<engine::Input>();
  engine::ScriptedInput& script = input.AddSource<engine::ScriptedInput>(f.engine);
};

std::vector<TouchPhase> Phases(const std::vector<Sample>& samples) {
  std::vector<TouchPhase> out;
  for (const Sample& s : samples) out.push_back(s.phase);
  return out;
}

TEST_F(ScriptedInputTest, DragGoesBeganHeldMovedEndedAndItsDeltasAddUpToThePath) {
  const glm::vec2 from(100, 100);
  const glm::vec2 to(400, 250);
  ASSERT_TRUE(script.Drag(from, to, 0.5, 0.05, InputSpace::Screen));
  const std::vector<Sample> samples = Play();

  // Pressed on one frame, held for 0.05 s (3 frames), 30 one-frame steps, the last with the release.
  std::vector<TouchPhase> expected{TouchPhase::Began};
  expected.insert(expected.end(), 3, TouchPhase::Stationary);
  expected.insert(expected.end(), 29, TouchPhase::Moved);
  expected.push_back(TouchPhase::Ended);
  // Ends the test on a mismatch, because the code below reads the first and last samples and takes
  // index 3 as the last held frame.
  ASSERT_EQ(Phases(samples), expected);

  EXPECT_EQ(samples.front().position, from);
  EXPECT_EQ(samples.back().position, to);
  glm::vec2 sum(0.0f);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    sum += samples[i].delta;
    // Evenly along the straight line: step k of 30 is k/30 of the way.
    const float k = i < 4 ? 0.0f : static_cast<float>(i - 3) / 30.0f;
    // The press and the hold fill samples 0 to 3, all at the start. Sample 4 is step 1, at x = 100
    // + 300 / 30 = 110, and sample 33 is step 30, at x = 400.
    EXPECT_NEAR(samples[i].position.x, from.x + (to.x - from.x) * k, kPixelTolerance);
    EXPECT_NEAR(samples[i].position.y, from.y + (to.y - from.y) * k, kPixelTolerance);
  }
  EXPECT_NEAR(sum.x, to.x - from.x, kPixelTolerance);
  EXPECT_NEAR(sum.y, to.y - from.y, kPixelTolerance);
  EXPECT_EQ(input.TouchCount(), 1) << "the release is seen on the frame the script goes idle";
  f.engine.Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(ScriptedInputTest, WorldSpaceDragFollowsItsPathInTheWorld) {
  // Away from the origin, so that a conversion that left out the camera's position would miss the
  // path.
  cameraNode->SetPosition({6.0f, -2.0f, -20.0f});
  const glm::vec2 from(4.0f, -3.0f);
  const glm::vec2 to(9.0f, 1.0f);
  ASSERT_TRUE(script.Drag(from, to, 0.25, 0.0));
  const std::vector<Sample> samples = Play();
  ASSERT_GE(samples.size(), 3u);
  EXPECT_NEAR(samples.front().world.x, from.x, 1e-4f);
  EXPECT_NEAR(samples.front().world.y, from.y, 1e-4f);
  EXPECT_NEAR(samples.back().world.x, to.x, 1e-4f);
  EXPECT_NEAR(samples.back().world.y, to.y, 1e-4f);
  // Below the 0 that the first sample gives, so the first comparison passes.
  float lastAlong = -1.0f;
  for (const Sample& s : samples) {
    // On the segment (no sideways error), and always further along it.
    const glm::vec2 d = to - from;
    const glm::vec2 rel = s.world - from;
    // The cross product is the sideways distance times the length of d, about 6.4 here, so it is
    // zero just when the point is on the line.
    EXPECT_NEAR(rel.x * d.y - rel.y * d.x, 0.0f, 1e-3f);
    // The share of the path covered so far: 0 at from, 1 at to.
    const float along = glm::dot(rel, d) / glm::dot(d, d);
    EXPECT_GE(along, lastAlong);
    lastAlong = along;
  }
}

TEST_F(ScriptedInputTest, WorldPositionsUseTheCameraWhereItIsWhenTheEventIsApplied) {
  ASSERT_TRUE(script.Press(0, {5.0f, 0.0f}));
  // The camera moves after the call but before the frame applies it.
  cameraNode->SetPosition({5.0f, 0.0f, -20.0f});
  f.engine.Frame();
  // World x 5 seen from a camera at x 5 is the middle of the screen. Converted at the time of the
  // call, with the camera still at 0, it would have been x = 640 + 5 * 72 = 1000.
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(640, 360));

  // A move to a world point starts from where the finger is; the target goes through the camera
  // of each frame, so a camera that pans under the moving finger shifts the screen path.
  ASSERT_TRUE(script.MoveTo(0, {6.0f, 1.0f}, 2.0 / 60.0));
  // The move lasts two frames, so one step is taken before the camera pans and one after.
  f.engine.Frame();
  cameraNode->SetPosition({7.0f, 0.0f, -20.0f});
  f.engine.Frame();
  EXPECT_FALSE(script.IsBusy(0));
  const glm::vec2 screen = input.GetTouch(0).position;
  // The target is now 1 unit left of the camera and 1 unit above it, which is 72 pixels each way
  // from the centre.
  EXPECT_NEAR(screen.x, 640.0f - 72.0f, kPixelTolerance);
  EXPECT_NEAR(screen.y, 360.0f + 72.0f, kPixelTolerance);
  const glm::vec2 world = input.TouchWorldPosition(0);
  EXPECT_NEAR(world.x, 6.0f, 1e-4f);
  EXPECT_NEAR(world.y, 1.0f, 1e-4f);
}

TEST_F(ScriptedInputTest, TapIsHeldForItsTimeAndTheScriptIsBusyUntilTheReleaseIsSeen) {
  struct Case {
    const char* name;
    double held;
    int stationaryFrames;
  };
  // The release takes the last frame of the hold: 0.05 s is 3 frames after the press, two
  // stationary and one ended. With no hold the release still comes a frame after the press, so
  // both phases are seen.
  const Case cases[] = {{"held no time", 0.0, 0}, {"default hold", 0.05, 2}, {"long hold", 0.1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(script.Tap({300, 200}, c.held, InputSpace::Screen));
    const std::vector<Sample> samples = Play();
    std::vector<TouchPhase> expected{TouchPhase::Began};
    expected.insert(expected.end(), static_cast<std::size_t>(c.stationaryFrames), TouchPhase::Stationary);
    expected.push_back(TouchPhase::Ended);
    EXPECT_EQ(Phases(samples), expected);
    EXPECT_TRUE(input.WasReleasedThisFrame(0));
    f.engine.RunFrames(30);  // past any tap series
  }
}

TEST_F(ScriptedInputTest, OneFrameMoveArrivesOnTheNextFrame) {
  ASSERT_TRUE(script.Press(0, {100, 100}, InputSpace::Screen));
  f.engine.Frame();
  // A move of no duration is still carried out by the next frame, and the script counts as busy
  // until then.
  ASSERT_TRUE(script.MoveTo(0, {150, 120}, 0.0, InputSpace::Screen));
  EXPECT_TRUE(script.IsBusy());
  f.engine.Frame();
  EXPECT_FALSE(script.IsBusy());
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(150, 120));
  ASSERT_TRUE(script.Cancel(0));
  f.engine.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(ScriptedInputTest, TwoFingersPlayTheirGesturesAtTheSameTime) {
  ASSERT_TRUE(script.Drag({100, 100}, {100, 400}, 0.25, 0.0, InputSpace::Screen, 0));
  ASSERT_TRUE(script.Drag({900, 100}, {600, 100}, 0.5, 0.0, InputSpace::Screen, 1));
  f.engine.Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_TRUE(input.WasPressedThisFrame(0));
  EXPECT_TRUE(input.WasPressedThisFrame(1));
  // Fifteen more frames finish the 0.25 s of finger 0 and bring finger 1 half way through its 0.5
  // s: 900 - 300 * 15 / 30 = 750.
  f.engine.RunFrames(15);
  EXPECT_TRUE(input.WasReleasedThisFrame(0));
  EXPECT_EQ(TouchOf(input, 0).position, glm::vec2(100, 400));
  EXPECT_EQ(TouchOf(input, 1).phase, TouchPhase::Moved);
  EXPECT_NEAR(TouchOf(input, 1).position.x, 750.0f, kPixelTolerance);
  EXPECT_TRUE(script.IsBusy());
  // Without a finger IsBusy answers for the whole script, with one for that finger alone.
  EXPECT_FALSE(script.IsBusy(0));
  f.engine.RunFrames(15);
  EXPECT_TRUE(input.WasReleasedThisFrame(1));
  EXPECT_EQ(TouchOf(input, 1).position, glm::vec2(600, 100));
  EXPECT_FALSE(script.IsBusy());
}

TEST_F(ScriptedInputTest, CallsThatMakeNoSenseAreLoggedRefusedAndQueueNothing) {
  struct Case {
    const char* name;
    // The script is passed in, so the table can hold the calls without making them; each one is
    // made later, inside its own log capture.
    std::function<engine::Status(engine::ScriptedInput&)> call;
    std::string line;
  };
  const Case cases[] = {
      {"press a finger that is down",
       [](auto& s) {
         return s.Press(2, {1, 1});
       },
       "INPUT: scripted press: finger 2 is already down"},
      {"tap a finger that is down",
       [](auto& s) {
         // The hold and the space are spelled out only to reach the finger argument.
         return s.Tap({1, 1}, 0.05, InputSpace::World, 2);
       },
       "INPUT: scripted tap: finger 2 is already down"},
      {"release a finger that is up", [](auto& s) { return s.Release(0); },
       "INPUT: scripted release: finger 0 is not down"},
      {"move a finger that is up",
       [](auto& s) {
         return s.MoveTo(1, {1, 1}, 0.1);
       },
       "INPUT: scripted move: finger 1 is not down"},
      {"negative finger",
       [](auto& s) {
         return s.Press(-1, {1, 1});
       },
       "INPUT: scripted press: finger -1 is not a finger id (0 or more)"},
      {"negative time",
       [](auto& s) {
         return s.MoveTo(2, {1, 1}, -0.5);
       },
       "INPUT: scripted move: time -0.5 s is not 0 or more"},
  };
  // Finger 2 has to be down before the cases run: two of them need a finger that is down, and the
  // negative time must be refused for the time and not for the finger. Fingers 0 and 1 stay up.
  ASSERT_TRUE(script.Press(2, {0, 0}, InputSpace::Screen));
  f.engine.Frame();
  ASSERT_FALSE(script.IsBusy());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so the lines compared come from this call alone.
    engine::LogCapture log;
    const engine::Status status = c.call(script);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), c.line);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    EXPECT_FALSE(script.IsBusy());
  }
}

TEST_F(ScriptedInputTest, RunsWhileTheGameIsPaused) {
  // Game time stands still at scale 0, so the drag can finish only if the script does not run on
  // scaled time.
  f.engine.GetTime().timeScale = 0.0f;
  ASSERT_TRUE(script.Drag({0, 0}, {1, 1}, 0.5, 0.05));
  const std::vector<Sample> samples = Play();
  // One press, 3 held frames and 30 steps, the same as at normal speed.
  EXPECT_EQ(samples.size(), 34u);
}

}  // namespace
