#pragma once

#include "game/world/ObjectBase.h"

// A bin that swallows what is dropped into it (it shrinks away) and gives the last thing back on
// a press: it grows back over 0.5 s as it is pushed out to fall. One thing per press: the bin is
// busy until the thing has grown back.
class SwallowingBin : public ObjectBase {
 public:
  static constexpr float kSwallowedScale = 0.01f;
  static constexpr float kSwallowSeconds = 0.2f;
  static constexpr float kGrowBackSeconds = 0.5f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }

  bool canClick = true;  // code: not busy giving a thing back

  void ActionWhenAddChild() override;
  // A press gives back instead of picking the bin up.
  void OnChangeStateDrag() override;

 protected:
  // Whether the bin works now (a bin behind a door works only while the door is open).
  virtual bool IsWorking() const { return true; }
  // The push that sends a thing given back on its way.
  virtual void PushOut(ObjectBase& thing);
};

// The bathroom's waste bin.
class TrashBin : public SwallowingBin {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwallowingBin::Describe(t);
  }
};
