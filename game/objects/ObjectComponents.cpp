#include "game/objects/ObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/families/ChangedStateFood.h"
#include "game/objects/families/DaylightOpening.h"
#include "game/objects/families/FestiveSwitch.h"
#include "game/objects/families/GatedDoor.h"
#include "game/objects/families/HeatReceiver.h"
#include "game/objects/families/HolderAware.h"
#include "game/objects/families/LightObject.h"
#include "game/objects/families/SpriteVariant.h"
#include "game/objects/families/SwallowingBin.h"
#include "game/objects/families/TiltAndPour.h"
#include "game/objects/families/WaterTrigger.h"
#include "game/objects/household/bathroom/Bathtub.h"
#include "game/objects/household/bathroom/Radio.h"
#include "game/objects/household/bathroom/Toilet.h"
#include "game/objects/household/bathroom/WashMachine.h"
#include "game/objects/household/bathroom/WashStand.h"
#include "game/objects/household/bathroom/WaterTap.h"
#include "game/objects/household/bedroom/BedroomComponents.h"
#include "game/objects/household/bedroom/BedroomSwitches.h"
#include "game/objects/household/bedroom/RobotVacuumCleaner.h"
#include "game/objects/household/garden/FlowerSlot.h"
#include "game/objects/household/garden/Seed.h"
#include "game/objects/household/garden/SeedBag.h"
#include "game/objects/household/garden/SeedBagCollision.h"
#include "game/objects/household/garden/Sprinkler.h"
#include "game/objects/household/bedroom/StudyDeskLamp.h"
#include "game/objects/household/kitchen/CookerHood.h"
#include "game/objects/household/kitchen/Drawers.h"
#include "game/objects/household/kitchen/GasStove.h"
#include "game/objects/household/kitchen/Oven.h"
#include "game/objects/household/kitchen/RubbishBin.h"
#include "game/objects/household/kitchen/Sink.h"
#include "game/objects/household/living/EntertainmentCorner.h"
#include "game/objects/household/living/LivingComponents.h"
#include "game/objects/household/living/Phonograph.h"
#include "game/objects/household/living/WoodStove.h"
#include "game/objects/household/study/HeadPhone.h"
#include "game/objects/household/study/StudyComponents.h"

void RegisterObjectComponents(engine::ComponentRegistry& registry) {
  registry.Register<LightObject>("LightObject");
  registry.Register<Fridge>("Fridge");
  registry.Register<TrashBin>("TrashBin");
  registry.Register<CabinetDoorWithAnimation>("CabinetDoorWithAnimation");
  registry.Register<Oven>("Oven");
  registry.Register<GasStove>("GasStove");
  registry.Register<CookingPot>("CookingPot");
  registry.Register<Pan>("Pan");
  registry.Register<Egg>("Egg");
  registry.Register<Cucumber>("Cucumber");
  registry.Register<SpiceJar>("SpiceJar");
  registry.Register<Milk_Water>("Milk_Water");
  registry.Register<Sink>("Sink");
  registry.Register<CookerHood>("CookerHood");
  registry.Register<WashMachine>("WashMachine");
  registry.Register<WashStand>("WashStand");
  registry.Register<Radio>("Radio");
  registry.Register<Bathtub>("Bathtub");
  registry.Register<BathtubWaterTap>("BathtubWaterTap");
  registry.Register<Toilet>("Toilet");
  registry.Register<ToiletDoor>("ToiletDoor");
  registry.Register<WaterTap>("WaterTap");
  registry.Register<BathroomDoor>("BathroomDoor");
  registry.Register<Drawers>("Drawers");
  registry.Register<RubbishBin>("RubbishBin");
  registry.Register<RubbishBinDoor>("RubbishBinDoor");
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
  registry.Register<RobotVacuumCleaner>("RobotVacuumCleaner");
  registry.Register<StudyDeskLamp>("StudyDeskLamp");
  registry.Register<HeadPhone>("HeadPhone");
  registry.Register<Seed>("Seed");
  registry.Register<FlowerSlot>("FlowerSlot");
  registry.Register<SeedBagCollision>("SeedBagCollision");
  registry.Register<WoodStove>("WoodStove");
  registry.Register<Phonograph>("Phonograph");
  registry.Register<EntertainmentTV>("EntertainmentTV");
  registry.Register<PS5Controller>("PS5Controller");
  registry.Register<CarpetAudition>("CarpetAudition");
  registry.Register<AlarmClock>("AlarmClock");
  registry.Register<LampGalaxy>("LampGalaxy");
  registry.Register<LoudSpeaker>("LoudSpeaker");
  registry.Register<Sprinkler>("Sprinkler");
  registry.Register<SprinklerCollision>("SprinklerCollision");
  registry.Register<SeedBag>("SeedBag");
  RegisterBedroomComponents(registry);
  RegisterStudyComponents(registry);
  RegisterLivingComponents(registry);
}
