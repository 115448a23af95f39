#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

// The creator's and the cast's interface pieces, made in code the way the other screens are.
namespace creator_ui {

inline const engine::Color kInk{0.239f, 0.169f, 0.208f, 1.0f};
inline const engine::Color kCream{1.0f, 0.973f, 0.925f, 1.0f};
inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color kPlumLight{0.725f, 0.545f, 0.769f, 1.0f};
inline const engine::Color kSun{1.0f, 0.788f, 0.290f, 1.0f};
inline const engine::Color kSkyPale{0.812f, 0.902f, 0.969f, 1.0f};

// The building steps are the engine's.
using engine::ui_build::AddClick;
using engine::ui_build::AddElement;
using engine::ui_build::AddFullScreen;
using engine::ui_build::AddImage;
using engine::ui_build::AddPanel;
using engine::ui_build::AddText;

}  // namespace creator_ui

class CharacterBase;

// Dresses an interface figure in a character's look as soon as its skeleton has arrived: a look
// put on before that would be lost when it does. `npcList` gives the neighbours their looks.
void DressFigure(CharacterBase& figure, std::int32_t characterId);

// Pops an element in with a small overshoot, or out by shrinking, on its own scale.
class CreatorPop : public engine::Component {
 public:
  bool popOnEnable = false;  // pops in each time it is shown, after `delay` seconds
  float delay = 0.0f;

  // Scale 0 now, grows in after `wait` seconds; an element not shown yet just stands at full size.
  void StartPop(float wait);
  // Shrinks to nothing in `seconds`; the node stays (its owner destroys it).
  void GoOut(float seconds);

 protected:
  void OnEnable() override;

 private:
  static engine::Routine PopIn(engine::Handle<CreatorPop> self, float wait);
  static engine::Routine PopOut(engine::Handle<CreatorPop> self, float seconds);
};
