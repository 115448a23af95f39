/*
 * Tips a sprite over when its object is picked up and starts the pour from the tween's completion
 * callback, not from the pick-up itself. A release clears isCanPlayParticle, stops the pour and
 * turns the sprite back. Milk_Water runs each base step first, then adds a move of the same
 * sprite, and its Pour override keeps the stream node in step with the particles.
 */
#include "game/objects/families/TiltAndPour.h"

#include "engine/tween/Tweens.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/objects/families/Pose.h"
#include "game/world/Motion.h"

void TiltAndPour::StartDrag() {
  ObjectBase::StartDrag();
  isCanPlayParticle = true;
  engine::Node* sprite = TransformSpriteRender();
  engine::Tweens* tweens = Motion::TweensOf(node());
  if (sprite == nullptr || tweens == nullptr) return;
  // Picked up again within 0.2 s of a release, the sprite is still righting itself; that tween
  // must go or two rotations would drive it at once.
  tweens->Kill(sprite);
  tweens->Rotate(sprite, localRotate, kTiltSeconds).OnComplete([self = engine::Handle<ObjectBase>(this)] {
    if (auto* pourer = static_cast<TiltAndPour*>(self.Get())) pourer->TippedOver();
  });
}

void TiltAndPour::TippedOver() {
  // Without a drag component the thing counts as held, so isCanPlayParticle alone decides.
  const bool held = dragAndDrop == nullptr || dragAndDrop->isDragging;
  if (isCanPlayParticle && held) Pour(true);
}

void TiltAndPour::OffChangeStateDrag() {
  ObjectBase::OffChangeStateDrag();
  // A tip still under way pours nothing now.
  isCanPlayParticle = false;
  Pour(false);
  engine::Node* sprite = TransformSpriteRender();
  engine::Tweens* tweens = Motion::TweensOf(node());
  if (sprite == nullptr || tweens == nullptr) return;
  tweens->Kill(sprite);
  tweens->Rotate(sprite, glm::vec3(0.0f), kTiltSeconds);
}

void TiltAndPour::Pour(bool pouring) {
  pose::Emit(parSpice, pouring);
  if (pouring) {
    pose::Sound(*this, audioOn, true);
  } else {
    StopSound();
  }
}

void Milk_Water::OnAwake() {
  TiltAndPour::OnAwake();
  // Recorded before a drag can move the sprite, because each release tweens back to this position.
  if (engine::Node* sprite = TransformSpriteRender()) restingPosition = sprite->LocalPosition();
}

void Milk_Water::StartDrag() {
  TiltAndPour::StartDrag();
  if (engine::Tweens* tweens = Motion::TweensOf(node()); tweens != nullptr && TransformSpriteRender() != nullptr) {
    // Started after the base call, which kills the sprite's running tweens and would otherwise
    // take this move with them.
    tweens->Move(TransformSpriteRender(), localPosition, kTiltSeconds, engine::TweenSpace::Local);
  }
}

void Milk_Water::OffChangeStateDrag() {
  TiltAndPour::OffChangeStateDrag();
  if (engine::Tweens* tweens = Motion::TweensOf(node()); tweens != nullptr && TransformSpriteRender() != nullptr) {
    tweens->Move(TransformSpriteRender(), restingPosition, kTiltSeconds, engine::TweenSpace::Local);
  }
}

void Milk_Water::Pour(bool pouring) {
  TiltAndPour::Pour(pouring);
  pose::Show(objWater, pouring);
}
