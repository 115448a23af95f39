/*
 * Enters the study's component types in the registry it is given, each under a string equal to its
 * class name. Code that looks a type up by name depends on these exact spellings.
 */
#include "game/objects/household/study/StudyComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/household/study/Computer.h"
#include "game/objects/household/study/HeadPhone.h"
#include "game/objects/household/study/StudyThings.h"

void RegisterStudyComponents(engine::ComponentRegistry& registry) {
  registry.Register<HeadPhone>("HeadPhone");
  registry.Register<ComputerCase>("ComputerCase");
  registry.Register<StudySpeaker>("StudySpeaker");
  registry.Register<StudyPen>("StudyPen");
  registry.Register<StudyPenCase>("StudyPenCase");
  registry.Register<CloseHook>("CloseHook");
  registry.Register<HeadphoneHanger>("HeadphoneHanger");
}
