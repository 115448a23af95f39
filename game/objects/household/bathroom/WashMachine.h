#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "game/objects/families/DoorObject.h"

// The washing machine: a door with the busy guard in front of the drum (`objBaseBottom`, a
// blocking container whose isOn follows the door, so it takes laundry only while open). Shut with
// laundry inside it washes, looping, until opened, and again after a restart: a live close starts
// at its "Wash" event, the initial closed state 0.1 s after the start.
//
//   open --close, laundry--> ("Wash") washing --open--> open
//   open --close, empty----> closed and silent
class WashMachine : public DoorObject {
 public:
  static constexpr double kRestoreSeconds = 0.1;
  static constexpr std::string_view kEventWash = "Wash";
  // Turns of the drum per second while washing.
  static constexpr float kDrumDegreesPerSecond = -240.0f;

  WashMachine() { isBusyGuard = true; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DoorObject::Describe(t);
    t.Field("objBaseBottom", &WashMachine::objBaseBottom)
        .Field("trnRotate", &WashMachine::trnRotate)
        .Field("parWashing", &WashMachine::parWashing)
        .Field("sprWashing", &WashMachine::sprWashing)
        .Field("audioLoop", &WashMachine::audioLoop);
  }

  ObjectBase* objBaseBottom = nullptr;
  engine::Node* trnRotate = nullptr;              // turns while washing; its children are the laundry
  engine::ParticleEmitter* parWashing = nullptr;  // optional
  engine::AssetRef sprWashing;                    // the look while washing; optional
  engine::AssetRef audioLoop;

  bool IsWashing() const { return washing; }
  bool HasLaundry() const;
  // Starts washing if there is laundry, else shows the closed pose (the restore routine's end).
  void WashIfLaundry();

 protected:
  void Update() override;
  void DoorSwitched(bool open, bool initState) override;
  void OtherEvent(std::string_view name) override;
  std::vector<std::string> MoreEvents(bool open) const override;

 private:
  void StartWashing();
  bool washing = false;
  engine::RoutineHandle restore;
};
