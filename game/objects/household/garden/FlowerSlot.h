#pragma once

#include "engine/assets/AssetManager.h"
#include "game/world/ObjectBase.h"

// A flower slot of the garden bed: the seed bag passing over it sows one seed. The seed arrives a
// little later (its template loads first), so the slot counts as taken from the moment it is
// sown: a second pass meanwhile, or a second trigger, sows nothing.
class FlowerSlot : public ObjectBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("audioDrop", &FlowerSlot::audioDrop);
  }

  engine::AssetRef audioDrop;

  void SpawnSeed() override;
  void ActionWhenAddChild() override;
  bool IsSowing() const { return isSowing_; }

 private:
  bool isSowing_ = false;
};
