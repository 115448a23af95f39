/*
 * Pours in two steps: OnState starts the tilt, and the tilt's completion calls TippedOver, which
 * starts the sound, the particles and the water node. Stop ends all three and turns the sprite
 * back, and both OffState and the end of a drag lead to it. The spout sensor counts the plants
 * under it and calls the can only when that count leaves or returns to zero.
 */
#include "game/objects/household/garden/Sprinkler.h"

#include "engine/tween/Tweens.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/objects/families/Pose.h"
#include "game/world/Motion.h"

bool Sprinkler::Held() const { return dragAndDrop != nullptr && dragAndDrop->isDragging; }

void Sprinkler::OnState(bool /*initState*/) {
  // Only a can in the hand waters; one standing by a plant does nothing.
  if (!Held()) return;
  isCanPlayParticle = true;
  engine::Node* sprite = TransformSpriteRender();
  engine::Tweens* tweens = Motion::TweensOf(node());
  // With nothing to tilt, the water starts at once, as no completion would ever call TippedOver.
  if (sprite == nullptr || tweens == nullptr) {
    TippedOver();
    return;
  }
  tweens->Kill(sprite);
  tweens->Rotate(sprite, localRotate, kTiltSeconds).OnComplete([self = engine::Handle<ObjectBase>(this)] {
    if (auto* can = static_cast<Sprinkler*>(self.Get())) can->TippedOver();
  });
}

void Sprinkler::TippedOver() {
  // The can may leave the plant or be let go during the tilt, so both are checked again here.
  if (!isCanPlayParticle || !Held()) return;
  pose::Sound(*this, audioWater, true);
  pose::Emit(parWater, true);
  pose::Show(objWaterCollision, true);
}

void Sprinkler::OffState(bool /*initState*/) { Stop(); }

void Sprinkler::OffChangeStateDrag() {
  ObjectBase::OffChangeStateDrag();
  Stop();
}

void Sprinkler::Stop() {
  isCanPlayParticle = false;
  pose::Show(objWaterCollision, false);
  pose::Emit(parWater, false);
  StopSound();
  engine::Node* sprite = TransformSpriteRender();
  engine::Tweens* tweens = Motion::TweensOf(node());
  if (sprite == nullptr || tweens == nullptr) return;
  tweens->Kill(sprite);
  tweens->Rotate(sprite, glm::vec3(0.0f), kTiltSeconds);
}

void SprinklerCollision::Awake() {
  if (engine::Node* parent = node().Parent()) objectBase = parent->GetComponent<ObjectBase>();
}

void SprinklerCollision::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Node* plant = other.GetNode();
  if (objectBase == nullptr || plant == nullptr || !plant->CompareTag(tagPlant)) return;
  if (++plantsUnder_ == 1) objectBase->OnState(false);
}

void SprinklerCollision::OnTriggerExit2D(engine::Collider2D& other) {
  engine::Node* plant = other.GetNode();
  // An exit at zero is ignored; a negative count would make the next enter miss 1.
  if (objectBase == nullptr || plant == nullptr || !plant->CompareTag(tagPlant) || plantsUnder_ == 0) return;
  if (--plantsUnder_ == 0) objectBase->OffState(false);
}
