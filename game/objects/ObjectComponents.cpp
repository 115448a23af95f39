#include "game/objects/ObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/families/FamilyComponents.h"
#include "game/objects/household/bathroom/BathroomComponents.h"
#include "game/objects/household/bedroom/BedroomComponents.h"
#include "game/objects/household/garden/GardenComponents.h"
#include "game/objects/household/kitchen/KitchenComponents.h"
#include "game/objects/household/living/LivingComponents.h"
#include "game/objects/household/study/StudyComponents.h"

// Each place registers its own types in its own file, so that a change to one place rebuilds only
// that list and the lists build side by side.
void RegisterObjectComponents(engine::ComponentRegistry& registry) {
  RegisterFamilyComponents(registry);
  RegisterKitchenComponents(registry);
  RegisterBathroomComponents(registry);
  RegisterBedroomComponents(registry);
  RegisterLivingComponents(registry);
  RegisterGardenComponents(registry);
  RegisterStudyComponents(registry);
}
