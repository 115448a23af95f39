#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"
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

// The pan fries when attached to the stove, and when dropped onto it only if the stove burns. It
// has two poses: lying (touch shape 1) and hanging by its handle on the kitchen rack (shape 0, its
// sprite turned handle up, nothing can be put into it). Taken off the rack it turns back to lying
// before it lies down elsewhere; attached to the rack it is marked in its place.
class Pan : public HeatReceiver {
 public:
  static constexpr float kTurnSeconds = 0.2f;
  static constexpr float kHangingDegrees = 90.0f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    HeatReceiver::Describe(t);
  }

  std::vector<engine::Collider2D*> arrayPoly;  // hanging shape, lying shape (code, at creation)

  void OnAwake() override;
  void OnStart() override;
  void StartDrag() override;
  void ActionWhenBecameChild() override;
  void OnDropped() override;
  bool IsHanging() const { return hanging; }

 private:
  // given: ngang (lying), treo (hanging), with the turn between them when `animated`
  void ShowPose(bool hang, bool animated);
  bool OnRack() const;
  bool hanging = false;
};
