/*
 * Picks one of two beams from isOn and the node's Y rotation. ShowBeam runs after each base call
 * because it reads the state those calls change.
 */
#include "game/objects/household/bedroom/StudyDeskLamp.h"

void StudyDeskLamp::OnState(bool initState) {
  LightObject::OnState(initState);
  ShowBeam();
}

void StudyDeskLamp::OffState(bool initState) {
  LightObject::OffState(initState);
  ShowBeam();
}

void StudyDeskLamp::FlipObject(bool isRight) {
  LightObject::FlipObject(isRight);
  ShowBeam();
}

void StudyDeskLamp::ShowBeam() {
  // Any non-zero Y counts as turned, 180 for example.
  const bool turned = node().LocalEulerAngles().y != 0.0f;
  if (objLightLeft != nullptr) objLightLeft->SetActive(isOn && !turned);
  if (objLightRight != nullptr) objLightRight->SetActive(isOn && turned);
}
