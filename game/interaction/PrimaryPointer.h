#pragma once

#include <glm/glm.hpp>

namespace engine {
class Engine;
class Input;
}  // namespace engine

// The primary pointer: the first touch while there is one, else where the pointer was last seen
// (finger 0, which is also the mouse). On the frame a touch ends, and with a mouse that is not
// pressed, there may be no touch at all, so nothing here indexes the touch list blindly.

// Screen pixels.
glm::vec2 PrimaryPointerScreen(const engine::Input& input);
// The world point under it, on the main camera's plane (z 0).
glm::vec3 PrimaryPointerWorld(const engine::Input& input);

// A press that began over interface this frame: a touch exists, the first touch began this frame,
// and it began over an interface element. The world leaves that press to the interface. An engine
// without input has no such press.
bool IsPressOverInterface(const engine::Input& input);  // given: IsPointerOverInterface
bool IsPressOverInterface(const engine::Engine& engine);
