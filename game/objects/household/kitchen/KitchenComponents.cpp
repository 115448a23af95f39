/*
 * Ties the kitchen classes to the string names they are registered under; the strings are separate
 * from the class names, so renaming a class leaves its key as it was.
 */
#include "game/objects/household/kitchen/KitchenComponents.h"

#include "game/objects/household/kitchen/CookerHood.h"
#include "game/objects/household/kitchen/Drawers.h"
#include "game/objects/household/kitchen/GasStove.h"
#include "game/objects/household/kitchen/Oven.h"
#include "game/objects/household/kitchen/RubbishBin.h"
#include "game/objects/household/kitchen/Sink.h"

void RegisterKitchenComponents(engine::ComponentRegistry& registry) {
  registry.Register<Oven>("Oven");
  registry.Register<GasStove>("GasStove");
  registry.Register<Sink>("Sink");
  registry.Register<CookerHood>("CookerHood");
  registry.Register<Drawers>("Drawers");
  registry.Register<RubbishBin>("RubbishBin");
  // The door is declared in RubbishBin.h, so it needs no include of its own.
  registry.Register<RubbishBinDoor>("RubbishBinDoor");
}
