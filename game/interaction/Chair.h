#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/world/ObjectBase.h"

// A seat that opens and closes with four animations: a tap plays the opening or closing move with
// its sound; a restored state shows its resting pose at once, without a sound.
class Chair : public ObjectBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("skeletonAnim", &Chair::skeletonAnim)
        .Field("openAnim", &Chair::openAnim)
        .Field("openAnimIdle", &Chair::openAnimIdle)
        .Field("closeAnim", &Chair::closeAnim)
        .Field("CloseAnimIdle", &Chair::closeAnimIdle)
        .Field("audioOn", &Chair::audioOn)
        .Field("audioOff", &Chair::audioOff);
  }

  engine::SkeletonAnimation* skeletonAnim = nullptr;  // may be null
  std::string openAnim;
  std::string openAnimIdle;
  std::string closeAnim;
  std::string closeAnimIdle;  // authored as "CloseAnimIdle"
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;

  void OnStart() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;
};
