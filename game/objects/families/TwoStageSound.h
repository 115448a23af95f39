#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"

class ObjectBase;

// The running sound of an appliance whose start sounds different from its run (a tap opening,
// then the water): the start clip once, and after its length, while the owner is still on, the
// loop. The routine belongs to the owner, so it ends with the owner's node.
class TwoStageSound {
 public:
  // Live: the start clip now, the loop after `startSeconds` if the owner is still on. Without the
  // start clip (initial mode) the loop begins after the same silence when `waitWithoutStart`, else
  // at once and without a routine.
  void Start(ObjectBase& owner, const engine::AssetRef& startClip, double startSeconds,
             const engine::AssetRef& loopClip, bool playStart, bool waitWithoutStart = false);
  // Ends a running routine and clears its handle; the channel is left to the caller.
  void Stop();
  bool IsWaiting() const { return corountineSoundLoop.IsRunning(); }

  engine::RoutineHandle corountineSoundLoop;
};
