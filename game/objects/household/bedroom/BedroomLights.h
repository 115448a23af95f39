#pragma once

#include "engine/assets/AssetManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "game/objects/families/DoorObject.h"
#include "game/objects/families/SwitchObject.h"

// The bedroom's wall lamp: four poses (switching on, on, switching off, off) as sprites, with a
// shape pair (the lit lamp touches by its larger shape). Switched live, its light (objLight)
// follows at the motion's "OnOff" event; as the room opens it is set at once. The resting poses
// are still pictures, so nothing loops. A click each way when switched live.
class LampBedRoom : public DoorObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DoorObject::Describe(t);
    t.Field("objLight", &LampBedRoom::objLight)
        .Field("audioOn", &LampBedRoom::audioOn)
        .Field("audioOff", &LampBedRoom::audioOff);
  }

  engine::Node* objLight = nullptr;
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;

 protected:
  void DoorSwitched(bool on, bool initState) override;
  void DoorEvent(bool on) override;
};

// An LED strip: its lit look (sprOn) and its glow (objLight) while on, its dark look while off; a
// click each way when switched live.
class Led : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("objLight", &Led::objLight)
        .Field("sprOn", &Led::sprOn)
        .Field("sprOff", &Led::sprOff)
        .Field("audioOn", &Led::audioOn)
        .Field("audioOff", &Led::audioOff);
  }

  engine::Node* objLight = nullptr;
  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
};

// The sweet-shaped LED sign: like the strip, but switched on live it first lights up in its
// starting look (sprOnStart) for `timeOnStart` seconds, then shows its on look; as the room opens
// it shows the on look at once.
class LedSweet : public Led {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    Led::Describe(t);
    t.Field("sprOnStart", &LedSweet::sprOnStart).Field("timeOnStart", &LedSweet::timeOnStart);
  }

  engine::AssetRef sprOnStart;
  float timeOnStart = 0.4f;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  bool IsStarting() const { return starting.IsRunning(); }

 private:
  engine::RoutineHandle starting;
};
