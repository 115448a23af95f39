/*
 * Runs a door as an immediate state change followed by delayed events. OnState and OffState set
 * isOn and the sprite, and a live call also plays a sound and enters StartMotion. After
 * timeAnimation the motion hands its event names to AnimationEvent, which frees the busy guard
 * and, for OnOff, swaps the shapes.
 */
#include "game/objects/families/DoorObject.h"

#include <utility>

#include "game/objects/families/Pose.h"

namespace {

// Each event looks the door up anew, since the one before may have destroyed it. The list is taken
// by value so that it lives as long as the suspended routine.
engine::Routine DoorMotion(engine::Handle<ObjectBase> owner, double seconds, std::vector<std::string> events) {
  co_await engine::WaitSeconds(seconds);
  for (const std::string& name : events) {
    auto* door = static_cast<DoorObject*>(owner.Get());
    if (door == nullptr) co_return;
    door->AnimationEvent(name);
  }
}

}  // namespace

void DoorObject::OnAwake() {
  SwitchObject::OnAwake();
  arrayPoly.clear();
  for (const auto& component : node().Components()) {
    if (auto* shape = dynamic_cast<engine::Collider2D*>(component.get())) arrayPoly.push_back(shape);
  }
}

void DoorObject::SwapShapes(bool open) {
  if (arrayPoly.size() != 2) return;
  arrayPoly[0]->SetEnabled(!open);
  arrayPoly[1]->SetEnabled(open);
}

bool DoorObject::IsOpenShapeActive() const { return arrayPoly.size() == 2 && arrayPoly[1]->IsEnabled(); }

void DoorObject::OnState(bool initState) {
  // With the guard on and timeAnimation 0.3, a door closed live at 0 s ignores an opening at 0.1 s
  // and takes one at 0.4 s.
  if (isBusyGuard && waitCompleteAnimation) return;
  SetIsOn(true);
  pose::Look(*this, sprOpen);
  if (initState || swapShapesAtOnce) SwapShapes(true);
  DoorSwitched(true, initState);
  if (initState) return;
  pose::Sound(*this, audioOpen, false);
  StartMotion(true);
}

void DoorObject::OffState(bool initState) {
  SetIsOn(false);
  pose::Look(*this, sprClose);
  if (initState || swapShapesAtOnce) SwapShapes(false);
  DoorSwitched(false, initState);
  if (initState) return;
  pose::Sound(*this, audioClose, false);
  StartMotion(false);
}

// Closing 0.2 s into an opening of 0.3 s drops the opening's events, and a single OnOff follows at
// 0.5 s.
void DoorObject::StartMotion(bool open) {
  if (isBusyGuard) waitCompleteAnimation = true;
  // A new motion replaces the one that plays, as a new animation replaces the old on its track.
  motion.Stop();
  std::vector<std::string> events{std::string(kEventOnOff)};
  for (std::string& name : MoreEvents(open)) events.push_back(std::move(name));
  motion = Routines().Start(DoorMotion(engine::Handle<ObjectBase>(this), timeAnimation, std::move(events)));
}

void DoorObject::AnimationEvent(std::string_view name) {
  waitCompleteAnimation = false;
  if (name == kEventOnOff) {
    // An initial-mode switch leaves a running motion going, so the shape must follow isOn as it is
    // now, not as it was when the motion began.
    SwapShapes(isOn);
    DoorEvent(isOn);
  } else {
    OtherEvent(name);
  }
}

void DoorObject::OnEnable() {
  waitCompleteAnimation = false;
  SwitchObject::OnEnable();
}

void DoorObject::DoorSwitched(bool /*open*/, bool /*initState*/) {}

void DoorObject::DoorEvent(bool /*open*/) {}
