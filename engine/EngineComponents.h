#pragma once

namespace engine {

class ComponentRegistry;

// Every engine component that templates and scenes may name, in one explicit list.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
