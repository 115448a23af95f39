/*
 * Turns the on and off states of the wall lamp and the LEDs into light nodes, sprites and clicks,
 * with initState choosing the silent path. The lamp splits a live switch in two: DoorSwitched
 * clicks, and DoorEvent moves the light later. LedSweet lets Led do its work first, then lays the
 * starting look over the on look until a routine puts it back.
 */
#include "game/objects/household/bedroom/BedroomLights.h"

#include "game/objects/families/Pose.h"

void LampBedRoom::DoorSwitched(bool on, bool initState) {
  if (initState) {
    pose::Show(objLight, on);
    return;
  }
  pose::Sound(*this, on ? audioOn : audioOff, false);
}

void LampBedRoom::DoorEvent(bool on) { pose::Show(objLight, on); }

void Led::OnState(bool initState) {
  SetIsOn(true);
  pose::Look(*this, sprOn);
  pose::Show(objLight, true);
  if (!initState) pose::Sound(*this, audioOn, false);
}

void Led::OffState(bool initState) {
  SetIsOn(false);
  pose::Look(*this, sprOff);
  pose::Show(objLight, false);
  if (!initState) pose::Sound(*this, audioOff, false);
}

namespace {

engine::Routine ShowOnLookLater(engine::Handle<ObjectBase> owner, double seconds) {
  co_await engine::WaitSeconds(seconds);
  // Looked up again after the wait, as the sign may be gone or off by then.
  auto* led = static_cast<LedSweet*>(owner.Get());
  if (led != nullptr && led->IsOn()) pose::Look(*led, led->sprOn);
}

}  // namespace

void LedSweet::OnState(bool initState) {
  // An earlier wait must not cut a new start short: switched on at 0 s and again at 0.3 s, the old
  // 0.4 s wait would end the new look after 0.1 s.
  starting.Stop();
  Led::OnState(initState);
  if (initState || sprOnStart.key.empty()) return;
  pose::Look(*this, sprOnStart);
  starting = Routines().Start(ShowOnLookLater(engine::Handle<ObjectBase>(this), timeOnStart));
}

void LedSweet::OffState(bool initState) {
  starting.Stop();
  Led::OffState(initState);
}
