#pragma once

#include "engine/scene/ComponentRegistry.h"

// The living room's own object kinds (and the game pad, which the study shares).
void RegisterLivingComponents(engine::ComponentRegistry& registry);
