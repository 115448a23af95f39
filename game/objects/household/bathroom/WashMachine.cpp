/*
 * Runs the wash from one flag, which StartWashing raises, each door switch lowers and Update reads
 * to turn the drum. Two paths lead to it: the named event that MoreEvents adds for a closing door,
 * and a short routine started when the door closes in initial mode. Both check again that the door
 * is shut and laundry is inside.
 */
#include "game/objects/household/bathroom/WashMachine.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/objects/families/Pose.h"

namespace {

engine::Routine RestoreWashing(engine::Handle<ObjectBase> owner, double seconds) {
  co_await engine::WaitSeconds(seconds);
  if (auto* machine = static_cast<WashMachine*>(owner.Get())) machine->WashIfLaundry();
}

}  // namespace

bool WashMachine::HasLaundry() const {
  const engine::Node* drum = trnRotate;
  // With no trnRotate, the children of the bottom container are counted instead; such a machine
  // can still wash, but Update has nothing to turn.
  if (drum == nullptr && objBaseBottom != nullptr) drum = objBaseBottom->trnContainChildren;
  return drum != nullptr && drum->ChildCount() > 0;
}

void WashMachine::DoorSwitched(bool open, bool initState) {
  if (objBaseBottom != nullptr) objBaseBottom->SetIsOn(open);
  // Cancels a restore still waiting from an earlier initial close.
  restore.Stop();
  washing = false;
  if (open) {
    if (HasLaundry()) pose::Emit(parWashing, true);
    return;
  }
  pose::Emit(parWashing, false);
  if (initState) restore = Routines().Start(RestoreWashing(engine::Handle<ObjectBase>(this), kRestoreSeconds));
}

std::vector<std::string> WashMachine::MoreEvents(bool open) const {
  if (open) return {};
  return {std::string(kEventWash)};
}

void WashMachine::OtherEvent(std::string_view name) {
  if (name == kEventWash && !isOn && HasLaundry()) StartWashing();
}

void WashMachine::WashIfLaundry() {
  if (isOn) return;
  if (HasLaundry()) {
    StartWashing();
  } else {
    pose::Look(*this, sprClose);
  }
}

void WashMachine::StartWashing() {
  washing = true;
  pose::Sound(*this, audioLoop, true);
  pose::Look(*this, sprWashing);
}

void WashMachine::Update() {
  if (!washing || trnRotate == nullptr) return;
  const float dt = node().GetScene()->GetEngine().GetTime().deltaTime;
  glm::vec3 euler = trnRotate->LocalEulerAngles();
  // Scaled by frame time, so the speed does not depend on the frame rate: a frame of 1/60 s turns
  // the drum by -4 degrees, a full turn in 1.5 s.
  euler.z += kDrumDegreesPerSecond * dt;
  trnRotate->SetLocalEulerAngles(euler);
}
