#include "game/objects/household/bedroom/BedroomCabinets.h"

#include <string>

#include "game/objects/families/Pose.h"
#include "game/world/GameManager.h"
#include "game/world/Motion.h"

float CabinetDoor::RestX(bool open) const {
  // The two doors run on their own rails: each opens to where the other one shuts.
  return open == isLeftDoor ? kOpenLeftX : kOpenRightX;
}

void CabinetDoor::Slide(bool open, bool initState) {
  glm::vec3 target = node().LocalPosition();
  target.x = RestX(open);
  engine::Tweens* tweens = Motion::TweensOf(node());
  // Only its own slide stops where it is; a press's squeeze on the same node plays on.
  const std::string slideId = engine::Concat("cabinet-slide:", node().GetInstanceID());
  if (tweens != nullptr) tweens->Kill(slideId);
  if (initState || tweens == nullptr) {
    node().SetLocalPosition(target);
    return;
  }
  pose::Sound(*this, open ? audioOn : audioOff, false);
  tweens->Move(&node(), target, kSlideSeconds, engine::TweenSpace::Local).SetId(slideId);
}

void CabinetDoor::OnState(bool initState) {
  SetIsOn(true);
  Slide(true, initState);
}

void CabinetDoor::OffState(bool initState) {
  if (waitCompleteAnimation) return;
  SetIsOn(false);
  Slide(false, initState);
}

void ShoeCabinet::OnStart() {
  posStart = node().LocalPosition();
  GatedDoor::OnStart();
}

void ShoeCabinet::SwitchCollisions(bool open) {
  for (engine::Node* collision : listObjCollision) pose::Show(collision, open);
}

void ShoeCabinet::DoorSwitched(bool open, bool initState) {
  GatedDoor::DoorSwitched(open, initState);
  node().SetLocalPosition(glm::vec3(posStart.x, open ? yPosOen : yPosClose, posStart.z));
  if (!initState) return;
  // As the shelves: a shut cabinet on the room's first run is left as the scene built it.
  const GameManager* store = RoomStore();
  if (open || (store != nullptr && store->IsHaveData())) SwitchCollisions(open);
}

void ShoeCabinet::DoorEvent(bool open) {
  GatedDoor::DoorEvent(open);
  SwitchCollisions(open);
}
