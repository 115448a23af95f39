/*
 * Fills the given registry with the living room's object types, each under a string that matches
 * its class name. Nothing is created here; the registry only learns the types.
 */
#include "game/objects/household/living/LivingComponents.h"

#include "game/objects/families/GamingHandle.h"
#include "game/objects/household/living/EntertainmentCorner.h"
#include "game/objects/household/living/LivingDrawers.h"
#include "game/objects/household/living/LivingSwitches.h"
#include "game/objects/household/living/Octopus.h"
#include "game/objects/household/living/Phonograph.h"
#include "game/objects/household/living/Television.h"
#include "game/objects/household/living/WoodStove.h"

void RegisterLivingComponents(engine::ComponentRegistry& registry) {
  registry.Register<WoodStove>("WoodStove");
  registry.Register<Phonograph>("Phonograph");
  // These three share the header EntertainmentCorner.h and are linked through their described
  // fields.
  registry.Register<EntertainmentTV>("EntertainmentTV");
  registry.Register<PS5Controller>("PS5Controller");
  registry.Register<CarpetAudition>("CarpetAudition");
  registry.Register<Octopus>("Octopus");
  // Its header is in the shared families folder, yet it is registered with the living room.
  registry.Register<GamingHandle>("GamingHandle");
  registry.Register<Airconditioner>("Airconditioner");
  registry.Register<Lamp>("Lamp");
  registry.Register<Speaker>("Speaker");
  registry.Register<LivingDrawers>("LivingDrawers");
  // A separate type from EntertainmentTV, with its own key.
  registry.Register<Television>("Television");
}
