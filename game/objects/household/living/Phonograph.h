#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/routine/Routine.h"
#include "game/objects/families/SwitchObject.h"

// The record player: it plays only with a disk on its turntable (fixed slot 0), the clip of that
// disk (its indexSprite) looping while notes float up. Without a disk a tap does nothing; taking
// the disk off stops the music. The turntable takes one disk: while one is on, its drop colliders
// are off.
class Phonograph : public SwitchObject {
 public:
  // The room puts the disk back a moment after the player starts.
  static constexpr double kRestoreOnSeconds = 0.1;
  static constexpr double kRestoreOffSeconds = 0.2;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("audioSoundClip", &Phonograph::audioSoundClip)
        .Field("audioOn", &Phonograph::audioOn)
        .Field("audioOff", &Phonograph::audioOff)
        .Field("parMusic", &Phonograph::parMusic);
  }

  std::vector<engine::AssetRef> audioSoundClip;  // one tune per disk
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;
  engine::ParticleEmitter* parMusic = nullptr;  // optional

  // The disk on the turntable, or null.
  ObjectBase* Disk() const;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  void ActionWhenAddChild() override;
  void ActionWhenRemoveChild() override;

 private:
  void Play(const ObjectBase& disk);
  void TakeSlot();
  engine::Routine RestoreOnLater();
  engine::Routine RestoreSlotLater();
};
