#include "game/objects/household/bathroom/Bathtub.h"

#include "game/objects/families/Pose.h"

void Bathtub::OnState(bool /*initState*/) {
  SetIsOn(true);
  pose::Look(*this, sprOn);
}

void Bathtub::OffState(bool /*initState*/) {
  // The water stays while the tap runs into it.
  if (objectBaseBathtubWaterTap != nullptr && objectBaseBathtubWaterTap->IsOn()) return;
  SetIsOn(false);
  pose::Look(*this, sprOff);
}

void BathtubWaterTap::Switched(bool on, bool initState) {
  pose::Show(objWater, on);
  if (on && !initState && objectBaseBathtub != nullptr && !objectBaseBathtub->IsOn()) objectBaseBathtub->OnState(false);
}
