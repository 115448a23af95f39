/*
 * Switches the water node and its spray together, whatever initState says.
 */
#include "game/objects/household/bathroom/WaterTap.h"

#include "game/objects/families/Pose.h"

void WaterTap::Switched(bool on, bool /*initState*/) {
  pose::Show(objWater, on);
  pose::Emit(parWater, on);
}
