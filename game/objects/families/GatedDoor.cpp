#include "game/objects/families/GatedDoor.h"

#include "game/objects/families/Pose.h"
#include "game/world/GameManager.h"

void GatedDoor::ShowShelves(bool open) {
  for (ObjectBase* shelf : listObjectChild) {
    if (shelf == nullptr) continue;
    if (shelvesFollowDoor) shelf->SetIsOn(open);
    pose::Show(shelf->trnContainChildren, open);
    // Nothing is put onto a shelf behind a closed door.
    shelf->SetOwnCollisionActive(open);
  }
}

void GatedDoor::DoorSwitched(bool open, bool initState) {
  if (!initState) return;
  if (open) {
    ShowShelves(true);
    return;
  }
  // A closed door on the room's first run leaves the shelves as the scene built them.
  const GameManager* store = RoomStore();
  if (hideOnFirstRun || (store != nullptr && store->IsHaveData())) ShowShelves(false);
}

void GatedDoor::DoorEvent(bool open) {
  ShowShelves(open);
  if (open) pose::Emit(parSmokeOpen, true);
}
