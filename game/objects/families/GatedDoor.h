#pragma once

#include <vector>

#include "engine/render/ParticleEmitter.h"
#include "game/objects/families/DoorObject.h"

// A door in front of shelves: what stands on the shelves shows only while the door is open. Live,
// the contents follow the door at its "OnOff" event; in initial mode at once.
class GatedDoor : public DoorObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DoorObject::Describe(t);
    t.Field("listObjectChild", &GatedDoor::listObjectChild).Field("parSmokeOpen", &GatedDoor::parSmokeOpen);
  }

  std::vector<ObjectBase*> listObjectChild;         // the shelves behind the door
  engine::ParticleEmitter* parSmokeOpen = nullptr;  // optional mist when the door opens

 protected:
  // Whether the shelves' own isOn (which lets a blocking shelf take drops) follows the door.
  bool shelvesFollowDoor = true;
  // Whether a closed door hides the shelves on the room's very first run (before any save).
  bool hideOnFirstRun = false;

  void DoorSwitched(bool open, bool initState) override;
  void DoorEvent(bool open) override;
  void ShowShelves(bool open);
};

// The fridge: shelves on and shown while open, a cold mist as it opens.
class Fridge : public GatedDoor {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    GatedDoor::Describe(t);
  }
};

// A cupboard door that only shows and hides what is on its shelves.
class CabinetDoorWithAnimation : public GatedDoor {
 public:
  CabinetDoorWithAnimation() {
    shelvesFollowDoor = false;
    hideOnFirstRun = true;
    swapShapesAtOnce = true;
  }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    GatedDoor::Describe(t);
  }
};
