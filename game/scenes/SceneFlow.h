#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

// The scene components' types, registered once per registry.
void RegisterSceneComponents(engine::ComponentRegistry& registry);

// Gives an engine the game's frame: the run-long overlay, music and click player, effect pool and
// transition gate; the title, the map, the character scene and the loader as scenes by name; the
// interface of every room; and the room core's links to the overlay and the pick-up sound.
void InstallSceneFlow(engine::Engine& engine);
