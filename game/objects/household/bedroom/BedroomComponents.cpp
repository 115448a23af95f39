#include "game/objects/household/bedroom/BedroomComponents.h"

#include "game/objects/household/bedroom/BedroomCabinets.h"
#include "game/objects/household/bedroom/BedroomLights.h"
#include "game/objects/household/bedroom/BookAndPen.h"

void RegisterBedroomComponents(engine::ComponentRegistry& registry) {
  registry.Register<Book>("Book");
  registry.Register<Pen>("Pen");
  registry.Register<LampBedRoom>("LampBedRoom");
  registry.Register<Led>("Led");
  registry.Register<LedSweet>("LedSweet");
  registry.Register<CabinetDoor>("CabinetDoor");
  registry.Register<ShoeCabinet>("ShoeCabinet");
}
