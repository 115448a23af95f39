#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/input/InputSource.h"

namespace engine {

class Camera;
class Engine;

// How a scripted position is given: world units (turned into screen pixels through the main
// camera when the event is applied) or screen pixels (origin bottom-left, y up).
enum class InputSpace : std::int32_t { World = 0, Screen = 1 };

// Touches played from code: headless runs, the scenario runner, tests. Add it to Input
// (input.AddSource<ScriptedInput>(engine)); calls queue gestures that play out as frames run.
//
// Each finger has its own queue, played in order; different fingers play at the same time. Timed
// parts (holds, moves) run on unscaled frame time, so a gesture also finishes while the game is
// paused. A gesture given to an idle finger starts at the next frame: a press or release is
// applied in that frame, a move sends its first step in it and then one step per frame along a
// straight line, reaching the target on the frame its time is up. A press is alone on its frame:
// whatever follows it comes a frame later at the earliest, so once IsBusy() turns false every
// event has been seen by the game. Typical use:
//   script.Drag(from, to);  while (script.IsBusy()) engine.Frame();
//
// Calls that make no sense (pressing a finger that is down, moving one that is up, a negative
// finger or time) log one line, return the error and queue nothing.
class ScriptedInput final : public InputSource {
 public:
  explicit ScriptedInput(Engine& engine);

  Status Press(int finger, glm::vec2 at, InputSpace space = InputSpace::World);
  /// seconds <= one frame moves in one step on the next frame.
  Status MoveTo(int finger, glm::vec2 to, double seconds, InputSpace space = InputSpace::World);
  Status Release(int finger);
  /// The system takes the touch away (Canceled).
  Status Cancel(int finger);
  /// Hold the finger where it is (a pause in its queue).
  Status Hold(int finger, double seconds);
  /// Press, hold, release at one point.
  Status Tap(glm::vec2 at, double heldSeconds = 0.05, InputSpace space = InputSpace::World, int finger = 0);
  /// Press at `from`, hold, move to `to` over `seconds`, release.
  Status Drag(glm::vec2 from, glm::vec2 to, double seconds = 0.5, double holdSeconds = 0.05,
              InputSpace space = InputSpace::World, int finger = 0);

  /// Something is still queued (for any finger, or for this one).
  bool IsBusy() const;
  bool IsBusy(int finger) const;

  void Poll(std::vector<RawTouch>& out) override;

 private:
  enum class StepType : std::int32_t { Press = 0, Hold = 1, Move = 2, Release = 3, Cancel = 4 };
  struct Step {
    StepType type = StepType::Press;
    glm::vec2 target{0.0f};
    InputSpace space = InputSpace::World;
    double seconds = 0.0;
  };
  struct Finger {
    std::deque<Step> steps;
    double cursor = 0.0;     // unscaled time at which the head step starts
    bool down = false;       // as it will be once every queued step has played
    glm::vec2 screen{0.0f};  // last position sent
    bool moveStarted = false;
    glm::vec2 moveFrom{0.0f};  // the head move's start, in its space
  };

  // Errors are logged here, once, with the call's name.
  static Status Fail(const char* what, const std::string& why);
  Status CheckFinger(const char* what, int finger, std::optional<bool> wantDown) const;
  void Queue(int finger, Step step);
  glm::vec2 ToScreen(glm::vec2 p, InputSpace space);
  glm::vec2 FromScreen(glm::vec2 screen, InputSpace space);
  const Camera* MainCamera();

  Engine& engine_;
  std::map<int, Finger> fingers_;
  bool warnedNoCamera_ = false;
};

}  // namespace engine
