#pragma once

namespace engine {
class ComponentRegistry;
}

// Every component type of the game that templates and scenes may name, in one explicit list.
void RegisterGameComponents(engine::ComponentRegistry& registry);
