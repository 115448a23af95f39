#pragma once

#include "game/objects/families/DoorObject.h"
#include "game/objects/families/SwallowingBin.h"

// The kitchen's rubbish bin, under its door: it swallows and gives back only while the door has
// it open (its isOn), and has no busy mark, so every press throws out one more thing. A thing given
// back grows over 0.3 s and hops out gently. Swallowing and giving back both make the bin bob
// (its look until the bin has a rig).
class RubbishBin : public SwallowingBin {
 public:
  static constexpr float kRubbishGrowSeconds = 0.3f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwallowingBin::Describe(t);
  }

  void OnChangeStateDrag() override;

 protected:
  bool IsWorking() const override { return isOn; }
  void Swallowed(ObjectBase& thing) override;
  void PushOut(ObjectBase& thing) override;
  float GrowBackSeconds() const override { return kRubbishGrowSeconds; }
  engine::Ease GrowBackEase() const override { return engine::Ease::OutQuad; }

 private:
  // given: rubbishBinOut
  void Bob();
};

// The lid over the rubbish bin (isOn: open). Opening opens the bin and lets it be touched;
// closing shuts it and takes its touch away.
class RubbishBinDoor : public DoorObject {
 public:
  RubbishBinDoor() { swapShapesAtOnce = true; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DoorObject::Describe(t);
    t.Field("objectBaseRubbishBin", &RubbishBinDoor::objectBaseRubbishBin)
        .Field("audioOn", &RubbishBinDoor::audioOpen)
        .Field("audioOff", &RubbishBinDoor::audioClose);
  }

  ObjectBase* objectBaseRubbishBin = nullptr;

 protected:
  void DoorSwitched(bool open, bool initState) override;
};
