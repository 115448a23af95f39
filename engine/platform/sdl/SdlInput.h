#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// Touches from SDL's event queue. Finger events (normalised 0..1, y down) become screen pixels
// (origin bottom-left, y up) of the window size it is given.
//
// Mouse: with MouseMode::FingerEvents (the default) SDL is asked to report the mouse as a finger
// too and only finger events are read, so the mouse and real fingers arrive one way. With
// MouseMode::MouseEvents SDL's mouse events are read instead (left button only) and the mouse is
// finger 0. Either way, mouse events that SDL makes up from real touches are ignored.
//
// SDL finger ids are large and arbitrary: each finger gets the lowest free small id while it is
// down. Losing focus or going to the background cancels every finger that is down.
class SdlInputSource final : public InputSource {
 public:
  enum class MouseMode : std::int32_t { FingerEvents = 0, MouseEvents = 1 };

  /// Sets SDL's mouse-to-touch hint to match the mode (may be called before SDL_Init).
  explicit SdlInputSource(MouseMode mode = MouseMode::FingerEvents);

  /// Window size in the units of SDL's mouse coordinates (which are also the screen pixels touches
  /// report in); both > 0 (default 1280 x 720). Size-change window events update it too.
  void SetWindowSize(int width, int height);
  glm::ivec2 WindowSize() const { return windowSize_; }

  /// Takes one SDL event (a const SDL_Event*, opaque here so that SDL stays out of game headers).
  /// True when it was a pointer event this source took; window events update the size or cancel
  /// touches and still return false, as they are the application's too.
  bool HandleEvent(const void* sdlEvent);
  /// Pumps SDL and takes only the pointer events this source reads out of the queue, leaving every
  /// other event for the application's own loop. Use either this or HandleEvent, not both.
  void Pump();
  /// Every finger that is down is canceled.
  void CancelAll();

  void Poll(std::vector<RawTouch>& out) override;

 private:
  struct Finger {
    std::int64_t touchId = 0;
    std::int64_t sdlFingerId = 0;
    int id = 0;
    glm::vec2 position{0.0f};
  };

  void FingerEvent(RawTouchType type, std::int64_t touchId, std::int64_t sdlFingerId, float x, float y);
  void MouseEvent(RawTouchType type, int x, int y);
  int LowestFreeId() const;
  glm::vec2 FromNormalised(float x, float y) const;
  glm::vec2 FromWindow(int x, int y) const;

  MouseMode mode_;
  glm::ivec2 windowSize_{1280, 720};
  std::vector<Finger> fingers_;
  bool mouseDown_ = false;
  glm::vec2 mousePosition_{0.0f};
  std::vector<RawTouch> pending_;
};

}  // namespace engine
