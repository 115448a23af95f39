#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Engine.h"

namespace engine {
class Node;
}

// Rooms are 2.5D pictures: height doubles as depth. Objects that were carried or falling this
// frame, or have just been made, take world z = world y once every component has run (the
// engine's AfterLate phase): lower things are nearer the camera and drawn in front. Marked nodes
// are set parents first, so a container's new depth never shifts a child that was set already.
class DepthFromHeight final : public engine::EngineModule {
 public:
  explicit DepthFromHeight(engine::Engine& engine);
  ~DepthFromHeight() override;
  DepthFromHeight(const DepthFromHeight&) = delete;
  DepthFromHeight& operator=(const DepthFromHeight&) = delete;

  // Sets the node's depth at the end of this frame (a node marked twice is set once).
  void Mark(engine::Node& node) { pending_.emplace_back(&node); }
  // Marks the node in the engine of its scene; a node outside a scene has no depth to keep.
  static void MarkNode(engine::Node& node);

 private:
  void Apply();

  engine::Engine& engine_;
  std::uint64_t hookId_ = 0;
  std::vector<engine::Handle<engine::Node>> pending_;
};
