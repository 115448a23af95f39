/*
 * Turns SDL finger and mouse events into touches with small ids and queues them until Poll. Events
 * enter through HandleEvent, directly or from Pump, and are passed to FingerEvent or MouseEvent,
 * which convert the position and update what is held down. The list of fingers and the mouse flag
 * together decide which ids are taken. A touch starts with a down, and an up or cancel frees its
 * id for the next one.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SdlInputSource::SdlInputSource(MouseMode mode) : mode_(mode) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, mode_ == MouseMode::FingerEvents ? "1" : "0");
}

void SdlInputSource::SetWindowSize(int width, int height) {
  // Keeping the last good size stops positions from collapsing to zero, for example when a window
  // reports 0 x 0.
  if (width <= 0 || height <= 0) {
    LogLine() << "INPUT: window size " << width << "x" << height << " is not positive; keeping " << windowSize_.x << "x"
              << windowSize_.y;
    return;
  }
  windowSize_ = {width, height};
}

glm::vec2 SdlInputSource::FromNormalised(float x, float y) const {
  // At 1280 x 720 the point (0.25, 0.25) becomes (320, 540), as y is flipped to grow upwards.
  return {x * static_cast<float>(windowSize_.x), (1.0f - y) * static_cast<float>(windowSize_.y)};
}

glm::vec2 SdlInputSource::FromWindow(int x, int y) const {
  return {static_cast<float>(x), static_cast<float>(windowSize_.y - y)};
}

// Ids freed in the middle are reused first: with 0 and 2 taken the answer is 1. The loop ends
// because only finitely many ids can be in use.
int SdlInputSource::LowestFreeId() const {
  for (int id = 0;; ++id) {
    const bool taken = (mouseDown_ && id == 0) ||
                       std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    if (!taken) return id;
  }
}

void SdlInputSource::FingerEvent(RawTouchType type, std::int64_t touchId, std::int64_t sdlFingerId, float x, float y) {
  const glm::vec2 position = FromNormalised(x, y);
  // A finger is known by device and finger id together, since finger ids need only be unique
  // within one touch device.
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.touchId == touchId && f.sdlFingerId == sdlFingerId; });
  if (type == RawTouchType::Down && it == fingers_.end()) {
    fingers_.push_back(Finger{touchId, sdlFingerId, LowestFreeId(), position});
    pending_.push_back(RawTouch{RawTouchType::Down, fingers_.back().id, position});
    return;
  }
  if (it == fingers_.end()) return;  // a finger that went down before we listened
  it->position = position;
  // A repeated down is only news about the position.
  pending_.push_back(RawTouch{type == RawTouchType::Down ? RawTouchType::Move : type, it->id, position});
  // Erased last, because the queued touch above still reads its id through the iterator.
  if (type == RawTouchType::Up || type == RawTouchType::Cancel) fingers_.erase(it);
}

void SdlInputSource::MouseEvent(RawTouchType type, int x, int y) {
  const glm::vec2 position = FromWindow(x, y);
  switch (type) {
    case RawTouchType::Down:
      // A second down without an up between them is dropped, so listeners see one down per press.
      if (mouseDown_) return;
      // A real finger already holds id 0: the mouse waits until it is free.
      if (std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id == 0; })) return;
      mouseDown_ = true;
      break;
    case RawTouchType::Move:
      // Hovering without the button held is no touch.
      if (!mouseDown_) return;
      break;
    case RawTouchType::Up:
    case RawTouchType::Cancel:
      if (!mouseDown_) return;
      mouseDown_ = false;
      break;
  }
  // Remembered so that CancelAll can report where the mouse last was.
  mousePosition_ = position;
  pending_.push_back(RawTouch{type, 0, position});
}

void SdlInputSource::CancelAll() {
  // The state is cleared along with the cancels, so a late move or up for one of these fingers
  // finds no entry and is ignored.
  for (const Finger& f : fingers_) pending_.push_back(RawTouch{RawTouchType::Cancel, f.id, f.position});
  fingers_.clear();
  if (mouseDown_) {
    pending_.push_back(RawTouch{RawTouchType::Cancel, 0, mousePosition_});
    mouseDown_ = false;
  }
}

bool SdlInputSource::HandleEvent(const void* sdlEvent) {
  if (sdlEvent == nullptr) return false;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  const bool mouseEvents = mode_ == MouseMode::MouseEvents;
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // In mouse mode the mouse comes as mouse events; a finger made from it would be a double.
      if (mouseEvents && e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      const RawTouchType type = e.type == SDL_FINGERDOWN ? RawTouchType::Down
                                : e.type == SDL_FINGERUP ? RawTouchType::Up
                                                         : RawTouchType::Move;
      FingerEvent(type, e.tfinger.touchId, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!mouseEvents || e.button.which == SDL_TOUCH_MOUSEID) return false;
      // Other buttons return false, leaving them to the application.
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      MouseEvent(e.type == SDL_MOUSEBUTTONDOWN ? RawTouchType::Down : RawTouchType::Up, e.button.x, e.button.y);
      return true;
    case SDL_MOUSEMOTION:
      if (!mouseEvents || e.motion.which == SDL_TOUCH_MOUSEID) return false;
      MouseEvent(RawTouchType::Move, e.motion.x, e.motion.y);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(e.window.data1, e.window.data2);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      CancelAll();
      return false;
    default:
      return false;
  }
}

void SdlInputSource::Pump() {
  SDL_PumpEvents();
  // The mouse range holds motion, button down and button up but not the wheel. Mouse events are
  // drained before finger events, so if both go down within one pump the mouse gets id 0. Window
  // and background events lie outside both ranges, so with Pump the caller must pass on size
  // changes and cancels through SetWindowSize and CancelAll.
  SDL_Event e;
  if (mode_ == MouseMode::MouseEvents) {
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP) > 0) HandleEvent(&e);
  }
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FINGERDOWN, SDL_FINGERMOTION) > 0) HandleEvent(&e);
}

void SdlInputSource::Poll(std::vector<RawTouch>& out) {
  // Appends to whatever out already holds, in the order the touches were queued, and hands over
  // each touch once.
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace engine
