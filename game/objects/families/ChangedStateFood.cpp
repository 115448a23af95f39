#include "game/objects/families/ChangedStateFood.h"

#include "game/interaction/DragAndDrop2D.h"

void ChangedStateFood::OnStart() {
  ObjectBase::OnStart();
  if (isOn) ShowChanged();
}

void ChangedStateFood::OnState(bool /*initState*/) {
  if (isOn) return;
  SetIsOn(true);
  ShowChanged();
}

void ChangedStateFood::ShowChanged() {
  // The changed form lies differently: its feet are where its new shape ends.
  if (dragAndDrop != nullptr && localPosXLeft != localPosXRight) {
    dragAndDrop->SetPosLeft(localPosXLeft);
    dragAndDrop->SetPosRight(localPosXRight);
  }
  ChangeSpriteState();
}
