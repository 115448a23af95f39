#pragma once

#include "engine/assets/AssetManager.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "game/objects/families/SwitchObject.h"

// The robot vacuum cleaner: on, it hums and puffs dust (parSmoke) and its brush turns (objOn, the
// running look); off, it winds down. Picked up it goes quiet but keeps its state, and once put down
// it carries on as it was, without a switch sound.
class RobotVacuumCleaner : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("parSmoke", &RobotVacuumCleaner::parSmoke)
        .Field("objOn", &RobotVacuumCleaner::objOn)
        .Field("audioLoop", &RobotVacuumCleaner::audioLoop)
        .Field("audioEnd", &RobotVacuumCleaner::audioEnd);
  }

  engine::ParticleEmitter* parSmoke = nullptr;  // optional
  engine::Node* objOn = nullptr;                // optional: shown while it runs
  engine::AssetRef audioLoop;
  engine::AssetRef audioEnd;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  void OnChangeStateDrag() override;
  void OnDropped() override;

 private:
  void GoQuiet();
};
