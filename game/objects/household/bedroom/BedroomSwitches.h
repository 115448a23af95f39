#pragma once

#include "engine/assets/AssetManager.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "game/objects/families/LightObject.h"
#include "game/objects/families/RunningSwitch.h"
#include "game/objects/families/SwitchObject.h"

// The alarm clock ticks all the time; switched on it rings (objAlarm, its bells shaking) over the
// ticking, switched off it goes back to ticking. It makes its sound also when the room opens, and
// applies its state again whenever it is activated.
class AlarmClock : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("objAlarm", &AlarmClock::objAlarm)
        .Field("audioIdle", &AlarmClock::audioIdle)
        .Field("audioAlarm", &AlarmClock::audioAlarm);
  }

  engine::Node* objAlarm = nullptr;  // optional
  engine::AssetRef audioIdle;        // the ticking, looping
  engine::AssetRef audioAlarm;       // the ringing, looping

  AlarmClock() { reapplyWhenActivated = true; }
  void OnState(bool initState) override;
  void OffState(bool initState) override;
};

// The galaxy night-light: a node switch (the stars it throws, objLightOn) whose ball also takes a
// lit look.
class LampGalaxy : public LightObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    LightObject::Describe(t);
    t.Field("sprOn", &LampGalaxy::sprOn).Field("sprOff", &LampGalaxy::sprOff);
  }

  engine::AssetRef sprOn;
  engine::AssetRef sprOff;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
};

// The bedroom loudspeaker: a running switch (its start, then its tune looping) with notes floating
// up (parMusic) and its cone pushed out (objOn) while on; it applies its state again whenever it is
// activated.
class LoudSpeaker : public RunningSwitch {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    RunningSwitch::Describe(t);
    t.Field("objOn", &LoudSpeaker::objOn).Field("parMusic", &LoudSpeaker::parMusic);
  }

  engine::Node* objOn = nullptr;                // optional
  engine::ParticleEmitter* parMusic = nullptr;  // optional

  LoudSpeaker() { reapplyWhenActivated = true; }

 protected:
  void Switched(bool on, bool initState) override;
};
