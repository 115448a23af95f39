/*
 * Shrinks a newly added child to almost nothing but leaves it in the container, so the child order
 * works as a last-in, first-out stack. A press takes the last child, unlinks it and pushes it out
 * while a tween grows it back. During that time canClick and the bin's own collision are off, and
 * the tween's completion callback turns them back on.
 */
#include "game/objects/families/SwallowingBin.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/Motion.h"

ObjectBase* SwallowingBin::LastInside() const {
  if (trnContainChildren == nullptr || trnContainChildren->ChildCount() == 0) return nullptr;
  return trnContainChildren->GetChild(trnContainChildren->ChildCount() - 1)->GetComponent<ObjectBase>();
}

void SwallowingBin::ActionWhenAddChild() {
  if (!IsWorking() || trnContainChildren == nullptr || trnContainChildren->ChildCount() == 0) return;
  engine::Node* newest = trnContainChildren->GetChild(trnContainChildren->ChildCount() - 1);
  ObjectBase* thing = newest->GetComponent<ObjectBase>();
  // A child without an ObjectBase skips both hooks but still shrinks.
  if (thing != nullptr && !Swallows(*thing)) return;
  if (thing != nullptr) Swallowed(*thing);
  if (engine::Tweens* tweens = Motion::TweensOf(node())) {
    tweens->Scale(newest, glm::vec3(kSwallowedScale), kSwallowSeconds);
  }
}

void SwallowingBin::OnChangeStateDrag() {
  if (!canClick || !IsWorking()) return;
  if (ObjectBase* thing = LastInside()) GiveBack(*thing, /*markBusy=*/true);
}

void SwallowingBin::GiveBack(ObjectBase& thing, bool markBusy) {
  if (markBusy) canClick = false;
  // Until it has grown back the bin takes nothing, so what it gives back falls clear of it.
  SetOwnCollisionActive(false);
  thing.UnlinkFromHost();
  thing.SavePosObject();
  if (engine::Tweens* tweens = Motion::TweensOf(node())) {
    tweens->Scale(&thing.node(), glm::vec3(1.0f), GrowBackSeconds())
        .SetEase(GrowBackEase())
        .OnComplete([self = engine::Handle<ObjectBase>(this)] {
          // The bin may be gone by the time the tween ends, so it is looked up again through the
          // handle instead of captured as a raw pointer.
          auto* bin = static_cast<SwallowingBin*>(self.Get());
          if (bin == nullptr) return;
          bin->canClick = true;
          // A bin shut meanwhile stays untouchable.
          if (bin->IsWorking()) bin->SetOwnCollisionActive(true);
        });
  }
  if (thing.dragAndDrop != nullptr) thing.dragAndDrop->FirstSpawnNewObject();
  PushOut(thing);
}

void SwallowingBin::PushOut(ObjectBase& thing) {
  if (thing.dragAndDrop == nullptr || thing.dragAndDrop->rig == nullptr) return;
  // The sideways range leans towards positive x: -0.5 to 1.5 is centred on 0.5.
  thing.dragAndDrop->rig->AddForce(glm::vec2(engine::Random::Range(-0.5f, 1.5f), 3.0f));
}
