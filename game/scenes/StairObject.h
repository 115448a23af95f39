#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/world/ObjectBase.h"

class DoorMainController;

// The stair between the floors of the house: a place that takes a character (the interaction
// table lets nothing else on) and has it walk to the floor its door controller opens, with
// everything it holds.
class StairObject : public ObjectBase {
 public:
  static constexpr const char* kChangeFloorHere = "Change Floor Here";  // fixed log line

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }

  DoorMainController* doorMain = nullptr;  // on the same node, found when the stair wakes
  bool isLoading = false;                  // a character has set off from here this visit

  void OnAwake() override;
  void ActionWhenAddChild() override;

 private:
  // A character that cannot go now steps off the stair instead of waiting on it: left there, it
  // would set off by itself the next time the room opens.
  static void StepOff(ObjectBase& character);
};
