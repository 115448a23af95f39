/*
 * Takes the pointer's screen position from the input, and converts that same position for the
 * world query.
 */
#include "game/interaction/PrimaryPointer.h"

#include "engine/input/Input.h"

glm::vec2 PrimaryPointerScreen(const engine::Input& input) {
  if (input.TouchCount() > 0) return input.Touches().front().position;
  return input.LastPosition(0);
}

glm::vec3 PrimaryPointerWorld(const engine::Input& input) {
  return glm::vec3(input.ScreenToWorld(PrimaryPointerScreen(input)), 0.0f);
}
