#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "game/objects/families/RunningSwitch.h"

// The shower: while on its water shows (objWater) and sprays (parWater). Its running sound waits
// out the start clip's length in both modes, so a room opened with the shower on is silent for
// that long before the water's loop, as if it had just been turned on without the click.
class WaterTap : public RunningSwitch {
 public:
  WaterTap() { waitWithoutStart = true; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("sprOn", &WaterTap::sprOn)
        .Field("sprOff", &WaterTap::sprOff)
        .Field("onShower", &WaterTap::audioOn)
        .Field("showerLoop", &WaterTap::audioLoop)
        .Field("offShower", &WaterTap::audioOff)
        .Field("timeAudioOn", &WaterTap::timeAudioOn)
        .Field("parWater", &WaterTap::parWater)
        .Field("objWater", &WaterTap::objWater);
  }

  engine::ParticleEmitter* parWater = nullptr;  // optional
  engine::Node* objWater = nullptr;

 protected:
  void Switched(bool on, bool initState) override;
};
