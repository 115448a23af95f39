#include "game/objects/families/HeatReceiver.h"

#include "game/objects/families/Pose.h"

void HeatReceiver::StartEffect() {
  frying = true;
  pose::Emit(parCook, true);
  pose::Sound(*this, audioFrying, true);
}

void HeatReceiver::StopEffect() {
  frying = false;
  pose::Emit(parCook, false);
  StopSound();
}

void HeatReceiver::StartDrag() {
  SetIsFixedWithInteractOther(false);
  StopEffect();
  ObjectBase::StartDrag();
}

ObjectBase* HeatReceiver::StoveBelow() const {
  ObjectBase* parent = parentCache.Get();
  return parent != nullptr && parent->objectID == ObjectID::ID::GasStove ? parent : nullptr;
}

void CookingPot::ActionWhenBecameChild() {
  if (StoveBelow() != nullptr) StartEffect();
}

void CookingPot::OnDropped() {
  if (StoveBelow() != nullptr) StartEffect();
}

void Pan::ActionWhenBecameChild() {
  if (StoveBelow() == nullptr) {
    SetIsFixedWithInteractOther(false);
    return;
  }
  SetIsFixedWithInteractOther(true);
  StartEffect();
}

void Pan::OnDropped() {
  if (ObjectBase* stove = StoveBelow(); stove != nullptr && stove->IsOn()) StartEffect();
}
