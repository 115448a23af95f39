/*
 * Switches a room's interface between shown and hidden and remembers the choice in the plain
 * store. Start reads the stored value and a click flips it; both go through Apply, which sets
 * text, layers and the canvas group from hidden_. Update only counts the label down.
 */
#include "game/scenes/ControlUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/SceneKeys.h"

namespace {

void SetLayerDeep(engine::Node& node, int layer) {
  node.SetLayer(layer);
  for (const auto& child : node.Children()) SetLayerDeep(*child, layer);
}

}  // namespace

void ControlUI::Start() {
  engine::PlainStore* plain = scene_keys::PlainOf(node().GetScene()->GetEngine());
  hidden_ = plain != nullptr && plain->GetInt(scene_keys::kHideUI, 0) == 1;
  Apply();
  // Apply has just set the text; the label stays hidden until the first click.
  ShowLabel(false);
}

void ControlUI::Update() {
  if (labelLeft_ <= 0.0f) return;
  // Unscaled time keeps the label's 1.5 seconds the same when game time is slowed or stopped.
  labelLeft_ -= node().GetScene()->GetEngine().GetTime().unscaledDeltaTime;
  if (labelLeft_ <= 0.0f) ShowLabel(false);
}

void ControlUI::ShowLabel(bool shown) {
  labelLeft_ = shown ? kControlUILabelSeconds : 0.0f;
  if (engine::Text* text = txtHide.Get()) text->node().SetActive(shown);
}

void ControlUI::ClickShowHide() {
  hidden_ = !hidden_;
  if (engine::PlainStore* plain = scene_keys::PlainOf(node().GetScene()->GetEngine())) {
    plain->SetInt(scene_keys::kHideUI, hidden_ ? 1 : 0);
    // A failed save is only logged: the switch still works for this visit.
    if (engine::Status saved = plain->Save(); !saved) engine::LogLine() << saved.error();
  }
  Apply();
  ShowLabel(true);
}

void ControlUI::Apply() {
  if (engine::Text* text = txtHide.Get()) {
    text->SetText(std::string(hidden_ ? scene_keys::kTextHiddenUI : scene_keys::kTextShowingUI));
  }
  engine::Node* root = objCanvas1.Get();
  if (root == nullptr) return;
  SetLayerDeep(*root, hidden_ ? kLayerInterfaceHidden : kLayerInterfaceShown);
  engine::CanvasGroup* group = root->GetComponent<engine::CanvasGroup>();
  // The group is added once, then found again on later calls.
  if (group == nullptr) group = root->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(hidden_ ? 0.0f : 1.0f);
  group->SetBlocksRaycasts(!hidden_);
  group->SetInteractable(!hidden_);
}
