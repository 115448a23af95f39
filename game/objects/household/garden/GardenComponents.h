#pragma once

#include "engine/scene/ComponentRegistry.h"

// The garden's own object types: seeds, the flower slot, the seed bag and the watering can.
void RegisterGardenComponents(engine::ComponentRegistry& registry);
