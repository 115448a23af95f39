#include "game/objects/household/living/Octopus.h"

#include "game/objects/families/Pose.h"

void Octopus::OnAwake() {
  SwitchObject::OnAwake();
  // Idle it breathes a little taller; touched it squashes flat and wide.
  track_.Bind(*this, spriteRender,
              {{animIdle, {}, timeAnimIdle, {0.97f, 1.04f}}, {animTouch, {}, timeAnimTouch, {1.14f, 0.84f}}});
}

void Octopus::OnChangeStateDrag() {
  SwitchObject::OnChangeStateDrag();
  track_.Play(animTouch, /*loop=*/true);
}

void Octopus::OffChangeStateDrag() {
  // The base turns it on a tap (and queues its idle); the squirm of the release comes instead.
  SwitchObject::OffChangeStateDrag();
  track_.Play(animTouch, /*loop=*/false);
}

void Octopus::OnDisable() {
  SwitchObject::OnDisable();
  track_.Stop();
}

void Octopus::OnState(bool initState) {
  SetIsOn(true);
  Turn(kSkinOn, initState);
}

void Octopus::OffState(bool initState) {
  SetIsOn(false);
  Turn(kSkinOff, initState);
}

void Octopus::Turn(std::string_view skin, bool initState) {
  // A new skin starts from the rest pose: the track's animation starts over on it.
  skin_ = std::string(skin);
  pose::Look(*this, skin == kSkinOn ? sprSkin1 : sprSkin2);
  pose::Sound(*this, audioOn, false);
  if (initState) {
    track_.Play(animIdle, false);
  } else {
    track_.Play(animTouch, false);
    track_.Add(animIdle, false);
  }
}
