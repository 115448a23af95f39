#include "game/objects/household/living/Television.h"

#include "game/objects/families/Pose.h"

void Television::ShowNodes(bool on) {
  pose::Show(objOn, on);
  pose::Show(objVideoPlay, on);
  pose::Show(objLight, on);
}

void Television::OnState(bool /*initState*/) {
  pose::Sound(*this, audioOn, false);
  SetIsOn(true);
  ShowNodes(true);
  if (videoPlayerTV == nullptr) return;
  videoPlayerTV->SetFrames(videoNormal);
  videoPlayerTV->Play();
}

void Television::OffState(bool /*initState*/) {
  pose::Sound(*this, audioOff, false);
  SetIsOn(false);
  ShowNodes(false);
  // Stopped, not cleared: switched on again it starts the programme from its first frame.
  if (videoPlayerTV != nullptr) videoPlayerTV->Stop();
}
