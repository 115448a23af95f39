#pragma once

#include "engine/scene/ComponentRegistry.h"

// The bathroom's own object types: washer, wash stand, radio, bath, toilet and taps.
void RegisterBathroomComponents(engine::ComponentRegistry& registry);
