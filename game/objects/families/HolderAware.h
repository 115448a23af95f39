#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectID.h"

// An item with two poses, each a renderer of `sprOnOff` and the touch shape of the same index on
// its own node: pose 0 stored (upright in its holder), pose 1 loose (lying). It lies loose when it
// starts on its own, is carried upright, and when it comes to rest or is attached it stands stored
// if the parent is its holder and lies loose otherwise. Without two renderers (or two shapes) that
// half of the pose is left as authored.
class HolderAwareItem : public ObjectBase {
 public:
  static constexpr int kStoredPose = 0;
  static constexpr int kLoosePose = 1;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("sprOnOff", &HolderAwareItem::sprOnOff);
  }

  std::vector<engine::SpriteRenderer*> sprOnOff;
  std::vector<engine::Collider2D*> arrayPoly;  // the item's own touch shapes (code, at creation)

  void OnAwake() override;
  void OnStart() override;
  void StartDrag() override;
  void OnChangeStateDrag() override;
  void OnDropped() override;
  void ActionWhenBecameChild() override;
  // 0 stored, 1 loose, -1 before any pose was taken.
  int Pose() const { return pose; }
  void SetPose(int index);

 protected:
  // The holder's kind.
  virtual ObjectID::ID HolderKind() const = 0;
  // Whether the item takes its pose when it starts (the gloves keep what the scene gave them).
  virtual bool PoseAtStart() const { return true; }
  // Whether the carried pose is taken at the press instead of at the start of the drag.
  virtual bool PoseOnPress() const { return false; }
  // Called after the pose on coming to rest or being attached (stored: in the holder).
  virtual void Settled(bool /*stored*/) {}
  bool InHolder() const;

 private:
  void SettleByParent();
  int pose = -1;
};

// A knife: stored in the knife block. Let go over a food that changes (a cucumber, an egg), or
// coming to rest on one, it cuts it into its changed form.
class Knife : public HolderAwareItem {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    HolderAwareItem::Describe(t);
    t.Field("audioCut", &Knife::audioCut);
  }

  engine::AssetRef audioCut;  // optional

  void StartDrag() override;
  void OffChangeStateDrag() override;
  void OnDropped() override;
  // Cuts the changing foods under the knife's blade; how many were cut.
  int CutFoodBelow();

 private:
  // Carried since it last came to rest: a knife put back by the room cuts nothing.
  bool carried = false;

 protected:
  ObjectID::ID HolderKind() const override { return ObjectID::ID::KnifeHolder; }
};

// A spoon: stored in the spoon and fork holder.
class Spoon : public HolderAwareItem {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    HolderAwareItem::Describe(t);
  }

 protected:
  ObjectID::ID HolderKind() const override { return ObjectID::ID::Spoon_Fork_Holder; }
};

// The oven gloves: hang on the kitchen rack (which also marks them in their place); carried
// upright from the press on; no pose of their own when they start.
class InsulatedGloves : public HolderAwareItem {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    HolderAwareItem::Describe(t);
  }

 protected:
  ObjectID::ID HolderKind() const override { return ObjectID::ID::KitchenRack; }
  bool PoseAtStart() const override { return false; }
  bool PoseOnPress() const override { return true; }
  void Settled(bool stored) override;
};

// A container with fixed places (the knife block, the egg tray, the kitchen rack): the places its
// children hold after a load are taken again 0.1 s after it starts, since the room put them there
// without a drop.
class SlotHolder : public ObjectBase {
 public:
  static constexpr double kRebuildSeconds = 0.1;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }

  void OnStart() override;
  // Appends each child's place to the taken places (the routine's end).
  void RebuildTakenPlaces();
  bool IsRebuilding() const { return rebuild.IsRunning(); }

 protected:
  virtual double RebuildSeconds() const { return kRebuildSeconds; }

 private:
  engine::RoutineHandle rebuild;
};

class KnifeHolder : public SlotHolder {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SlotHolder::Describe(t);
  }
};

class EggTray : public SlotHolder {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SlotHolder::Describe(t);
  }
};

class KitchenRack : public SlotHolder {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SlotHolder::Describe(t);
  }
};

// A plate: plates stack. With a plate on it, the lower plate stops taking touches (so the top one
// is what a finger picks); empty again it takes them.
class Plate : public ObjectBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }

  void ActionWhenAddChild() override;
  void ActionWhenRemoveChild() override;
};
