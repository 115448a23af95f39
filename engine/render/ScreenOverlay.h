#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Renderable.h"

namespace engine {

// Something the renderer draws over the world in screen space, once per frame after every camera:
// the interface. The renderer knows nothing else about it.
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;

  // Appends this frame's items back to front. Corners are screen pixels of a screen `screenSize`
  // large (Cameras::ScreenSize: origin at the bottom-left corner, y up, z unused); the renderer
  // scales them to the output. Overlay items are never lit and never masked.
  virtual void CollectOverlayItems(RenderContext& context, glm::vec2 screenSize, std::vector<DrawItem>& out) = 0;
};

}  // namespace engine
