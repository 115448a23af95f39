#include "game/objects/household/garden/SeedBag.h"

#include "engine/tween/Tweens.h"
#include "game/objects/families/Pose.h"
#include "game/world/Motion.h"

void SeedBag::StartDrag() {
  ObjectBase::StartDrag();
  pose::Show(objSeedBagCollision, true);
}

void SeedBag::OffChangeStateDrag() {
  ObjectBase::OffChangeStateDrag();
  // Hiding the mouth ends its overlaps, which rights the bag; right it here too in case the bag
  // was let go outside the bed.
  pose::Show(objSeedBagCollision, false);
  Tip(false);
}

void SeedBag::OnState(bool /*initState*/) { Tip(true); }

void SeedBag::OffState(bool /*initState*/) { Tip(false); }

void SeedBag::Tip(bool tipped) {
  tipped_ = tipped;
  pose::Emit(parSeeds, tipped);
  engine::Node* sprite = TransformSpriteRender();
  engine::Tweens* tweens = Motion::TweensOf(node());
  if (sprite == nullptr || tweens == nullptr) return;
  tweens->Kill(sprite);
  tweens->Rotate(sprite, tipped ? localRotate : glm::vec3(0.0f), kTiltSeconds);
}
