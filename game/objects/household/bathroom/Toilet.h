#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/routine/Routine.h"
#include "game/objects/families/DoorObject.h"
#include "game/objects/families/SwallowingBin.h"

// The toilet: a swallowing bin that works only while its door has it open (its isOn). What is
// dropped in, unless it is a character, is flushed away (water, the flush, it shrinks). A press on
// the open toilet gives the newest thing back and flushes, or just flushes when it is empty; with a
// character among what it holds a press does nothing. Things given back get a small jump.
class Toilet : public SwallowingBin {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwallowingBin::Describe(t);
    t.Field("parWater", &Toilet::parWater).Field("audioOn", &Toilet::audioOn);
  }

  engine::ParticleEmitter* parWater = nullptr;  // the flush water; optional
  engine::AssetRef audioOn;                     // the flush

  void OnChangeStateDrag() override;
  void Flush();

 protected:
  bool IsWorking() const override { return isOn; }
  bool Swallows(const ObjectBase& thing) const override;
  void Swallowed(ObjectBase& thing) override;
  void PushOut(ObjectBase& thing) override;
};

// The toilet's door (isOn: open). Opening opens the toilet, keeps it untouchable for 0.5 s
// ("EnableToiLetCollision") so the tap that opened the door does not press it too, takes the
// door's own touch away and knocks off what stands on the door but the first thing. Closing is
// refused while a character sits in the seat (`objBaseToilet`); otherwise it closes the toilet and,
// live, flushes once the closing sound is over.
class ToiletDoor : public DoorObject {
 public:
  static constexpr double kEnableToiletSeconds = 0.5;

  ToiletDoor() { swapShapesAtOnce = true; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DoorObject::Describe(t);
    t.Field("objToilet", &ToiletDoor::objToilet)
        .Field("objBaseToilet", &ToiletDoor::objBaseToilet)
        .Field("audioFlushTheToilet", &ToiletDoor::audioFlushTheToilet)
        .Field("timeAudioClose", &ToiletDoor::timeAudioClose);
  }

  ObjectBase* objToilet = nullptr;
  ObjectBase* objBaseToilet = nullptr;  // the seat a character sits in; optional
  engine::AssetRef audioFlushTheToilet;
  // The length of audioClose: the flush follows it (authored beside the compressed clip).
  float timeAudioClose = 0.3f;
  engine::RoutineHandle corountine;  // code: the flush after closing, or the toilet's touch coming back

  void OffState(bool initState) override;
  // given: EnableToiLetCollision
  void EnableToiletCollision();

 protected:
  void DoorSwitched(bool open, bool initState) override;

 private:
  void KnockOffAllButFirst();
  engine::RoutineHandle enableToilet;
};
