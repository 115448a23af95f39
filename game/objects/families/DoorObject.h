#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/objects/families/SwitchObject.h"

// The four-pose door (opening, open, closing, closed); isOn means open. Until its figure has a rig
// a pose is a sprite: a live switch shows the new pose's sprite at once and raises the door
// motion's events (always "OnOff", then the member's own) once `timeAnimation` has passed, where a
// rigged door's animation would fire them. Initial mode shows the resting pose and raises nothing.
//
// Busy guard (`isBusyGuard`): a live switch sets waitCompleteAnimation, any event clears it, and
// opening is refused while it is set; closing never is.
//
//   state            | live OnState               | live OffState            | event
//   closed, idle     | open pose, busy, sound     | -                        | -
//   opening (busy)   | refused                    | closed pose, sound       | "OnOff": DoorEvent(open)
//   open, idle       | -                          | closed pose, busy, sound | -
class DoorObject : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("sprOpen", &DoorObject::sprOpen)
        .Field("sprClose", &DoorObject::sprClose)
        .Field("timeAnimation", &DoorObject::timeAnimation)
        .Field("isBusyGuard", &DoorObject::isBusyGuard)
        .Field("audioOpen", &DoorObject::audioOpen)
        .Field("audioClose", &DoorObject::audioClose);
  }

  static constexpr std::string_view kEventOnOff = "OnOff";

  engine::AssetRef sprOpen;
  engine::AssetRef sprClose;
  float timeAnimation = 0.3f;  // seconds from a live switch to the motion's events
  bool isBusyGuard = false;
  engine::AssetRef audioOpen;
  engine::AssetRef audioClose;
  bool waitCompleteAnimation = false;  // code

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  // An event of the door's motion. Every event clears the busy guard first.
  void AnimationEvent(std::string_view name);
  bool IsMoving() const { return motion.IsRunning(); }

 protected:
  // The door has just been set open (closed): live or initial, before any motion.
  virtual void DoorSwitched(bool open, bool initState);
  // A motion cut short by the node going inactive never fires its events: the guard is cleared.
  void OnEnable() override;
  // The "OnOff" event, with the state the door has at that moment.
  virtual void DoorEvent(bool open);
  // Any other event of the motion.
  virtual void OtherEvent(std::string_view /*name*/) {}
  // The events of a live motion after "OnOff", in order.
  virtual std::vector<std::string> MoreEvents(bool /*open*/) const { return {}; }

 private:
  void StartMotion(bool open);
  engine::RoutineHandle motion;
};
