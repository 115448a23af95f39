#include "game/objects/families/RunningSwitch.h"

#include "game/objects/families/Pose.h"

void RunningSwitch::OnState(bool initState) {
  SetIsOn(true);
  pose::Look(*this, sprOn);
  Switched(true, initState);
  sound.Start(*this, audioOn, timeAudioOn, audioLoop, !initState, waitWithoutStart);
}

void RunningSwitch::OffState(bool initState) {
  SetIsOn(false);
  sound.Stop();
  if (initState) {
    // The loop of the on state may be what plays; an initial off is silent.
    StopSound();
  } else {
    pose::Sound(*this, audioOff, false);
  }
  pose::Look(*this, sprOff);
  Switched(false, initState);
}
