#pragma once

#include "game/objects/families/SwitchObject.h"
#include "game/objects/families/TwoStageSound.h"

// A switch whose running sound has a start of its own (a tap, a hood, a radio): on, live, the
// start clip and then the loop; on, initial, the loop at once; off stops the routine and, live,
// clicks. The look is the on/off sprite of the main renderer plus what the member adds.
class RunningSwitch : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("sprOn", &RunningSwitch::sprOn)
        .Field("sprOff", &RunningSwitch::sprOff)
        .Field("audioOn", &RunningSwitch::audioOn)
        .Field("audioLoop", &RunningSwitch::audioLoop)
        .Field("audioOff", &RunningSwitch::audioOff)
        .Field("timeAudioOn", &RunningSwitch::timeAudioOn);
  }

  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  engine::AssetRef audioOn;
  engine::AssetRef audioLoop;
  engine::AssetRef audioOff;
  // The length of audioOn: the loop follows after it (our clips are compressed, so their length is
  // authored beside them).
  float timeAudioOn = 0.3f;
  TwoStageSound sound;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  bool IsWaitingForLoop() const { return sound.IsWaiting(); }

 protected:
  // The member's own look, after isOn is set.
  virtual void Switched(bool /*on*/, bool /*initState*/) {}
  // The shower variant waits out the start clip's length even when it does not play it.
  bool waitWithoutStart = false;
};
