/*
 * Switches a seat between open and closed, setting the flag first, then the sound, then the
 * animation on track 0.
 */
#include "game/interaction/Chair.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"

void Chair::OnStart() {
  ObjectBase::OnStart();
  if (isOn) {
    OnState(true);
  } else {
    OffState(true);
  }
}

void Chair::OnState(bool initState) {
  engine::LogLine() << "Here";
  SetIsOn(true);
  if (!initState) PlaySound(audioOn, false);
  // Checked only here, so a chair without a skeleton still changes state and sounds.
  if (skeletonAnim == nullptr) return;
  if (initState) {
    skeletonAnim->State().SetAnimation(0, openAnimIdle, true);
  } else {
    skeletonAnim->State().SetAnimation(0, openAnim, false);
    // Queued behind the opening move, so the looping idle follows once that ends.
    skeletonAnim->State().AddAnimation(0, openAnimIdle, true, 0.0f);
  }
}

void Chair::OffState(bool initState) {
  engine::LogLine() << "Here";
  SetIsOn(false);
  if (!initState) PlaySound(audioOff, false);
  if (skeletonAnim == nullptr) return;
  skeletonAnim->State().SetAnimation(0, initState ? closeAnimIdle : closeAnim, false);
}
