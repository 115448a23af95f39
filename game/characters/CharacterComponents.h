#pragma once

namespace engine {
class ComponentRegistry;
}

// The component types of characters/ that templates and scenes may name.
void RegisterCharacterComponents(engine::ComponentRegistry& registry);
