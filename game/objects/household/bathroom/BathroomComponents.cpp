/*
 * Ties the bathroom classes to the names the component registry knows them by. Each name equals
 * its class name; ToiletDoor and BathtubWaterTap have no include of their own because they are
 * declared beside Toilet and Bathtub.
 */
#include "game/objects/household/bathroom/BathroomComponents.h"

#include "game/objects/household/bathroom/Bathtub.h"
#include "game/objects/household/bathroom/Radio.h"
#include "game/objects/household/bathroom/Toilet.h"
#include "game/objects/household/bathroom/WashMachine.h"
#include "game/objects/household/bathroom/WashStand.h"
#include "game/objects/household/bathroom/WaterTap.h"

void RegisterBathroomComponents(engine::ComponentRegistry& registry) {
  registry.Register<WashMachine>("WashMachine");
  registry.Register<WashStand>("WashStand");
  registry.Register<Radio>("Radio");
  registry.Register<Bathtub>("Bathtub");
  registry.Register<BathtubWaterTap>("BathtubWaterTap");
  registry.Register<Toilet>("Toilet");
  registry.Register<ToiletDoor>("ToiletDoor");
  registry.Register<WaterTap>("WaterTap");
}
