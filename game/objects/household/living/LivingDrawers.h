#pragma once

#include "game/objects/household/kitchen/Drawers.h"

// A drawer of the living room's chest with things kept in it: pulled out, what is inside shows in
// front and can be taken out or put in; pushed in, it is out of sight and out of reach (its
// contents node is off), so nothing is lifted out through the closed front.
class LivingDrawers : public Drawers {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    Drawers::Describe(t);
  }

 protected:
  void DoorSwitched(bool open, bool initState) override;
  void DoorEvent(bool open) override;

 private:
  void ShowInside(bool open);
};
