/*
 * Registers the bedroom's component types with the registry it is handed, each under a string
 * equal to its class name. A new bedroom type needs its header included here and a line of its own
 * below.
 */
#include "game/objects/household/bedroom/BedroomComponents.h"

#include "game/objects/household/bedroom/BedroomCabinets.h"
#include "game/objects/household/bedroom/BedroomLights.h"
#include "game/objects/household/bedroom/BedroomSwitches.h"
#include "game/objects/household/bedroom/BookAndPen.h"
#include "game/objects/household/bedroom/RobotVacuumCleaner.h"
#include "game/objects/household/bedroom/StudyDeskLamp.h"

// The strings are separate from the C++ names: renaming a class leaves its registered name as it
// was until the literal is edited too.
void RegisterBedroomComponents(engine::ComponentRegistry& registry) {
  registry.Register<RobotVacuumCleaner>("RobotVacuumCleaner");
  registry.Register<StudyDeskLamp>("StudyDeskLamp");
  registry.Register<AlarmClock>("AlarmClock");
  registry.Register<LampGalaxy>("LampGalaxy");
  registry.Register<LoudSpeaker>("LoudSpeaker");
  registry.Register<Book>("Book");
  registry.Register<Pen>("Pen");
  registry.Register<LampBedRoom>("LampBedRoom");
  registry.Register<Led>("Led");
  registry.Register<LedSweet>("LedSweet");
  registry.Register<CabinetDoor>("CabinetDoor");
  registry.Register<ShoeCabinet>("ShoeCabinet");
}
