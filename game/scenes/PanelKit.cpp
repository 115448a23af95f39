/*
 * Assembles the shared buttons and overlay roots by adding child elements under a given parent and
 * hanging images, texts and buttons on them. Each builder returns the piece that callers go on to
 * adjust, while ShowGroup and PlayClick serve screens that already stand.
 */
#include "game/scenes/PanelKit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/InstanceBgm.h"

namespace panel_kit {

using engine::Node;
using engine::RectTransform;

engine::Button* AddRoundButton(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float size,
                               const std::string& base, const std::string& icon, std::function<void()> onClick) {
  Node* node = AddElement(parent, name, anchor, position, {size, size});
  engine::UiImage* disc = AddImage(*node, base, kWhite);
  // Touches on the nearly transparent parts of the sprite do not count, so the corners of the
  // square element stay outside the round button.
  disc->SetAlphaHitThreshold(0.3f);
  if (!icon.empty()) {
    // Size and lift scale with the button: at 112 the icon is 61.6 wide and sits 4.48 above the
    // middle. It takes no touches itself, so they land on the disc.
    Node* iconNode = AddElement(*node, "Icon", {0.5f, 0.5f}, {0.0f, 0.04f * size}, {size * 0.55f, size * 0.55f});
    AddImage(*iconNode, icon, kWhite)->SetRaycastTarget(false);
  }
  auto* button = node->AddComponent<engine::Button>();
  button->SetPressedSprite(engine::AssetRef{"ButtonRound-Pressed"});
  // Release lets the listener stay connected after the returned connection object is gone. An
  // empty onClick adds no listener.
  if (onClick) button->AddClickListener(std::move(onClick)).Release();
  return button;
}

engine::Button* AddWordButton(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, const std::string& word, const engine::Color& color,
                              std::function<void()> onClick, float fontSize) {
  Node* node = AddElement(parent, name, anchor, position, size);
  AddPanel(*node, color);
  // ParentsCorner looks this child up by the name "Label" to change the word later, so the name
  // must stay.
  Node* label = node->CreateChild("Label");
  RectTransform::Ensure(*label).StretchToParent({12.0f, 12.0f}, {12.0f, 12.0f});
  AddText(*label, word, fontSize, kInk);
  auto* button = node->AddComponent<engine::Button>();
  button->SetColors(kWhite, engine::Color{0.85f, 0.85f, 0.85f, 1.0f}, engine::Color{0.6f, 0.6f, 0.6f, 1.0f});
  button->SetTransition(engine::ButtonTransition::ColorTint);
  if (onClick) button->AddClickListener(std::move(onClick)).Release();
  return button;
}

Node* AddOverlayRoot(Node& parent, const std::string& name, int sortOrder) {
  Node* root = AddFullScreen(parent, name);
  root->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
  root->AddComponent<engine::CanvasGroup>();
  Node* dim = AddFullScreen(*root, "Dim");
  AddImage(*dim, "", kDim);  // catches the touches meant for the scene below
  return root;
}

void ShowGroup(engine::CanvasGroup* group, bool show) {
  if (group == nullptr) return;
  // Hiding leaves the node active, so components on it go on getting Update and must check for
  // themselves whether they are open.
  group->SetAlpha(show ? 1.0f : 0.0f);
  group->SetBlocksRaycasts(show);
  group->SetInteractable(show);
}

void PlayClick(engine::Engine& engine) {
  if (InstanceBgm* bgm = InstanceBgm::OpenIn(engine)) bgm->PlayClickSFX();
}

}  // namespace panel_kit
