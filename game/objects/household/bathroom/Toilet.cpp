/*
 * Lets a door decide when a toilet can be used: DoorSwitched copies the open state into the
 * toilet's isOn, which IsWorking reads, and controls when the toilet can be touched. The delayed
 * steps are routines run by the door, and each switch cancels both before it starts another. The
 * toilet itself reuses SwallowingBin's swallow and give-back steps, adding a flush and a check for
 * characters.
 */
#include "game/objects/household/bathroom/Toilet.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/objects/families/Pose.h"

namespace {

// Any one of the three marks is enough, so a thing for which IsCharacter() is false can still
// count through its objectID or its hand index.
bool IsCharacterThing(const ObjectBase& thing) {
  return thing.IsCharacter() || thing.objectID == ObjectID::ID::Player_Obj ||
         thing.indexHandCharacter == ObjectData::kRoleCharacter;
}

engine::Routine After(engine::Handle<ObjectBase> owner, double seconds, void (ToiletDoor::*step)()) {
  co_await engine::WaitSeconds(seconds);
  // The cast is unchecked, so this routine may only be started with a ToiletDoor as its owner.
  if (auto* door = static_cast<ToiletDoor*>(owner.Get())) (door->*step)();
}

engine::Routine FlushAfter(engine::Handle<ObjectBase> owner, double seconds, engine::AssetRef clip) {
  co_await engine::WaitSeconds(seconds);
  if (ObjectBase* door = owner.Get()) pose::Sound(*door, clip, false);
}

}  // namespace

bool Toilet::Swallows(const ObjectBase& thing) const { return !IsCharacterThing(thing); }

void Toilet::Swallowed(ObjectBase& /*thing*/) { Flush(); }

void Toilet::Flush() {
  pose::Emit(parWater, true);
  pose::Sound(*this, audioOn, false);
}

void Toilet::OnChangeStateDrag() {
  if (!isOn || !canClick) return;
  std::vector<ObjectBase*> inside = ObjectsDirectlyInside();
  for (ObjectBase* thing : inside) {
    // Everything inside is checked, not just the newest thing: a character beneath a later arrival
    // still blocks the press.
    if (thing != nullptr && IsCharacterThing(*thing)) return;
  }
  if (ObjectBase* last = LastInside()) GiveBack(*last, /*markBusy=*/true);
  Flush();
}

void Toilet::PushOut(ObjectBase& thing) {
  if (thing.dragAndDrop == nullptr || thing.dragAndDrop->rig == nullptr) return;
  // An impulse changes the velocity at once, while the base class applies the same range as a
  // force, which acts over a physics step.
  thing.dragAndDrop->rig->AddImpulse(glm::vec2(engine::Random::Range(-0.5f, 1.5f), 3.0f));
}

void ToiletDoor::OffState(bool initState) {
  // Nobody is shut in: the door stays open over a seated character.
  if (objBaseToilet != nullptr && objBaseToilet->IsContainCharacter()) return;
  DoorObject::OffState(initState);
}

void ToiletDoor::EnableToiletCollision() {
  if (objToilet != nullptr) objToilet->SetOwnCollisionActive(true);
}

void ToiletDoor::DoorSwitched(bool open, bool initState) {
  // Both waits end on every switch. A door shut within 0.5 s of opening would otherwise have its
  // toilet made touchable behind it, and one reopened quickly would still play the closing flush.
  enableToilet.Stop();
  corountine.Stop();
  if (objToilet != nullptr) {
    objToilet->SetIsOn(open);
    objToilet->SetOwnCollisionActive(false);
  }
  SetOwnCollisionActive(!open);
  if (open) {
    enableToilet = Routines().Start(
        After(engine::Handle<ObjectBase>(this), kEnableToiletSeconds, &ToiletDoor::EnableToiletCollision));
    KnockOffAllButFirst();
    return;
  }
  if (!initState) {
    corountine = Routines().Start(FlushAfter(engine::Handle<ObjectBase>(this), timeAudioClose, audioFlushTheToilet));
  }
}

void ToiletDoor::KnockOffAllButFirst() {
  std::vector<ObjectBase*> resting = ObjectsDirectlyInside();
  // Stops before index 0: with three things resting, indices 2 and 1 are knocked off and 0 stays,
  // while an empty list or a single thing skips the loop. The list is a local copy, so unlinking
  // does not disturb the count.
  for (std::size_t i = resting.size(); i > 1; --i) {
    ObjectBase* thing = resting[i - 1];
    if (thing == nullptr) continue;
    thing->UnlinkFromHost();
    thing->SavePosObject();
    if (thing->dragAndDrop == nullptr) continue;
    thing->dragAndDrop->FirstSpawnNewObject();
    if (thing->dragAndDrop->rig != nullptr) {
      thing->dragAndDrop->rig->AddImpulse(glm::vec2(engine::Random::Range(-1.5f, 1.5f), 1.0f));
    }
  }
}
