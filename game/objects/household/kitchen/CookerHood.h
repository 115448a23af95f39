#pragma once

#include "game/objects/families/RunningSwitch.h"

// The cooker hood: a tap lights its lamps and starts its fan (a click, then the fan's hum).
class CookerHood : public RunningSwitch {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    RunningSwitch::Describe(t);
  }
};
