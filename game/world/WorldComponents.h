#pragma once

namespace engine {
class ComponentRegistry;
}

// The component types of the world core that templates and scenes may name.
void RegisterWorldComponents(engine::ComponentRegistry& registry);
