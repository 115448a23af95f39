/*
 * Reduces touch and mouse input to one point, on screen or in the world, and tells whether a new
 * press belongs to the interface.
 */
#include "game/interaction/PrimaryPointer.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

glm::vec2 PrimaryPointerScreen(const engine::Input& input) {
  if (input.TouchCount() > 0) return input.Touches().front().position;
  return input.LastPosition(0);
}

glm::vec3 PrimaryPointerWorld(const engine::Input& input) {
  return glm::vec3(input.ScreenToWorld(PrimaryPointerScreen(input)), 0.0f);
}

bool IsPressOverInterface(const engine::Input& input) {
  if (input.TouchCount() == 0) return false;
  const engine::Touch& first = input.Touches().front();
  // A touch that begins on the world and later slides over a button gives false, since its phase
  // is no longer Began.
  return first.phase == engine::TouchPhase::Began && input.IsPointerOverInterface(first.fingerId);
}

bool IsPressOverInterface(const engine::Engine& engine) {
  const engine::Input* input = engine.FindModule<engine::Input>();
  return input != nullptr && IsPressOverInterface(*input);
}
