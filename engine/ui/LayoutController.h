#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// Mixed into a component that places interface elements during the canvas's layout (grids, paged
// scroll views). The canvas calls it top-down, so whatever it sets on the elements below is used in
// the same pass. It sets them with RectTransform::Drive, which does not ask for another layout.
class LayoutController {
 public:
  virtual ~LayoutController() = default;

  /// Before the element's own rect is placed in `parentRect`: it may change its own size.
  virtual void LayOutSelf(RectTransform& /*self*/, const UiRect& /*parentRect*/) {}
  /// After the element's rect is known, before the elements below it are placed.
  virtual void LayOutChildren(RectTransform& self) = 0;
};

}  // namespace engine
