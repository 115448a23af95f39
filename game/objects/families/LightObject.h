#pragma once

#include "engine/scene/Node.h"
#include "game/objects/families/SwitchObject.h"

// The node switch: on shows the lit node, off hides it; a click each way when switched live.
class LightObject : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("objLightOn", &LightObject::objLightOn)
        .Field("audioOn", &LightObject::audioOn)
        .Field("audioOff", &LightObject::audioOff);
  }

  engine::Node* objLightOn = nullptr;
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
};
