/*
 * Turns raw finger events into one list of touches per frame, which the query methods then read.
 * Update runs from the frame hook: it ages the touches, gathers events held over, then pushed,
 * then polled from the sources, and hands them one by one to Apply. Apply changes a touch's phase
 * and position or refuses the event, and a refused event goes to waiting_ and leads the next
 * batch. The last positions and the last finished tap outlive the touches themselves, so that a
 * lifted finger can still be located and quick taps counted.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// A second press this soon after a release, this close to it, counts as the next tap of a series.
constexpr double kMultiTapSeconds = 0.3;
constexpr float kMultiTapScreenFraction = 0.05f;  // of the screen height

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddHook(FramePhase::Input, [this] { Update(); });
}

// The hook captures this, so it must not outlive the object.
Input::~Input() { engine_.RemoveHook(hookId_); }

void Input::RemoveSource(const InputSource& source) {
  std::erase_if(sources_, [&](const std::unique_ptr<InputSource>& s) { return s.get() == &source; });
}

void Input::Update() {
  std::erase_if(touches_, [](const Touch& t) { return t.IsEnding(); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }

  events_.clear();
  // The swap leaves waiting_ empty for the loop below to refill, and puts the held events ahead of
  // the new ones, so a finger's events stay in order.
  events_.swap(waiting_);
  events_.insert(events_.end(), pushed_.begin(), pushed_.end());
  pushed_.clear();
  for (const auto& source : sources_) source->Poll(events_);

  // Once one event of a finger waits, every later event of that finger waits behind it, in order.
  std::vector<int> heldFingers;
  for (const RawTouch& event : events_) {
    if (Contains(heldFingers, event.fingerId) || !Apply(event)) {
      if (!Contains(heldFingers, event.fingerId)) heldFingers.push_back(event.fingerId);
      waiting_.push_back(event);
    }
  }
}

Touch* Input::Find(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// For Down, Up, Down of one finger in a single batch: the first Down gives Began and the Up is
// refused, so both later events wait. The next frame applies the Up (Ended) and refuses the second
// Down, which starts a new touch on the third frame.
bool Input::Apply(const RawTouch& event) {
  Touch* touch = Find(event.fingerId);
  if (touch != nullptr && touch->IsEnding()) return false;  // it ended this frame: the rest is for later

  const auto moveTo = [&](Touch& t, glm::vec2 position) {
    // Adds up over several moves in one frame; the old position must be read before it is
    // overwritten.
    t.deltaPosition += position - t.position;
    t.position = position;
    lastPositions_[t.fingerId] = position;
  };

  switch (event.type) {
    case RawTouchType::Down: {
      if (touch != nullptr) {
        // Already down (a device repeating itself): only the position is news.
        if (event.position != touch->position) {
          moveTo(*touch, event.position);
          if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        }
        return true;
      }
      const Time& time = engine_.GetTime();
      Touch t;
      t.fingerId = event.fingerId;
      t.phase = TouchPhase::Began;
      t.position = t.startPosition = event.position;
      t.pressTime = time.time;
      t.pressFrame = time.frameCount;
      // Unscaled time keeps the tap window the same when game time is slowed or paused. On a
      // screen 1000 pixels high the radius is 50, measured from where the last tap lifted, and a
      // press past either limit keeps tapCount at 1.
      const float tapRadius = engine_.Module<Cameras>().ScreenSize().y * kMultiTapScreenFraction;
      if (lastTap_.valid && time.unscaledTime - lastTap_.unscaledTime <= kMultiTapSeconds &&
          glm::length(event.position - lastTap_.position) <= tapRadius) {
        t.tapCount = lastTap_.tapCount + 1;
      }
      t.overInterface = hitTest_ ? hitTest_(event.position) : false;
      lastPositions_[t.fingerId] = event.position;
      touches_.push_back(t);
      return true;
    }
    case RawTouchType::Move: {
      if (touch == nullptr) return true;  // a finger we never saw go down: nothing to move
      if (event.position != touch->position) {
        moveTo(*touch, event.position);
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      }
      return true;
    }
    case RawTouchType::Up:
    case RawTouchType::Cancel: {
      if (touch == nullptr) return true;
      if (touch->phase == TouchPhase::Began) return false;  // let the press be seen for a frame first
      // The lift may carry a new position, so its last movement still enters deltaPosition.
      moveTo(*touch, event.position);
      if (event.type == RawTouchType::Up) {
        touch->phase = TouchPhase::Ended;
        lastTap_ = LastTap{true, touch->position, engine_.GetTime().unscaledTime, touch->tapCount};
      } else {
        touch->phase = TouchPhase::Canceled;
        // A canceled touch ends the series: the next press counts as a first tap.
        lastTap_.valid = false;
      }
      return true;
    }
  }
  return true;
}

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    static const Touch kNone{-1, TouchPhase::Canceled};
    LogLine() << "INPUT: touch index " << index << " is out of range (" << TouchCount() << " touches)";
    return kNone;
  }
  // Points into touches_, so it holds only until the next Update, which erases and appends.
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool Input::WasPressedThisFrame(int fingerId) const {
  const Touch* t = FindTouch(fingerId);
  return t != nullptr && t->phase == TouchPhase::Began;
}

bool Input::WasReleasedThisFrame(int fingerId) const {
  const Touch* t = FindTouch(fingerId);
  return t != nullptr && t->IsEnding();
}

bool Input::IsDown(int fingerId) const {
  const Touch* t = FindTouch(fingerId);
  return t != nullptr && t->IsDown();
}

glm::vec2 Input::LastPosition(int fingerId) const {
  auto it = lastPositions_.find(fingerId);
  return it == lastPositions_.end() ? glm::vec2(0.0f) : it->second;
}

glm::vec2 Input::ScreenToWorld(glm::vec2 screen) const {
  const Cameras* cameras = engine_.FindModule<Cameras>();
  const Camera* camera = cameras == nullptr ? nullptr : cameras->Main();
  if (camera == nullptr) {
    if (!warnedNoCamera_) {
      LogLine() << "INPUT: no main camera; touch world positions are screen positions";
      warnedNoCamera_ = true;
    }
    return screen;
  }
  warnedNoCamera_ = false;
  return camera->ScreenToWorld2D(screen);
}

bool Input::IsPointerOverInterface(int fingerId) const {
  const Touch* t = FindTouch(fingerId);
  return t != nullptr && t->overInterface;
}

}  // namespace engine
