#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

// Put on an interface panel that must stop touches reaching the world while it is shown (touch
// triggers and doors ignore presses then). Panels are counted, so hiding one of two open panels
// still blocks.
class BlockRaycastUI : public engine::Component {
 public:
  // True while any panel carrying one is shown in this engine.
  static bool IsBlockRaycast(const engine::Engine& engine);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
