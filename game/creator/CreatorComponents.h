#pragma once

namespace engine {
class ComponentRegistry;
}

// The creator's, the roster's and the room cast's component types, registered once per registry.
void RegisterCreatorComponents(engine::ComponentRegistry& registry);
