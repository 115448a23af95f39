#pragma once

#include "engine/scene/ComponentRegistry.h"

// The bedroom's own object types: books and pens, its lamps and LEDs, its cabinets.
void RegisterBedroomComponents(engine::ComponentRegistry& registry);
