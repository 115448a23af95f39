#pragma once

#include "game/world/ObjectBase.h"

// The switch contract of every object with an on/off state. A tap toggles it (ObjectBase's
// release); OnState/OffState set the saved isOn first, then the look, and make their switching
// sound only when live. When the object starts it applies its saved state in initial mode: straight
// to the resting look, no switching sound, a running loop at once.
class SwitchObject : public ObjectBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }

  void OnStart() override;
  // The saved state again, in initial mode (a member that re-applies when activated calls it).
  void ApplyInitialState();

 protected:
  // Members whose state comes back whenever their node becomes active again.
  bool reapplyWhenActivated = false;
  bool started = false;
  void OnEnable() override;
};
