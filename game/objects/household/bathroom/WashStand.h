#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "game/objects/families/RunningSwitch.h"

// The bathroom basin: running water and the steam of hot water while on.
class WashStand : public RunningSwitch {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    RunningSwitch::Describe(t);
    t.Field("parHotWater", &WashStand::parHotWater).Field("objWater", &WashStand::objWater);
  }

  engine::ParticleEmitter* parHotWater = nullptr;
  engine::Node* objWater = nullptr;  // optional stream

 protected:
  void Switched(bool on, bool initState) override;
};
