#pragma once

#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/render/FrameSequencePlayer.h"
#include "engine/scene/Node.h"
#include "game/objects/families/SwitchObject.h"

// A plain television: on, its standby light (objOn, when it has one), the picture and the glow
// around it show and its one programme plays from the start; off they all go dark. It makes its
// switching sound also when the room opens: a room opens on it heard coming on, or going off.
class Television : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("objOn", &Television::objOn)
        .Field("objVideoPlay", &Television::objVideoPlay)
        .Field("objLight", &Television::objLight)
        .Field("audioOn", &Television::audioOn)
        .Field("audioOff", &Television::audioOff)
        .Field("videoNormal", &Television::videoNormal)
        .Field("videoPlayerTV", &Television::videoPlayerTV);
  }

  engine::Node* objOn = nullptr;  // optional
  engine::Node* objVideoPlay = nullptr;
  engine::Node* objLight = nullptr;
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;
  std::vector<engine::AssetRef> videoNormal;             // the programme's frames
  engine::FrameSequencePlayer* videoPlayerTV = nullptr;  // optional

  void OnState(bool initState) override;
  void OffState(bool initState) override;

 private:
  void ShowNodes(bool on);
};
