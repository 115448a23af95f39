/*
 * Eases a node's scale between 0.8 and 1. Each public call stops the running routine before
 * starting its own, so growing and shrinking never fight, and a reversal carries on from the
 * current size.
 */
#include "game/scenes/HighlightButton.h"

#include <glm/glm.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace {

float FrameTime() { return engine::CurrentTime().deltaTime; }

}  // namespace

void HighlightButton::HighlightCharacter(float time) {
  Routines().StopAll();
  Routines().Start(Grow(time));
}

void HighlightButton::ResetHighlight() {
  Routines().StopAll();
  Routines().Start(Shrink());
}

engine::Routine HighlightButton::Grow(float wait) {
  co_await engine::WaitSeconds(wait);
  float size = node().LocalScale().x;
  while (size < 1.0f) {
    // One unit of scale per second, so 0.8 to 1 takes about 0.2 s.
    size += FrameTime();
    node().SetLocalScale(glm::vec3(size < 1.0f ? size : 1.0f));
    co_await engine::NextFrame();
  }
  node().SetLocalScale(glm::vec3(1.0f));
}

engine::Routine HighlightButton::Shrink() {
  float size = node().LocalScale().x;
  while (size > 0.8f) {
    size -= FrameTime();
    node().SetLocalScale(glm::vec3(size > 0.8f ? size : 0.8f));
    co_await engine::NextFrame();
  }
  node().SetLocalScale(glm::vec3(0.8f));
}
