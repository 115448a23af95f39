/*
 * Shows a food in its whole or changed form, where a tap through OnState and a saved isOn through
 * ApplySavedForm both end in ShowChanged and so give the same footprint, shape and sprite.
 */
#include "game/objects/families/ChangedStateFood.h"

#include "engine/scene/Node.h"
#include "game/interaction/DragAndDrop2D.h"

void ChangedStateFood::OnAwake() {
  ObjectBase::OnAwake();
  arrayPoly.clear();
  for (const auto& component : node().Components()) {
    if (auto* shape = dynamic_cast<engine::Collider2D*>(component.get())) arrayPoly.push_back(shape);
  }
}

void ChangedStateFood::OnStart() {
  ObjectBase::OnStart();
  ApplySavedForm();
}

void ChangedStateFood::ApplySavedForm() {
  if (isOn) {
    ShowChanged();
  } else {
    ShowShape(0);
  }
}

void FoodBag::OnStart() { ApplySavedForm(); }

void ChangedStateFood::OnState(bool /*initState*/) {
  if (isOn) return;
  SetIsOn(true);
  ShowChanged();
}

void ChangedStateFood::ShowShape(int index) {
  // Any other count leaves the shapes alone, so a single collider serves both forms.
  if (arrayPoly.size() != 2) return;
  arrayPoly[0]->SetEnabled(index == 0);
  arrayPoly[1]->SetEnabled(index == 1);
}

// Equal feet, such as the default 0 and 0, leave the footprint unchanged.
void ChangedStateFood::ShowChanged() {
  // The changed form lies differently: its feet are where its new shape ends.
  if (hasFootprint && dragAndDrop != nullptr && localPosXLeft != localPosXRight) {
    dragAndDrop->SetPosLeft(localPosXLeft);
    dragAndDrop->SetPosRight(localPosXRight);
  }
  ShowShape(1);
  ChangeSpriteState();
}
