#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// An invisible element that catches every touch over its rect: stretched over the screen behind a
// dialog it keeps touches from the world and from the interface under it, and
// Input::IsPointerOverInterface reads true wherever it is.
class RaycastBlocker : public Graphic {
 public:
  void Populate(const UiDrawContext& /*context*/, float /*alpha*/, std::vector<DrawItem>& /*out*/) override {}
};

}  // namespace engine
