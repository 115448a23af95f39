#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "game/objects/families/RunningSwitch.h"

// The radio: on, its dial lights (objOn), notes float up (parMusic) and, after the switch-on click,
// its tune loops. Unlike the other switches it applies its state live whenever it starts or is
// activated again, so a room opened with the radio on clicks and plays, and one with it off clicks
// off.
class Radio : public RunningSwitch {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    RunningSwitch::Describe(t);
    t.Field("objOn", &Radio::objOn).Field("parMusic", &Radio::parMusic);
  }

  engine::Node* objOn = nullptr;
  engine::ParticleEmitter* parMusic = nullptr;  // optional

  void OnStart() override;

 protected:
  void OnEnable() override;
  void Switched(bool on, bool initState) override;

 private:
  void ApplyLive();
};
