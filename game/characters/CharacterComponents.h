#pragma once

namespace engine {
class ComponentRegistry;
}

// The component types of characters.
void RegisterCharacterComponents(engine::ComponentRegistry& registry);
