/*
 * Plays the tune of whichever disk is the first child of the contents node. A live switch reads
 * that disk at once, while a room opening waits in a routine until the disk is back. Adding or
 * removing a disk keeps the slot list, the drop colliders and the on state in step.
 */
#include "game/objects/household/living/Phonograph.h"

#include <algorithm>

#include "engine/scene/Node.h"

ObjectBase* Phonograph::Disk() const {
  if (trnContainChildren == nullptr || trnContainChildren->ChildCount() == 0) return nullptr;
  return trnContainChildren->GetChild(0)->GetComponent<ObjectBase>();
}

// Slot 0 is listed at most once, so the restore routines and ActionWhenAddChild may both call this
// for the same disk.
void Phonograph::TakeSlot() {
  if (std::find(listIndexFixedPosition.begin(), listIndexFixedPosition.end(), 0) == listIndexFixedPosition.end()) {
    listIndexFixedPosition.push_back(0);
  }
}

void Phonograph::Play(const ObjectBase& disk) {
  // A negative indexSprite counts as 0. With three clips, -1 plays the first and 3 stops the
  // sound.
  const auto index = static_cast<std::size_t>(std::max(disk.indexSprite, 0));
  // A disk without a tune of its own plays nothing rather than another disk's.
  if (index < audioSoundClip.size()) {
    PlaySound(audioSoundClip[index], /*isLoop=*/true);
  } else {
    StopSound();
  }
  if (parMusic != nullptr) parMusic->Play();
}

void Phonograph::OnState(bool initState) {
  if (initState) {
    // isOn is left alone here; the routine clears it if no disk turns up.
    Routines().Start(RestoreOnLater());
    return;
  }
  const ObjectBase* disk = Disk();
  if (disk == nullptr) return;  // nothing to play
  SetIsOn(true);
  Play(*disk);
}

engine::Routine Phonograph::RestoreOnLater() {
  co_await engine::WaitSeconds(kRestoreOnSeconds);
  const ObjectBase* disk = Disk();
  if (disk == nullptr) {
    // Saved playing, but the disk did not come back: silent and off.
    SetIsOn(false);
    co_return;
  }
  TakeSlot();
  Play(*disk);
}

void Phonograph::OffState(bool initState) {
  PlaySound(audioOff, /*isLoop=*/false);
  if (parMusic != nullptr) parMusic->Stop();
  SetIsOn(false);
  // A disk can lie on a silent player too, so its slot is claimed after the wait.
  if (initState) Routines().Start(RestoreSlotLater());
}

engine::Routine Phonograph::RestoreSlotLater() {
  co_await engine::WaitSeconds(kRestoreOffSeconds);
  if (Disk() != nullptr) TakeSlot();
}

void Phonograph::ActionWhenAddChild() {
  SwitchObject::ActionWhenAddChild();
  TakeSlot();
  if (objCollision != nullptr) objCollision->SetActive(false);
}

void Phonograph::ActionWhenRemoveChild() {
  SwitchObject::ActionWhenRemoveChild();
  PlaySound(audioOff, /*isLoop=*/false);
  if (parMusic != nullptr) parMusic->Stop();
  if (objCollision != nullptr) objCollision->SetActive(true);
  SetIsOn(false);
}
