/*
 * Gives the registry a text name for the component classes of these families, one Register call
 * for each class. The name is a separate string literal, so renaming a class does not change it,
 * and data that refers to a component by name depends on that string. What is registered are the
 * classes put to use, such as Knife, Pan or EggTray; the bases they share, such as
 * HolderAwareItem, HeatReceiver and SlotHolder, are not.
 */
#include "game/objects/families/FamilyComponents.h"

#include "game/objects/families/ChangedStateFood.h"
#include "game/objects/families/DaylightOpening.h"
#include "game/objects/families/DoorObject.h"
#include "game/objects/families/FestiveSwitch.h"
#include "game/objects/families/GatedDoor.h"
#include "game/objects/families/HeatReceiver.h"
#include "game/objects/families/HolderAware.h"
#include "game/objects/families/LightObject.h"
#include "game/objects/families/SpriteVariant.h"
#include "game/objects/families/SwallowingBin.h"
#include "game/objects/families/TiltAndPour.h"
#include "game/objects/families/WaterTrigger.h"

// A new class in one of these families needs its own line here, since deriving from a registered
// class or sharing its fields through Describe registers nothing by itself.
void RegisterFamilyComponents(engine::ComponentRegistry& registry) {
  registry.Register<LightObject>("LightObject");
  registry.Register<Fridge>("Fridge");
  registry.Register<TrashBin>("TrashBin");
  registry.Register<CabinetDoorWithAnimation>("CabinetDoorWithAnimation");
  registry.Register<CookingPot>("CookingPot");
  registry.Register<Pan>("Pan");
  registry.Register<Egg>("Egg");
  registry.Register<Cucumber>("Cucumber");
  registry.Register<SpiceJar>("SpiceJar");
  registry.Register<Milk_Water>("Milk_Water");
  registry.Register<WaterCollision>("WaterCollision");
  registry.Register<Glass>("Glass");
  registry.Register<Knife>("Knife");
  registry.Register<Spoon>("Spoon");
  registry.Register<InsulatedGloves>("InsulatedGloves");
  registry.Register<KnifeHolder>("KnifeHolder");
  registry.Register<EggTray>("EggTray");
  registry.Register<KitchenRack>("KitchenRack");
  registry.Register<Plate>("Plate");
  registry.Register<Spaghetti>("Spaghetti");
  registry.Register<FoodBag>("FoodBag");
  registry.Register<SpriteVariant>("SpriteVariant");
  registry.Register<CheckTetOnOff>("CheckTetOnOff");
  registry.Register<Curtain>("Curtain");
  registry.Register<Window>("Window");
  registry.Register<BathroomDoor>("BathroomDoor");
}
