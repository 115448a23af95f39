#pragma once

namespace engine {
class ComponentRegistry;
}

// The household objects' component types: the behaviour families and the classes of each place.
void RegisterObjectComponents(engine::ComponentRegistry& registry);
