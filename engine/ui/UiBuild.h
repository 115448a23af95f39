#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

// The small steps every screen built in code is made of. Sizes are reference-screen pixels.
namespace engine::ui_build {

// An element of `size` whose centre sits `position` from its anchor; it turns and pops about its
// centre.
Node* AddElement(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// An element filling its parent, `inset` in from each edge.
Node* AddFullScreen(Node& parent, const std::string& name, glm::vec2 inset = {0.0f, 0.0f});
// A picture keeps its aspect when it is a simple one with a sprite.
UiImage* AddImage(Node& node, const std::string& sprite, const Color& color, UiImageType type = UiImageType::Simple);
// A sliced panel with 24-pixel borders.
UiImage* AddPanel(Node& node, const Color& color, const std::string& sprite = "Panel");
// Centred text that takes no touch.
Text* AddText(Node& node, const std::string& text, float size, const Color& color);
// A button on the node, calling `onClick` when tapped.
Button* AddClick(Node& node, std::function<void()> onClick);

}  // namespace engine::ui_build
