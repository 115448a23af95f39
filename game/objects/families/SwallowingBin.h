#pragma once

#include "engine/tween/Ease.h"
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
  // Whether this newly added thing is swallowed (a toilet leaves a character be).
  virtual bool Swallows(const ObjectBase& /*thing*/) const { return true; }
  // Called as a thing starts to shrink away.
  virtual void Swallowed(ObjectBase& /*thing*/) {}
  // The push that sends a thing given back on its way.
  virtual void PushOut(ObjectBase& thing);
  // How the thing given back grows to its size.
  virtual float GrowBackSeconds() const { return kGrowBackSeconds; }
  virtual engine::Ease GrowBackEase() const { return engine::Ease::OutQuint; }

  // The newest thing inside, or null.
  ObjectBase* LastInside() const;
  // Gives `thing` back to the room: out of the bin, growing back, falling and pushed. The bin takes
  // no drops until it has grown back; with `markBusy` it ignores presses until then too.
  void GiveBack(ObjectBase& thing, bool markBusy);
};

// The bathroom's waste bin.
class TrashBin : public SwallowingBin {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwallowingBin::Describe(t);
  }
};
