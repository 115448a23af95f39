#pragma once

#include <vector>

#include "engine/render/ParticleEmitter.h"
#include "engine/routine/Routine.h"
#include "game/objects/families/DoorObject.h"

// The oven: a door with the busy guard in front of a compartment (`objInside`, a blocking
// container whose isOn follows the door, so it takes food only while open, and whose contents show
// only while it is open). Things on top of the cooker are its own contents and never cook. Once the door's close
// event has fired, a cook of 3 s starts; the open event aborts it. A finished cook rings the bell
// and changes every food inside that is not cooked yet.
//
//   closed, idle --close event--> cooking --3 s--> done (bell, foods cooked)
//                                   |--open event--> aborted (no bell, nothing changed)
class Oven : public DoorObject {
 public:
  static constexpr double kCookSeconds = 3.0;

  Oven() { isBusyGuard = true; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DoorObject::Describe(t);
    t.Field("objInside", &Oven::objInside)
        .Field("parSmoke", &Oven::parSmoke)
        .Field("audioLoop", &Oven::audioLoop)
        .Field("audioTing", &Oven::audioTing);
  }

  ObjectBase* objInside = nullptr;
  engine::ParticleEmitter* parSmoke = nullptr;  // optional
  engine::AssetRef audioLoop;
  engine::AssetRef audioTing;
  engine::RoutineHandle corountineCook;              // code
  std::vector<engine::Handle<ObjectBase>> cookList;  // the foods inside when the cook began (code)

  bool IsCooking() const { return corountineCook.IsRunning(); }
  // The cook's last step: the bell and the foods (called by the cooking routine).
  void FinishCook();

 protected:
  void DoorSwitched(bool open, bool initState) override;
  void DoorEvent(bool open) override;

 private:
  void StopCook();
};
