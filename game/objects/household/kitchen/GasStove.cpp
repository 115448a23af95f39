#include "game/objects/household/kitchen/GasStove.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "game/objects/families/Pose.h"
#include "game/world/GameManager.h"
#include "game/world/Motion.h"

void GasStove::OnStart() {
  ObjectBase::OnStart();
  started = true;
  if (IsContainChildren()) ApplyInitialState();
}

void GasStove::OnState(bool /*initState*/) {
  SetIsOn(true);
  pose::Look(*this, sprOn);
  // Applied again while the room puts the pot back: a flame already roaring goes on as it is.
  const bool roaring = audioSource != nullptr && audioSource->IsPlaying() && audioSource->Clip() == audioOn;
  if (!roaring) pose::Sound(*this, audioOn, true);
  if (ObjectBase* first = GetItemInside()) first->StartEffect();
}

void GasStove::OffState(bool /*initState*/) {
  SetIsOn(false);
  pose::Look(*this, sprOff);
  StopSound();
  if (ObjectBase* first = GetItemInside()) first->StopEffect();
}

void GasStove::ActionWhenAddChild() {
  // A pot put back while the room loads is not a pot put on: the stove keeps the state it saved,
  // without a sound, instead of lighting on every start.
  if (const GameManager* store = RoomStore(); store != nullptr && !store->IsLoadedAllObject()) {
    ApplyInitialState();
    return;
  }
  SetIsOn(true);
  ObjectBase* first = GetItemInside();
  const bool burnerTaken =
      std::find(listIndexFixedPosition.begin(), listIndexFixedPosition.end(), 0) != listIndexFixedPosition.end();
  if (first != nullptr && !burnerTaken && !listTransformFixedPosition.empty()) {
    listIndexFixedPosition.push_back(0);
    first->SetIndexFixedPosition(0);
    if (engine::Tweens* tweens = Motion::TweensOf(node())) {
      tweens->Move(&first->node(), GetPositionFixed(0), kMoveToBurnerSeconds)
          .SetId(first->HopTweenId())
          .OnComplete([child = engine::Handle<ObjectBase>(first)] {
            // The burner is where it stays: its place is saved, so a reload finds it there.
            if (ObjectBase* placed = child.Get()) placed->SavePosObject();
          });
    }
  }
  SetOwnCollisionActive(false);
  pose::Look(*this, sprOn);
  pose::Sound(*this, audioOn, true);
}

void GasStove::ActionWhenRemoveChild() {
  StopSound();
  SetOwnCollisionActive(true);
  SetIsOn(false);
  pose::Look(*this, sprOff);
}
