#pragma once

#include "engine/scene/ComponentRegistry.h"

// The kitchen's own object types: oven, stove, sink, hood, drawers and its bin.
void RegisterKitchenComponents(engine::ComponentRegistry& registry);
