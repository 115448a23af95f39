/*
 * Animates UI nodes by rewriting their scale frame by frame in coroutines, and shows or hides a
 * whole canvas with a stored choice. Each pop or highlight request stops the running routines
 * before it starts its own, so an earlier animation does not go on writing the same scale. The
 * canvas switch has no animation: the stored flag or a click sets hidden_, and Apply brings label,
 * layers and canvas group in line with it.
 */
#include "game/scenes/UiMotion.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/SceneKeys.h"

namespace {

float FrameTime() { return engine::CurrentTime().deltaTime; }

void SetLayerDeep(engine::Node& node, int layer) {
  node.SetLayer(layer);
  for (const auto& child : node.Children()) SetLayerDeep(*child, layer);
}

}  // namespace

void UIBase::DestroyThis() { engine::Destroy(&node()); }

// Scaling, switching off and destroying all act on this node, so with isOffParent set the parent
// goes too; a node without a parent falls back to itself.
engine::Node& UIPopInOut::Target() const {
  engine::Node* parent = node().Parent();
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
  // Grows past full size, then settles back to 1 at 1.5 times the speed. With maxSize 1.2 and
  // speed 4 the way back takes about 0.2 / 6 = 0.03 s. speed must be positive or the loop never
  // ends.
  while (size < maxSize) {
    SetScale(size);
    size += speed * FrameTime();
    co_await engine::NextFrame();
  }
  SetScale(maxSize);
  while (size > 1.0f) {
    size -= 1.5f * speed * FrameTime();
    SetScale(size);
    co_await engine::NextFrame();
  }
  // The last step back can land a little under 1, so the exact size is set here.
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
    // The size is shown before it is reduced, so no value at or below until is drawn by this loop.
    SetScale(size);
    size -= 1.8f * speed * FrameTime();
    if (logSizes) engine::LogLine() << size;
    co_await engine::NextFrame();
  }
  SetScale(minSize);
  co_await engine::NextFrame();
  // ResetWorldCanvas waits for its panel's handle to become invalid, so that panel needs isDestroy
  // set.
  if (isDestroy) {
    engine::Destroy(&Target());
  } else {
    Target().SetActive(false);
  }
}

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
  // Read after the wait, so growth goes on from wherever a stopped routine left the scale. From
  // 0.8 it takes 0.2 s.
  float size = node().LocalScale().x;
  while (size < 1.0f) {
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

void ControlUI::Start() {
  engine::PlainStore* plain = scene_keys::PlainOf(node().GetScene()->GetEngine());
  hidden_ = plain != nullptr && plain->GetInt(scene_keys::kHideUI, 0) == 1;
  Apply();
}

void ControlUI::ClickShowHide() {
  hidden_ = !hidden_;
  if (engine::PlainStore* plain = scene_keys::PlainOf(node().GetScene()->GetEngine())) {
    // The new state still applies for this session when saving fails.
    plain->SetInt(scene_keys::kHideUI, hidden_ ? 1 : 0);
    if (engine::Status saved = plain->Save(); !saved) engine::LogLine() << saved.error();
  }
  Apply();
}

void ControlUI::Apply() {
  if (engine::Text* text = txtHide.Get()) {
    text->SetText(std::string(hidden_ ? scene_keys::kTextHiddenUI : scene_keys::kTextShowingUI));
  }
  engine::Node* root = objCanvas1.Get();
  if (root == nullptr) return;
  SetLayerDeep(*root, hidden_ ? kLayerInterfaceHidden : kLayerInterfaceShown);
  engine::CanvasGroup* group = root->GetComponent<engine::CanvasGroup>();
  // The group is added on first use and found again on later calls.
  if (group == nullptr) group = root->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(hidden_ ? 0.0f : 1.0f);
  group->SetBlocksRaycasts(!hidden_);
  group->SetInteractable(!hidden_);
}
