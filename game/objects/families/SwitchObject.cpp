#include "game/objects/families/SwitchObject.h"

void SwitchObject::OnStart() {
  ObjectBase::OnStart();
  started = true;
  ApplyInitialState();
}

void SwitchObject::ApplyInitialState() {
  if (isOn) {
    OnState(true);
  } else {
    OffState(true);
  }
}

void SwitchObject::OnEnable() {
  // The first activation comes before the start; the start applies the state then.
  if (reapplyWhenActivated && started) ApplyInitialState();
}
