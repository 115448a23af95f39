#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/routine/Routine.h"
#include "game/objects/families/SwitchObject.h"

// The four-pose door (opening, open, closing, closed); isOn means open. Until its figure has a rig
// a pose is a sprite: a live switch shows the new pose's sprite at once and raises the door
// motion's events (always "OnOff", then the member's own) once `timeAnimation` has passed, where a
// rigged door's animation would fire them. Initial mode shows the resting pose and raises nothing.
//
// Shape pair: a door with exactly two touch shapes on its own node (`arrayPoly`, in component
// order) touches by the first while closed and by the second while open. The swap follows the
// "OnOff" event, in initial mode it happens at once, and members with `swapShapesAtOnce` also swap
// at once when switched live.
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
  bool waitCompleteAnimation = false;          // code
  std::vector<engine::Collider2D*> arrayPoly;  // the door's own touch shapes (code, at creation)

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  // An event of the door's motion. Every event clears the busy guard first.
  void AnimationEvent(std::string_view name);
  bool IsMoving() const { return motion.IsRunning(); }
  // Whether the open (true) or the closed shape touches now; false without a pair.
  bool IsOpenShapeActive() const;

 protected:
  bool swapShapesAtOnce = false;
  void OnAwake() override;
  // The open or the closed shape of the pair; nothing unless there are exactly two.
  void SwapShapes(bool open);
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

// A plain door with a shape pair (the bathroom's): the shapes swap at once and again at the
// motion's "OnOff" event.
class BathroomDoor : public DoorObject {
 public:
  BathroomDoor() { swapShapesAtOnce = true; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DoorObject::Describe(t);
  }
};
