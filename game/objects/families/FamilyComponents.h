#pragma once

#include "engine/scene/ComponentRegistry.h"

// The behaviour families shared by every place: switches, lights, doors, holders, food, water and daylight.
void RegisterFamilyComponents(engine::ComponentRegistry& registry);
