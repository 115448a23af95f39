/*
 * Creates child nodes with a placed rect, then dresses a given node with a picture, text or click,
 * returning each pointer for further changes.
 */
#include "engine/ui/UiBuild.h"

#include <utility>

#include "engine/ui/RectTransform.h"

namespace engine::ui_build {

Node* AddElement(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  Node* node = parent.CreateChild(name);
  RectTransform& rect = RectTransform::Ensure(*node);
  rect.PlaceAt(anchor, position, size);
  // Must follow PlaceAt, which puts the pivot at the anchor: with anchor (0, 1), `position` would
  // otherwise place the top-left corner instead of the centre.
  rect.SetPivot({0.5f, 0.5f});
  return node;
}

Node* AddFullScreen(Node& parent, const std::string& name, glm::vec2 inset) {
  Node* node = parent.CreateChild(name);
  RectTransform::Ensure(*node).StretchToParent(inset, inset);
  return node;
}

UiImage* AddImage(Node& node, const std::string& sprite, const Color& color, UiImageType type) {
  auto* image = node.AddComponent<UiImage>();
  image->SetSprite(AssetRef{sprite});
  image->SetColor(color);
  image->SetType(type);
  // Without a sprite, or when sliced, the picture may take the rect's own proportions.
  image->SetPreserveAspect(type == UiImageType::Simple && !sprite.empty());
  return image;
}

UiImage* AddPanel(Node& node, const Color& color, const std::string& sprite) {
  UiImage* panel = AddImage(node, sprite, color, UiImageType::Sliced);
  panel->SetBorder({24.0f, 24.0f}, {24.0f, 24.0f});
  return panel;
}

Text* AddText(Node& node, const std::string& text, float size, const Color& color) {
  auto* label = node.AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetRaycastTarget(false);
  return label;
}

Button* AddClick(Node& node, std::function<void()> onClick) {
  auto* button = node.AddComponent<Button>();
  // Release keeps the listener connected after this statement's temporary ends, so whatever
  // `onClick` captures must outlive the button. An empty function connects nothing.
  if (onClick) button->AddClickListener(std::move(onClick)).Release();
  return button;
}

}  // namespace engine::ui_build
