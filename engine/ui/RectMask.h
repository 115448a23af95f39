#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Cuts everything drawn in the subtree (the element itself included) to the element's screen rect,
// and lets no touch reach the parts cut away. Nested masks cut to their overlap. The rect is the
// bounding box on the screen, so a turned mask clips to the box around it.
class RectMask : public Component {
 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
