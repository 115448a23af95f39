#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

// The services' screens' component types (gift, rating prompt and button, festival packs,
// grown-ups' check, parents' corner), registered once per registry.
void RegisterServiceScreenComponents(engine::ComponentRegistry& registry);

// Starts the local services and builds their run-long panels: the gift, the "loading" and "not
// available" panels of a reward, and the grown-ups' check. After the scene flow's run-long part.
void InstallServiceScreens(engine::Engine& engine);
