#pragma once

#include "engine/assets/AssetManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

// The wood stove of the living room: its fire (objFire) burns exactly while it holds wood. A log
// put in lights it with its crackle looping, the last log taken out puts it out; a tap does
// nothing. A room opened with the stove holding wood has it burning again once the logs are back
// on their places.
class WoodStove : public ObjectBase {
 public:
  // The logs are placed by the room a moment after the stove starts.
  static constexpr double kRestoreSeconds = 0.1;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("objFire", &WoodStove::objFire)
        .Field("audioOn", &WoodStove::audioOn)
        .Field("audioOff", &WoodStove::audioOff);
  }

  engine::Node* objFire = nullptr;  // the flames
  engine::AssetRef audioOn;         // the fire, looping
  engine::AssetRef audioOff;

  void OnStart() override;
  void ActionWhenAddChild() override;
  void ActionWhenRemoveChild() override;

 private:
  void Burn(bool on);
  engine::Routine RestoreLater();

  bool burning_ = false;
};
