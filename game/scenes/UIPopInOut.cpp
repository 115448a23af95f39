/*
 * Animates the scale of an interface element with per-frame routines. Each entry point stops the
 * running routines before starting its own, so two never write the scale at once.
 */
#include "game/scenes/UIPopInOut.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace {

float FrameTime() { return engine::CurrentTime().deltaTime; }

}  // namespace

void UIBase::DestroyThis() { engine::Destroy(&node()); }

engine::Node& UIPopInOut::Target() const {
  engine::Node* parent = node().Parent();
  // Without a parent, isOffParent falls back to the element's own node.
  return isOffParent && parent != nullptr ? *parent : node();
}

void UIPopInOut::SetScale(float size) const { Target().SetLocalScale(glm::vec3(size)); }

void UIPopInOut::OnEnable() { GoIn(); }

void UIPopInOut::GoIn() {
  Routines().StopAll();
  Routines().Start(PopIn(delay));
}

void UIPopInOut::StartPop(float wait) {
  Routines().StopAll();
  SetScale(0.0f);
  Routines().Start(PopIn(wait));
}

engine::Routine UIPopInOut::PopIn(float wait) {
  SetScale(0.01f);
  co_await engine::WaitSeconds(wait);
  float size = minSize;
  while (size < maxSize) {
    SetScale(size);
    size += speed * FrameTime();
    co_await engine::NextFrame();
  }
  SetScale(maxSize);
  // With the defaults and 0.05 s frames, growth shows 0.6, 0.8 and 1.0 and leaves size at 1.2. One
  // shrink step of 0.3 gives 0.9, so the last line is needed to settle at exactly 1.
  while (size > 1.0f) {
    size -= 1.5f * speed * FrameTime();
    SetScale(size);
    co_await engine::NextFrame();
  }
  SetScale(1.0f);
}

void UIPopInOut::GoOut() {
  Routines().StopAll();
  Routines().Start(PopOut(1.0f, 0.0f, false));
}

void UIJustPopOut::GoOut() {
  Routines().StopAll();
  Routines().Start(PopOut(maxSize, minSize, true));
}

engine::Routine UIPopInOut::PopOut(float from, float until, bool logSizes) {
  float size = from;
  while (size > until) {
    SetScale(size);
    size -= 1.8f * speed * FrameTime();
    if (logSizes) engine::LogLine() << size;
    co_await engine::NextFrame();
  }
  SetScale(minSize);
  co_await engine::NextFrame();
  if (isDestroy) {
    engine::Destroy(&Target());
  } else {
    // Activating the element again runs OnEnable, and with it the pop-in.
    Target().SetActive(false);
  }
}
