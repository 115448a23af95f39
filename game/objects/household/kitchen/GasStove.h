#pragma once

#include "game/objects/families/SwitchObject.h"

// The gas stove: one pot or pan on its burner (fixed position 0). Whatever is put on lights it and
// fries; taking it off puts the flame out. A tap switches the flame and the frying together. It
// re-applies its state when it starts only while it holds something; an empty stove keeps the look
// the room gives it. A pot put back on it while the room loads re-applies the saved state too.
//
//   off --child added / tap--> on (flame, sound, child fries)
//   on  --child leaves / tap--> off
class GasStove : public SwitchObject {
 public:
  // The move of a child that arrived without its place onto the burner.
  static constexpr float kMoveToBurnerSeconds = 0.1f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("sprOn", &GasStove::sprOn).Field("sprOff", &GasStove::sprOff).Field("audioOn", &GasStove::audioOn);
  }

  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  engine::AssetRef audioOn;  // the flame, looping

  void OnStart() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;
  void ActionWhenAddChild() override;
  void ActionWhenRemoveChild() override;
};
