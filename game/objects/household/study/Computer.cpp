#include "game/objects/household/study/Computer.h"

#include "game/objects/families/Pose.h"

void ComputerCase::OnState(bool initState) {
  SetIsOn(true);
  pose::Look(*this, sprOn);
  pose::Show(objOn, true);
  if (!initState) pose::Sound(*this, audioOn, false);
  if (baseScreen != nullptr && !baseScreen->IsOn()) baseScreen->OnState(false);
}

void ComputerCase::OffState(bool initState) {
  SetIsOn(false);
  if (baseSpeaker != nullptr && baseSpeaker->IsOn()) baseSpeaker->OffState(false);
  pose::Look(*this, sprOff);
  pose::Show(objOn, false);
  if (!initState) pose::Sound(*this, audioOff, false);
}

void StudySpeaker::OnStart() {
  // Not SwitchObject's start: a speaker on a computer that is off stays as it is, saved state
  // included, until the computer comes on.
  ObjectBase::OnStart();
  started = true;
  if (CaseIsOn()) ApplyInitialState();
}

void StudySpeaker::OnState(bool initState) {
  if (!CaseIsOn()) return;
  RunningSwitch::OnState(initState);
}

void StudySpeaker::Switched(bool on, bool /*initState*/) {
  const engine::AssetRef& cone = on ? sprConeOn : sprConeOff;
  for (engine::SpriteRenderer* part : {skeletonAnim1, skeletonAnim2}) {
    if (part != nullptr && !cone.key.empty()) part->SetSprite(cone);
  }
  pose::Emit(parMusic1, on);
  pose::Emit(parMusic2, on);
}
