/*
 * Lets the door drive the bin and gives the bin its movements. DoorSwitched writes the bin's isOn,
 * which IsWorking reads back, so a press on a shut bin does nothing. An open one gives back what
 * LastInside returns and bobs; an empty one stays still.
 */
#include "game/objects/household/kitchen/RubbishBin.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/Motion.h"

namespace {
constexpr float kBobScale = 1.08f;
constexpr float kBobSeconds = 0.12f;
}  // namespace

void RubbishBin::OnChangeStateDrag() {
  if (!IsWorking()) return;
  if (ObjectBase* thing = LastInside()) {
    GiveBack(*thing, /*markBusy=*/false);
    Bob();
  }
}

void RubbishBin::Swallowed(ObjectBase& /*thing*/) { Bob(); }

void RubbishBin::Bob() {
  engine::Node* sprite = TransformSpriteRender();
  engine::Tweens* tweens = Motion::TweensOf(node());
  if (sprite == nullptr || tweens == nullptr) return;
  // A press during a bob cuts it off part-way, so the scale is set back to 1 before the next
  // stretch to 1.08; a full bob takes 0.12 s up and 0.12 s down.
  tweens->Kill(sprite);
  sprite->SetLocalScale(glm::vec3(1.0f));
  tweens->Scale(sprite, glm::vec3(1.0f, kBobScale, 1.0f), kBobSeconds)
      .OnComplete([self = engine::Handle<ObjectBase>(this)] {
        auto* bin = static_cast<RubbishBin*>(self.Get());
        if (bin == nullptr || bin->TransformSpriteRender() == nullptr) return;
        if (engine::Tweens* back = Motion::TweensOf(bin->node())) {
          back->Scale(bin->TransformSpriteRender(), glm::vec3(1.0f), kBobSeconds);
        }
      });
}

void RubbishBin::PushOut(ObjectBase& thing) {
  if (thing.dragAndDrop == nullptr || thing.dragAndDrop->rig == nullptr) return;
  // The sideways force is centred on 0.5, so things tend towards positive x, while the upward part
  // stays 1.
  thing.dragAndDrop->rig->AddForce(glm::vec2(engine::Random::Range(-0.5f, 1.5f), 1.0f));
}

void RubbishBinDoor::DoorSwitched(bool open, bool /*initState*/) {
  if (objectBaseRubbishBin == nullptr) return;
  objectBaseRubbishBin->SetIsOn(open);
  objectBaseRubbishBin->SetOwnCollisionActive(open);
}
