#include "game/objects/household/living/WoodStove.h"

#include <algorithm>

void WoodStove::OnStart() {
  ObjectBase::OnStart();
  if (objFire != nullptr) objFire->SetActive(false);
  Routines().Start(RestoreLater());
}

engine::Routine WoodStove::RestoreLater() {
  co_await engine::WaitSeconds(kRestoreSeconds);
  // The logs the room put back take their places again, so a new log finds a free one.
  if (trnContainChildren != nullptr) {
    for (std::size_t i = 0; i < trnContainChildren->ChildCount(); ++i) {
      const ObjectBase* log = trnContainChildren->GetChild(i)->GetComponent<ObjectBase>();
      if (log == nullptr || log->indexFixedPosition < 0) continue;
      if (std::find(listIndexFixedPosition.begin(), listIndexFixedPosition.end(), log->indexFixedPosition) ==
          listIndexFixedPosition.end()) {
        listIndexFixedPosition.push_back(log->indexFixedPosition);
      }
    }
  }
  const bool holdsWood = IsContainChildren();
  // The room putting a log back lit the fire already.
  if (holdsWood && !burning_) {
    burning_ = true;
    if (objFire != nullptr) objFire->SetActive(true);
    PlaySound(audioOn, /*isLoop=*/true);
  }
  // Burning exactly while it holds wood, whatever was saved.
  if (isOn != holdsWood) SetIsOn(holdsWood);
}

void WoodStove::ActionWhenAddChild() {
  ObjectBase::ActionWhenAddChild();
  Burn(true);
}

void WoodStove::ActionWhenRemoveChild() {
  ObjectBase::ActionWhenRemoveChild();
  if (!IsContainChildren()) Burn(false);
}

void WoodStove::Burn(bool on) {
  burning_ = on;
  SetIsOn(on);
  if (objFire != nullptr) objFire->SetActive(on);
  PlaySound(on ? audioOn : audioOff, /*isLoop=*/on);
}
