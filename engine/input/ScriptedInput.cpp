/*
 * Plays queued gestures as raw touch events, timed on the unscaled clock. The public calls check
 * their arguments and append steps to a finger's queue; nothing is sent until Poll runs and works
 * through each queue from its head. A finger's cursor carries time from step to step, while its
 * screen position records what was last sent, so that a release or cancel goes out where the
 * finger is. Positions given in world units pass through the main camera when a step plays, not
 * when it is queued.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {

// Frame times are sums of float deltas: compare them with a margin far below one frame.
constexpr double kTimeEpsilon = 1e-6;

bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

ScriptedInput::ScriptedInput(Engine& engine) : engine_(engine) {}

Status ScriptedInput::Fail(const char* what, const std::string& why) {
  std::string line = Concat("INPUT: scripted ", what, ": ", why);
  // Logged first, since the return below moves the text out of line.
  LogLine() << line;
  return Error{std::move(line)};
}

Status ScriptedInput::CheckFinger(const char* what, int finger, std::optional<bool> wantDown) const {
  if (finger < 0) return Fail(what, Concat("finger ", finger, " is not a finger id (0 or more)"));
  if (wantDown.has_value()) {
    // Judged by the state after the queue has played, so a release can be queued right behind a
    // press that has not gone out yet. A finger without an entry counts as up.
    auto it = fingers_.find(finger);
    const bool down = it != fingers_.end() && it->second.down;
    if (down != *wantDown) return Fail(what, Concat("finger ", finger, down ? " is already down" : " is not down"));
  }
  return {};
}

void ScriptedInput::Queue(int finger, Step step) {
  Finger& f = fingers_[finger];
  // An idle finger's gesture starts now, between frames: its first event goes out on the next one.
  if (f.steps.empty()) f.cursor = engine_.GetTime().unscaledTime;
  if (step.type == StepType::Press) f.down = true;
  if (step.type == StepType::Release || step.type == StepType::Cancel) f.down = false;
  f.steps.push_back(step);
}

Status ScriptedInput::Press(int finger, glm::vec2 at, InputSpace space) {
  if (Status s = CheckFinger("press", finger, false); !s) return s;
  if (!Finite(at)) return Fail("press", "the position is not finite");
  Queue(finger, Step{StepType::Press, at, space, 0.0});
  return {};
}

Status ScriptedInput::MoveTo(int finger, glm::vec2 to, double seconds, InputSpace space) {
  if (Status s = CheckFinger("move", finger, true); !s) return s;
  if (!Finite(to)) return Fail("move", "the position is not finite");
  // Written as a negated comparison so that NaN, which fails every ordered comparison, is refused
  // too.
  if (!(seconds >= 0.0) || !std::isfinite(seconds))
    return Fail("move", Concat("time ", seconds, " s is not 0 or more"));
  Queue(finger, Step{StepType::Move, to, space, seconds});
  return {};
}

Status ScriptedInput::Release(int finger) {
  if (Status s = CheckFinger("release", finger, true); !s) return s;
  Queue(finger, Step{StepType::Release, {}, InputSpace::Screen, 0.0});
  return {};
}

Status ScriptedInput::Cancel(int finger) {
  if (Status s = CheckFinger("cancel", finger, true); !s) return s;
  Queue(finger, Step{StepType::Cancel, {}, InputSpace::Screen, 0.0});
  return {};
}

Status ScriptedInput::Hold(int finger, double seconds) {
  if (Status s = CheckFinger("hold", finger, std::nullopt); !s) return s;
  if (!(seconds >= 0.0) || !std::isfinite(seconds))
    return Fail("hold", Concat("time ", seconds, " s is not 0 or more"));
  Queue(finger, Step{StepType::Hold, {}, InputSpace::Screen, seconds});
  return {};
}

Status ScriptedInput::Tap(glm::vec2 at, double heldSeconds, InputSpace space, int finger) {
  if (Status s = CheckFinger("tap", finger, false); !s) return s;
  if (!Finite(at)) return Fail("tap", "the position is not finite");
  if (!(heldSeconds >= 0.0) || !std::isfinite(heldSeconds)) {
    return Fail("tap", Concat("held time ", heldSeconds, " s is not 0 or more"));
  }
  // All checks come before the first step is queued, so a refused tap leaves the queue untouched.
  // Drag does the same.
  Queue(finger, Step{StepType::Press, at, space, 0.0});
  Queue(finger, Step{StepType::Hold, {}, space, heldSeconds});
  Queue(finger, Step{StepType::Release, {}, space, 0.0});
  return {};
}

Status ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, double seconds, double holdSeconds, InputSpace space,
                           int finger) {
  if (Status s = CheckFinger("drag", finger, false); !s) return s;
  if (!Finite(from) || !Finite(to)) return Fail("drag", "a position is not finite");
  if (!(seconds >= 0.0) || !std::isfinite(seconds) || !(holdSeconds >= 0.0) || !std::isfinite(holdSeconds)) {
    return Fail("drag", Concat("times ", seconds, " s and ", holdSeconds, " s must be 0 or more"));
  }
  Queue(finger, Step{StepType::Press, from, space, 0.0});
  Queue(finger, Step{StepType::Hold, {}, space, holdSeconds});
  Queue(finger, Step{StepType::Move, to, space, seconds});
  Queue(finger, Step{StepType::Release, {}, space, 0.0});
  return {};
}

bool ScriptedInput::IsBusy() const {
  return std::any_of(fingers_.begin(), fingers_.end(), [](const auto& entry) { return !entry.second.steps.empty(); });
}

bool ScriptedInput::IsBusy(int finger) const {
  auto it = fingers_.find(finger);
  return it != fingers_.end() && !it->second.steps.empty();
}

// Shared by both conversions, with one warning per stretch without a camera: finding one rearms
// it.
const Camera* ScriptedInput::MainCamera() {
  const Cameras* cameras = engine_.FindModule<Cameras>();
  const Camera* camera = cameras == nullptr ? nullptr : cameras->Main();
  if (camera == nullptr && !warnedNoCamera_) {
    LogLine() << "INPUT: no main camera for a scripted world position; using it as screen pixels";
    warnedNoCamera_ = true;
  }
  if (camera != nullptr) warnedNoCamera_ = false;
  return camera;
}

glm::vec2 ScriptedInput::ToScreen(glm::vec2 p, InputSpace space) {
  if (space == InputSpace::Screen) return p;
  const Camera* camera = MainCamera();
  return camera == nullptr ? p : camera->WorldToScreen2D(p);
}

// Without a camera it hands the point back unchanged, as ToScreen does, so a move then starts and
// ends in pixels alike.
glm::vec2 ScriptedInput::FromScreen(glm::vec2 screen, InputSpace space) {
  if (space == InputSpace::Screen) return screen;
  const Camera* camera = MainCamera();
  return camera == nullptr ? screen : camera->ScreenToWorld2D(screen);
}

void ScriptedInput::Poll(std::vector<RawTouch>& out) {
  const double now = engine_.GetTime().unscaledTime;
  for (auto& [id, f] : fingers_) {
    while (!f.steps.empty()) {
      const Step& step = f.steps.front();
      if (step.type == StepType::Hold) {
        // The hold ends at its due time rather than at this frame's, so lateness does not add up.
        // With a cursor of 1.00 and a hold of 0.05, a frame at 1.04 waits; one at 1.06 sets the
        // cursor to 1.05 and goes on to the next step, and a 0.5 second move behind it is already
        // 0.01 / 0.5 = 2% along.
        const double end = f.cursor + step.seconds;
        if (end > now + kTimeEpsilon) break;
        f.cursor = end;
        f.steps.pop_front();
        continue;
      }
      if (step.type == StepType::Move) {
        // A move sends nothing on the frame it starts: the finger is still where it was.
        if (now <= f.cursor + kTimeEpsilon) break;
        if (!f.moveStarted) {
          // From where the finger is now, in the move's space: a finger never jumps, even when the
          // camera has moved the world under it since the press.
          f.moveFrom = FromScreen(f.screen, step.space);
          f.moveStarted = true;
        }
        const double end = f.cursor + step.seconds;
        // A move of zero seconds is last as soon as it runs, which keeps the division below from a
        // zero divisor. The final step uses exactly 1, so the finger lands on the target even when
        // the frame comes late.
        const bool last = now >= end - kTimeEpsilon;
        const float k = last ? 1.0f : static_cast<float>((now - f.cursor) / step.seconds);
        // Interpolated in the move's own space and converted anew each frame, so a world move
        // follows its path even while the camera moves.
        f.screen = ToScreen(glm::mix(f.moveFrom, step.target, k), step.space);
        out.push_back(RawTouch{RawTouchType::Move, id, f.screen});
        if (!last) break;
        // The next step starts when this one was due, and may run in this same frame: a drag's
        // release goes out right behind its last move.
        f.cursor = end;
        f.moveStarted = false;
        f.steps.pop_front();
        continue;
      }
      if (f.cursor > now + kTimeEpsilon) break;
      switch (step.type) {
        case StepType::Press:
          f.screen = ToScreen(step.target, step.space);
          out.push_back(RawTouch{RawTouchType::Down, id, f.screen});
          break;
        case StepType::Release:
          out.push_back(RawTouch{RawTouchType::Up, id, f.screen});
          break;
        case StepType::Cancel:
          out.push_back(RawTouch{RawTouchType::Cancel, id, f.screen});
          break;
        // Both are dealt with above and never get here; the cases keep the switch complete.
        case StepType::Hold:
        case StepType::Move:
          break;
      }
      // Holds after a press count from the frame that applied it.
      f.cursor = std::max(f.cursor, now);
      // Read before pop_front, which destroys the step this reference names.
      const bool pressed = step.type == StepType::Press;
      f.steps.pop_front();
      // Nothing more for this finger on the frame it goes down, so that the game has seen the
      // press by the time IsBusy says a gesture is over.
      if (pressed) break;
    }
  }
}

}  // namespace engine
