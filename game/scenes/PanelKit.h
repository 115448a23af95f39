#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"

// The pieces the services' screens are built from (gift, rating, packs, grown-ups' check,
// parents' corner), in the palette of the game's art. Sizes are reference-screen pixels
// (1280 x 720); a finger needs 112 px (about 10 mm on a phone).
namespace panel_kit {

inline const engine::Color kInk{0.239f, 0.169f, 0.208f, 1.0f};
inline const engine::Color kCream{1.0f, 0.973f, 0.925f, 1.0f};
inline const engine::Color kSky{0.353f, 0.690f, 0.910f, 1.0f};
inline const engine::Color kLeaf{0.424f, 0.753f, 0.478f, 1.0f};
inline const engine::Color kSun{1.0f, 0.788f, 0.290f, 1.0f};
inline const engine::Color kCoral{0.949f, 0.482f, 0.400f, 1.0f};
inline const engine::Color kPlum{0.557f, 0.353f, 0.608f, 1.0f};
inline const engine::Color kPlumLight{0.725f, 0.545f, 0.769f, 1.0f};
inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color kGrey{0.78f, 0.76f, 0.82f, 1.0f};
inline const engine::Color kDim{0.239f, 0.169f, 0.208f, 0.6f};
inline constexpr float kRoundButton = 112.0f;

// The building steps are the engine's.
using engine::ui_build::AddElement;
using engine::ui_build::AddFullScreen;
using engine::ui_build::AddImage;
using engine::ui_build::AddPanel;
using engine::ui_build::AddText;
// A round button (base disc, icon) with the click sound.
engine::Button* AddRoundButton(engine::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                               float size, const std::string& base, const std::string& icon,
                               std::function<void()> onClick);
// A wide button with a word on it.
engine::Button* AddWordButton(engine::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, const std::string& word, const engine::Color& color,
                              std::function<void()> onClick, float fontSize = 40.0f);
// A full-screen root with its own canvas above the scene's, a dim backdrop that catches every
// touch, and a canvas group for fading.
engine::Node* AddOverlayRoot(engine::Node& parent, const std::string& name, int sortOrder);
void ShowGroup(engine::CanvasGroup* group, bool show);
// Plays the click sound through the run-long player, if there is one.
void PlayClick(engine::Engine& engine);

}  // namespace panel_kit
