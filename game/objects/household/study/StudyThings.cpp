/*
 * Tosses the last pen out of a pot when it is tapped, and keeps a hook's single place in step with
 * what hangs there. The pot sorts taps from carries on release and then gives a pen back. The hook
 * updates listIndexFixedPosition and its collision as things come and go, and checks the list once
 * more a frame after start.
 */
#include "game/objects/household/study/StudyThings.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/PrimaryPointer.h"

namespace {

// How long a pen tossed out of the pot flies before it falls as a new thing.
constexpr float kTossMinSeconds = 0.3f;
constexpr float kTossMaxSeconds = 0.4f;
// A release at exactly the tap limit still counts, as for every other tap.
constexpr double kTapSlackSeconds = 1e-3;

}  // namespace

void StudyPenCase::OnChangeStateDrag() { ObjectBase::OnChangeStateDrag(); }

void StudyPenCase::OffChangeStateDrag() {
  if (IsPressOverInterface(node().GetScene()->GetEngine())) return;
  // Scaling stops before the tap tests, so a carry or a long press ends it too.
  if (dragAndDrop != nullptr) dragAndDrop->StopScaleObject();
  if (dragSincePress) return;
  const double held = engine::CurrentTime().time - static_cast<double>(timeStartClick);
  if (held > kTapSeconds + kTapSlackSeconds) return;
  if (!canClick || !IsWorking()) return;
  if (ObjectBase* pen = LastInside()) GiveBack(*pen, /*markBusy=*/true);
}

void StudyPenCase::PushOut(ObjectBase& thing) {
  if (thing.dragAndDrop == nullptr) return;
  // Upward is fixed at 1 and sideways lies within -1 to 1, so the throw leans at most 45 degrees.
  thing.dragAndDrop->AddForceForObject(engine::Random::Range(kTossMinSeconds, kTossMaxSeconds),
                                       glm::vec3(engine::Random::Range(-1.0f, 1.0f), 1.0f, 0.0f));
}

void CloseHook::OnStart() {
  SlotHolder::OnStart();
  Routines().Start(ForgetPlaceIfEmpty(engine::Handle<ObjectBase>(this)));
}

engine::Routine CloseHook::ForgetPlaceIfEmpty(engine::Handle<ObjectBase> hook) {
  co_await engine::NextFrame();
  // The hook may be gone after the wait, hence the handle.
  ObjectBase* self = hook.Get();
  if (self == nullptr) co_return;
  const std::vector<ObjectBase*> inside = self->ObjectsDirectlyInside();
  if (std::none_of(inside.begin(), inside.end(), [](const ObjectBase* o) { return o != nullptr; })) {
    self->listIndexFixedPosition.clear();
  }
}

void CloseHook::ActionWhenAddChild() {
  // A list that already has an entry is kept, so the place is not entered twice.
  if (listIndexFixedPosition.empty()) listIndexFixedPosition.push_back(kSlot);
  SetCollisionActiveBelow(false);
}

void CloseHook::ActionWhenRemoveChild() {
  std::erase(listIndexFixedPosition, kSlot);
  SetCollisionActiveBelow(true);
}

