#pragma once

#include "engine/scene/Node.h"
#include "game/objects/families/LightObject.h"

// The desk lamp: a node switch whose beam shines the way the lamp faces, objLightLeft while it
// faces its default way and objLightRight once turned; turning a lit lamp swings the beam over.
class StudyDeskLamp : public LightObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    LightObject::Describe(t);
    t.Field("objLightLeft", &StudyDeskLamp::objLightLeft).Field("objLightRight", &StudyDeskLamp::objLightRight);
  }

  engine::Node* objLightLeft = nullptr;
  engine::Node* objLightRight = nullptr;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  void FlipObject(bool isRight) override;

 private:
  void ShowBeam();
};
