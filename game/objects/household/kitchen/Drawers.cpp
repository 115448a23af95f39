/*
 * Both door hooks end in ShowContents, but DoorSwitched acts only in initial mode and leaves live
 * changes to DoorEvent.
 */
#include "game/objects/household/kitchen/Drawers.h"

void Drawers::ShowContents(bool open) {
  if (sortingGroupChild != nullptr) sortingGroupChild->SetSortingOrder(open ? orderGroupOpen : orderGroupClose);
  SetOwnCollisionActive(open);
}

void Drawers::DoorSwitched(bool open, bool initState) {
  if (initState) ShowContents(open);
}

void Drawers::DoorEvent(bool open) { ShowContents(open); }
