#include "game/objects/household/bathroom/Radio.h"

#include "game/objects/families/Pose.h"

void Radio::OnStart() {
  ObjectBase::OnStart();
  started = true;
  ApplyLive();
}

void Radio::OnEnable() {
  // The first activation comes before the start, which applies the state then.
  if (started) ApplyLive();
}

void Radio::ApplyLive() {
  if (isOn) {
    OnState(false);
  } else {
    OffState(false);
  }
}

void Radio::Switched(bool on, bool /*initState*/) {
  pose::Show(objOn, on);
  pose::Emit(parMusic, on);
}
