#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class RawTouchType : std::int32_t { Down = 0, Move = 1, Up = 2, Cancel = 3 };

// What a device or a script reports about one finger, before frames give it a phase.
struct RawTouch {
  RawTouchType type = RawTouchType::Down;
  int fingerId = 0;
  /// Screen pixels, origin at the bottom-left corner, y up.
  glm::vec2 position{0.0f};
};

// Somewhere touches come from: the window's events, a script. Input polls every source once per
// frame, in the Input phase, in the order the sources were added.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that happened since the last poll, oldest first.
  virtual void Poll(std::vector<RawTouch>& out) = 0;
};

}  // namespace engine
