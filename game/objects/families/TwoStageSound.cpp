/*
 * Plays a start clip, then leaves the switch to the loop to a delayed routine run by the owner.
 * The routine's handle is kept so that a stop or a new start can cancel the wait.
 */
#include "game/objects/families/TwoStageSound.h"

#include <utility>

#include "game/objects/families/Pose.h"
#include "game/world/ObjectBase.h"

namespace {

// given: IEShowSoundLoop
engine::Routine ShowSoundLoop(engine::Handle<ObjectBase> owner, engine::AssetRef loopClip, double wait) {
  co_await engine::WaitSeconds(wait);
  // The routine is stopped when the owner switches off, and checks anyway.
  if (ObjectBase* object = owner.Get(); object != nullptr && object->IsOn()) pose::Sound(*object, loopClip, true);
}

}  // namespace

void TwoStageSound::Start(ObjectBase& owner, const engine::AssetRef& startClip, double startSeconds,
                          const engine::AssetRef& loopClip, bool playStart, bool waitWithoutStart) {
  // Without this, a restart during the wait would leave the earlier routine alive, and its loop
  // would cut in before the new start clip's time was up.
  Stop();
  if (playStart) {
    pose::Sound(owner, startClip, false);
  } else if (!waitWithoutStart) {
    pose::Sound(owner, loopClip, true);
    return;
  }
  corountineSoundLoop =
      owner.Routines().Start(ShowSoundLoop(engine::Handle<ObjectBase>(&owner), loopClip, startSeconds));
}

void TwoStageSound::Stop() {
  corountineSoundLoop.Stop();
  corountineSoundLoop = {};
}
