#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

// Grows the node's scale back to 1 when its panel is chosen, shrinks it to 0.8 when not.
class HighlightButton : public engine::Component {
 public:
  void HighlightCharacter(float time);
  void ResetHighlight();

 private:
  engine::Routine Grow(float wait);
  engine::Routine Shrink();
};
