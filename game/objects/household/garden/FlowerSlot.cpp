/*
 * Sows one seed in an empty slot, with isSowing_ covering the gap until the child arrives.
 */
#include "game/objects/household/garden/FlowerSlot.h"

#include "game/world/GameManager.h"

void FlowerSlot::SpawnSeed() {
  if (isSowing_ || IsContainChildren()) return;
  GameManager* store = RoomStore();
  if (store == nullptr) return;
  // Set before the request, so that a child added during the call still clears it.
  isSowing_ = true;
  PlaySound(audioDrop, /*isLoop=*/false);
  store->CreateNewObject(ObjectID::ID::Seeds, this, glm::vec3(0.0f), /*isForce=*/false, "", 0);
}

void FlowerSlot::ActionWhenAddChild() {
  ObjectBase::ActionWhenAddChild();
  isSowing_ = false;
}
