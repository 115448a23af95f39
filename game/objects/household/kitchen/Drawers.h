#pragma once

#include "engine/render/SortingGroup.h"
#include "game/objects/families/DoorObject.h"

// Drawers with the busy guard: pulled out (open) the things in them are drawn in front
// (`orderGroupOpen` on `sortingGroupChild`) and its own touch colliders take drops and presses;
// pushed in they go behind the front (`orderGroupClose`) and the colliders are off. Live this
// follows the motion's "OnOff" event, in initial mode it is at once.
class Drawers : public DoorObject {
 public:
  Drawers() { isBusyGuard = true; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DoorObject::Describe(t);
    t.Field("sortingGroupChild", &Drawers::sortingGroupChild)
        .Field("orderGroupOpen", &Drawers::orderGroupOpen)
        .Field("orderGroupClose", &Drawers::orderGroupClose);
  }

  engine::SortingGroup* sortingGroupChild = nullptr;  // optional
  std::int32_t orderGroupOpen = 10;
  std::int32_t orderGroupClose = -10;

 protected:
  void DoorSwitched(bool open, bool initState) override;
  void DoorEvent(bool open) override;

 private:
  void ShowContents(bool open);
};
