/*
 * Three household switches turn an on or off state into poses, sounds, light and particles.
 * OnAwake binds named clips to the sprite renderers, and OnState and OffState then play those
 * clips by the same name fields, so a name has to be settled before OnAwake runs. With initState
 * set, the air conditioner and the lamp go straight to their resting clip.
 */
#include "game/objects/household/living/LivingSwitches.h"

#include "game/objects/families/Pose.h"

// --- Airconditioner ---

void Airconditioner::OnAwake() {
  SwitchObject::OnAwake();
  // The body leans a little as its flap swings; blowing and shut it is still.
  track_.Bind(*this, spriteRender,
              {{openAnim, sprOn, timeAnimation, {1.03f, 0.96f}},
               {openAnimIdle, sprOn, 1.0f, {1.0f, 1.0f}},
               {closeAnim, sprOff, timeAnimation, {1.03f, 0.96f}},
               {closeAnimIdle, sprOff, 1.0f, {1.0f, 1.0f}}});
}

void Airconditioner::OnState(bool initState) {
  SetIsOn(true);
  // The hum starts at once in both modes: there is no switching click on.
  pose::Sound(*this, audioOn, true);
  if (initState) {
    track_.Play(openAnimIdle, true);
    return;
  }
  track_.Play(openAnim, false);
  // Queued behind the one-shot swing, so the looping idle takes over when the flap is open.
  track_.Add(openAnimIdle, true);
}

void Airconditioner::OffState(bool initState) {
  SetIsOn(false);
  if (initState) {
    track_.Play(closeAnimIdle, false);
    return;
  }
  pose::Sound(*this, audioOff, false);
  track_.Play(closeAnim, false);
  track_.Add(closeAnimIdle, false);
}

// --- Lamp ---

void Lamp::OnAwake() {
  SwitchObject::OnAwake();
  track_.Bind(*this, spriteRender,
              {{openAnim, sprOn, timeAnimation, {1.04f, 1.04f}},
               {openAnimIdle, sprOn, 1.0f, {1.0f, 1.0f}},
               {closeAnim, sprOff, timeAnimation, {0.97f, 0.97f}},
               {closeAnimIdle, sprOff, 1.0f, {1.0f, 1.0f}}});
}

void Lamp::OnState(bool initState) {
  SetIsOn(true);
  pose::Show(objLight, true);
  if (initState) {
    track_.Play(openAnimIdle, true);
    return;
  }
  pose::Sound(*this, audioOn, false);
  track_.Play(openAnim, false);
  track_.Add(openAnimIdle, true);
}

void Lamp::OffState(bool initState) {
  SetIsOn(false);
  pose::Show(objLight, false);
  if (initState) {
    track_.Play(closeAnimIdle, false);
    return;
  }
  pose::Sound(*this, audioOff, false);
  // No idle is queued here: closeAnim already shows sprOff, the sprite closeAnimIdle would show.
  track_.Play(closeAnim, false);
}

// --- Speaker ---

void Speaker::OnAwake() {
  SwitchObject::OnAwake();
  // Playing, the boxes thump to the beat; stopped they settle once.
  const std::vector<PoseTrack::Clip> clips = {{on, sprOn, timeBeat, {1.06f, 1.06f}},
                                              {off, sprOff, 0.3f, {0.98f, 0.98f}}};
  // Both boxes get the same clip list and are always played in pairs, which keeps their thumps
  // together.
  track1_.Bind(*this, skeletonAnim1, clips);
  track2_.Bind(*this, skeletonAnim2, clips);
}

void Speaker::OnState(bool initState) {
  SetIsOn(true);
  track1_.Play(on, true);
  track2_.Play(on, true);
  pose::Emit(parMusic1, true);
  pose::Emit(parMusic2, true);
  // The last argument is true only for a live switch. timeAudioOn has to match the length of
  // audioOn, since audioLoop follows it.
  sound.Start(*this, audioOn, timeAudioOn, audioLoop, !initState);
}

void Speaker::OffState(bool initState) {
  SetIsOn(false);
  // Live, the two-stage sound is stopped before the click, so a loop still waiting its turn cannot
  // start on speakers that are off.
  if (!initState) {
    sound.Stop();
    pose::Sound(*this, audioOff, false);
  }
  track1_.Play(off, false);
  track2_.Play(off, false);
  pose::Emit(parMusic1, false);
  pose::Emit(parMusic2, false);
}
