/*
 * Keeps a tub and its tap in step through references to each other: the tap fills the tub, and the
 * tub will not empty while the tap is on.
 */
#include "game/objects/household/bathroom/Bathtub.h"

#include "game/objects/families/Pose.h"

void Bathtub::OnState(bool /*initState*/) {
  SetIsOn(true);
  pose::Look(*this, sprOn);
  if (colliderOffBathtub != nullptr) colliderOffBathtub->SetEnabled(true);
}

void Bathtub::OffState(bool /*initState*/) {
  // The water stays while the tap runs into it.
  if (objectBaseBathtubWaterTap != nullptr && objectBaseBathtubWaterTap->IsOn()) return;
  SetIsOn(false);
  pose::Look(*this, sprOff);
  if (colliderOffBathtub != nullptr) colliderOffBathtub->SetEnabled(false);
}

void BathtubWaterTap::Switched(bool on, bool initState) {
  pose::Show(objWater, on);
  // Skipped in initial mode, where the tub applies its own saved state.
  if (on && !initState && objectBaseBathtub != nullptr && !objectBaseBathtub->IsOn()) objectBaseBathtub->OnState(false);
}
