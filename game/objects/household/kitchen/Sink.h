#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "game/objects/families/RunningSwitch.h"

// The kitchen tap: while on, the water stream (a water trigger that fills glasses held under it)
// shows and the optional splash plays. It comes back whenever it is activated.
class Sink : public RunningSwitch {
 public:
  Sink() { reapplyWhenActivated = true; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    RunningSwitch::Describe(t);
    t.Field("objWaterCollision", &Sink::objWaterCollision).Field("parSmoke", &Sink::parSmoke);
  }

  engine::Node* objWaterCollision = nullptr;
  engine::ParticleEmitter* parSmoke = nullptr;  // optional

 protected:
  void Switched(bool on, bool initState) override;
};
