#pragma once

namespace engine {
class ComponentRegistry;
}

// The component types of drag and drop, touch routing and the small interaction pieces.
void RegisterInteractionComponents(engine::ComponentRegistry& registry);
