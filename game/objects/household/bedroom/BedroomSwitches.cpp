#include "game/objects/household/bedroom/BedroomSwitches.h"

#include "game/objects/families/Pose.h"

void AlarmClock::OnState(bool /*initState*/) {
  SetIsOn(true);
  pose::Show(objAlarm, true);
  pose::Sound(*this, audioAlarm, true);
}

void AlarmClock::OffState(bool /*initState*/) {
  SetIsOn(false);
  pose::Show(objAlarm, false);
  // Off is the clock ticking again; a clock without a tick of its own falls silent.
  if (audioIdle.key.empty()) {
    StopSound();
  } else {
    PlaySound(audioIdle, /*isLoop=*/true);
  }
}

void LampGalaxy::OnState(bool initState) {
  LightObject::OnState(initState);
  pose::Look(*this, sprOn);
}

void LampGalaxy::OffState(bool initState) {
  LightObject::OffState(initState);
  pose::Look(*this, sprOff);
}

void LoudSpeaker::Switched(bool on, bool /*initState*/) {
  pose::Show(objOn, on);
  pose::Emit(parMusic, on);
}
