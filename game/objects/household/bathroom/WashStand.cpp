/*
 * Shows the stream and runs the steam from one flag, whatever initState says.
 */
#include "game/objects/household/bathroom/WashStand.h"

#include "game/objects/families/Pose.h"

void WashStand::Switched(bool on, bool /*initState*/) {
  pose::Show(objWater, on);
  pose::Emit(parHotWater, on);
}
