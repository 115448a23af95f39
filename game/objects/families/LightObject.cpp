/*
 * Sets isOn and the lit node together in both directions, and clicks only when initState is false,
 * so restoring a room is silent.
 */
#include "game/objects/families/LightObject.h"

#include "game/objects/families/Pose.h"

void LightObject::OnState(bool initState) {
  SetIsOn(true);
  pose::Show(objLightOn, true);
  if (!initState) pose::Sound(*this, audioOn, false);
}

void LightObject::OffState(bool initState) {
  SetIsOn(false);
  pose::Show(objLightOn, false);
  if (!initState) pose::Sound(*this, audioOff, false);
}
