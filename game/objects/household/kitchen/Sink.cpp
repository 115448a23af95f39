/*
 * Water and splash follow the switch alike in initial and live mode.
 */
#include "game/objects/household/kitchen/Sink.h"

#include "game/objects/families/Pose.h"

void Sink::Switched(bool on, bool /*initState*/) {
  pose::Show(objWaterCollision, on);
  pose::Emit(parSmoke, on);
}
