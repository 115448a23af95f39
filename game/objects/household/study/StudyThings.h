#pragma once

#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/objects/families/HolderAware.h"
#include "game/objects/families/SpriteVariant.h"
#include "game/objects/families/SwallowingBin.h"

// The study's felt pens: one kind in several colours, the saved indexSprite picks which.
class StudyPen : public SpriteVariant {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("sprRenderType", &SpriteVariant::sprs);
  }
};

// The pen pot: pens dropped in sink out of sight; a tap (not a press, so the pot can still be
// carried) tosses the last one out again.
class StudyPenCase : public SwallowingBin {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwallowingBin::Describe(t);
  }

  // The press is an ordinary press: the pot is picked up like any thing.
  void OnChangeStateDrag() override;
  // A tap gives the last pen back.
  void OffChangeStateDrag() override;

 protected:
  void PushOut(ObjectBase& thing) override;
};

// The coat hook: one thing hangs on it, in its one place. While something hangs there, the hook
// and what hangs on it take no landings, so a second thing falls past.
class CloseHook : public SlotHolder {
 public:
  static constexpr int kSlot = 0;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SlotHolder::Describe(t);
  }

  void OnStart() override;
  void ActionWhenAddChild() override;
  void ActionWhenRemoveChild() override;

 private:
  static engine::Routine ForgetPlaceIfEmpty(engine::Handle<ObjectBase> hook);
};

// The stand the headphones hang on: its one place is taken again after a load.
class HeadphoneHanger : public SlotHolder {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SlotHolder::Describe(t);
  }
};

