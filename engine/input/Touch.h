#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen as seen during one frame. Positions are screen pixels with the origin at
// the bottom-left corner, y up (see Camera).
struct Touch {
  /// Small and stable while the finger is down: the first finger is 0, the mouse is finger 0.
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  /// Movement since the previous frame (on the frame it began: since it went down).
  glm::vec2 deltaPosition{0.0f};
  /// Where it went down.
  glm::vec2 startPosition{0.0f};
  /// Scaled game time (Time::time) and frame number of the frame it began in.
  double pressTime = 0.0;
  std::int64_t pressFrame = 0;
  /// 1 for a first tap, 2 for a quick second tap near the first, and so on.
  int tapCount = 1;
  /// Whether the interface claimed the point where it went down (sampled on that frame).
  bool overInterface = false;

  bool IsDown() const {
    return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
  }
  bool IsEnding() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace engine
