/*
 * Runs dust, running look and hum from the on state. GoQuiet ends all three but leaves isOn alone,
 * so a drag can silence the cleaner and a drop can resume it through ApplyInitialState.
 */
#include "game/objects/household/bedroom/RobotVacuumCleaner.h"

void RobotVacuumCleaner::OnState(bool /*initState*/) {
  SetIsOn(true);
  if (parSmoke != nullptr) parSmoke->Play();
  if (objOn != nullptr) objOn->SetActive(true);
  PlaySound(audioLoop, /*isLoop=*/true);
}

void RobotVacuumCleaner::OffState(bool initState) {
  SetIsOn(false);
  GoQuiet();
  // Must follow GoQuiet, whose StopSound would cut the wind-down off.
  if (!initState) PlaySound(audioEnd, /*isLoop=*/false);
}

void RobotVacuumCleaner::GoQuiet() {
  if (parSmoke != nullptr) parSmoke->Stop();
  if (objOn != nullptr) objOn->SetActive(false);
  StopSound();
}

void RobotVacuumCleaner::OnChangeStateDrag() {
  SwitchObject::OnChangeStateDrag();
  GoQuiet();
}

void RobotVacuumCleaner::OnDropped() {
  SwitchObject::OnDropped();
  ApplyInitialState();
}
