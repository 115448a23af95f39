#pragma once

namespace engine {
class ComponentRegistry;
}

// The study room's own object kinds.
void RegisterStudyComponents(engine::ComponentRegistry& registry);
