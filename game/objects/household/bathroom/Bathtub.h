#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/scene/Node.h"
#include "game/objects/families/RunningSwitch.h"
#include "game/objects/families/SwitchObject.h"

class BathtubWaterTap;

// The bathtub: filled (on) or empty, by a tap on it; it refuses to drain while its tap runs.
class Bathtub : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("sprOn", &Bathtub::sprOn)
        .Field("sprOff", &Bathtub::sprOff)
        .Field("objectBaseBathtubWaterTap", &Bathtub::objectBaseBathtubWaterTap)
        .Field("colliderOffBathtub", &Bathtub::colliderOffBathtub);
  }

  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  ObjectBase* objectBaseBathtubWaterTap = nullptr;  // its tap; may be null
  // What a character lies in only while the tub is full (on); optional.
  engine::Collider2D* colliderOffBathtub = nullptr;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
};

// The bathtub's tap: a running tap (the start of the water, then its loop) whose water fills the
// bathtub when it is turned on. Turning it off leaves the water in the tub.
class BathtubWaterTap : public RunningSwitch {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    RunningSwitch::Describe(t);
    t.Field("objectBaseBathtub", &BathtubWaterTap::objectBaseBathtub).Field("objWater", &BathtubWaterTap::objWater);
  }

  ObjectBase* objectBaseBathtub = nullptr;
  engine::Node* objWater = nullptr;  // the stream; optional

 protected:
  void Switched(bool on, bool initState) override;
};
