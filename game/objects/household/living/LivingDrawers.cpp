#include "game/objects/household/living/LivingDrawers.h"

#include "engine/scene/Node.h"

void LivingDrawers::ShowInside(bool open) {
  if (trnContainChildren != nullptr) trnContainChildren->SetActive(open);
  // Nothing is dropped into a drawer on its way in: it would land out of sight.
  if (!open) SetOwnCollisionActive(false);
}

void LivingDrawers::DoorSwitched(bool open, bool initState) {
  Drawers::DoorSwitched(open, initState);
  // Pushed in, the things go out of reach at once; pulled out they come with the motion.
  if (initState || !open) ShowInside(open);
}

void LivingDrawers::DoorEvent(bool open) {
  Drawers::DoorEvent(open);
  ShowInside(open);
}
