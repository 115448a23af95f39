#include "game/objects/household/kitchen/Oven.h"

#include "game/objects/families/Pose.h"

namespace {

engine::Routine Cook(engine::Handle<ObjectBase> owner, double seconds) {
  co_await engine::WaitSeconds(seconds);
  if (auto* oven = static_cast<Oven*>(owner.Get())) oven->FinishCook();
}

}  // namespace

void Oven::StopCook() {
  corountineCook.Stop();
  corountineCook = {};
}

void Oven::DoorSwitched(bool open, bool initState) {
  if (objInside != nullptr) {
    objInside->SetIsOn(open);
    // The shut door is drawn over the compartment: what is inside shows only while it is open.
    pose::Show(objInside->trnContainChildren, open);
  }
  // Closing stops a cook at once; the close event starts the next one.
  if (!open && !initState) StopCook();
}

void Oven::DoorEvent(bool open) {
  StopCook();
  if (open) return;
  // What is inside when the door has shut is what cooks.
  ObjectBase& inside = objInside != nullptr ? *objInside : *this;
  cookList.clear();
  for (ObjectBase* food : inside.GetChildBaseCanCook()) cookList.emplace_back(food);
  if (!cookList.empty()) {
    pose::Sound(*this, audioLoop, true);
    pose::Emit(parSmoke, true);
  }
  corountineCook = Routines().Start(Cook(engine::Handle<ObjectBase>(this), kCookSeconds));
}

void Oven::FinishCook() {
  corountineCook = {};
  if (cookList.empty()) return;
  pose::Emit(parSmoke, false);
  pose::Sound(*this, audioTing, false);
  for (const engine::Handle<ObjectBase>& listed : cookList) {
    ObjectBase* food = listed.Get();
    if (food != nullptr && !food->IsCooked()) food->ChangeSpriteState();
  }
  cookList.clear();
}
