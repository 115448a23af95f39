#pragma once

#include "engine/render/ParticleEmitter.h"
#include "game/world/ObjectBase.h"

// A pot or a pan: it fries (steam and a sizzle) while the stove under it burns. Picked up it falls
// silent; put on the stove it starts again, each kind by its own rule (below).
class HeatReceiver : public ObjectBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("parCook", &HeatReceiver::parCook).Field("audioFrying", &HeatReceiver::audioFrying);
  }

  engine::ParticleEmitter* parCook = nullptr;  // optional
  engine::AssetRef audioFrying;

  void StartEffect() override;
  void StopEffect() override;
  void StartDrag() override;
  bool IsFrying() const { return frying; }

 protected:
  // The stove this rests on, or null.
  ObjectBase* StoveBelow() const;

 private:
  bool frying = false;
};

// The cooking pot fries whenever its parent is the stove, attached or dropped.
class CookingPot : public HeatReceiver {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    HeatReceiver::Describe(t);
  }
  void ActionWhenBecameChild() override;
  void OnDropped() override;
};

// The pan fries when attached to the stove, and when dropped onto it only if the stove burns.
class Pan : public HeatReceiver {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    HeatReceiver::Describe(t);
  }
  void ActionWhenBecameChild() override;
  void OnDropped() override;
};
