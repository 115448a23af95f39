/*
 * Registers the garden's component types with the registry it is handed, each under a string equal
 * to its class name. SprinklerCollision has no include under its own name, so it depends on one of
 * the headers above.
 */
#include "game/objects/household/garden/GardenComponents.h"

#include "game/objects/household/garden/FlowerSlot.h"
#include "game/objects/household/garden/Seed.h"
#include "game/objects/household/garden/SeedBag.h"
#include "game/objects/household/garden/SeedBagCollision.h"
#include "game/objects/household/garden/Sprinkler.h"

void RegisterGardenComponents(engine::ComponentRegistry& registry) {
  registry.Register<Seed>("Seed");
  registry.Register<FlowerSlot>("FlowerSlot");
  registry.Register<SeedBagCollision>("SeedBagCollision");
  registry.Register<Sprinkler>("Sprinkler");
  registry.Register<SprinklerCollision>("SprinklerCollision");
  registry.Register<SeedBag>("SeedBag");
}
