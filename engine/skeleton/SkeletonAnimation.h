#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteMaskInteraction.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonFigure.h"
#include "engine/skeleton/SkeletonGeometry.h"

namespace engine {

// A skeletal figure in the world: a character, or an object with open and close animations.
// The node's transform places the skeleton's space in the scene. Each frame it advances and
// applies its animation state in Update (listeners run there) and updates the bones' world
// transforms in LateUpdate; the renderer then draws its slots like sprites, at its sorting layer
// and order, clipped by masks as maskInteraction says.
class SkeletonAnimation : public Component, public Renderable {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("skeleton", &SkeletonAnimation::skeleton_)
        .Field("skin", &SkeletonAnimation::skin_)
        .Field("animation", &SkeletonAnimation::animation_)
        .Field("loop", &SkeletonAnimation::loop_)
        .Field("timeScale", &SkeletonAnimation::timeScale_)
        .Field("color", &SkeletonAnimation::color_)
        .Field("sortingLayerName", &SkeletonAnimation::sortingLayerName_)
        .Field("sortingOrder", &SkeletonAnimation::sortingOrder_)
        .Field("maskInteraction", &SkeletonAnimation::maskInteraction_);
  }

  // The figure's skeleton and tracks. Usable at once: empty until the data has loaded.
  engine::Skeleton& Skeleton() { return figure_.GetSkeleton(); }
  const engine::Skeleton& Skeleton() const { return figure_.GetSkeleton(); }
  AnimationState& State() { return figure_.State(); }
  bool HasData() const { return figure_.HasData(); }

  // Authored values; changing the key or skin after Awake does not reload.
  const AssetRef& SkeletonKey() const { return skeleton_; }
  void SetSkeletonKey(AssetRef key) { skeleton_ = std::move(key); }
  const std::string& InitialSkin() const { return skin_; }
  void SetInitialSkin(std::string skin) { skin_ = std::move(skin); }
  const std::string& InitialAnimation() const { return animation_; }
  void SetInitialAnimation(std::string animation, bool loop) {
    animation_ = std::move(animation);
    loop_ = loop;
  }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);

  // Uses data made by code instead of the authored key (tools, tests), with the authored start.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

  const std::string& SortingLayerName() const override { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  std::int32_t SortingOrder() const override { return sortingOrder_; }
  void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }
  SpriteMaskInteraction MaskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }
  // Tints the whole figure (the skeleton's colour).
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color);

  // Bones' world transforms as of this frame: bone followers call it so they see this frame's pose
  // whichever LateUpdate runs first.
  void EnsureWorldTransform();
  // The figure's quads in the world, as last drawn (or as of now when asked outside drawing).
  const SkeletonGeometry& Geometry() const;

  void CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const override;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  SkeletonFigure::Start StartValues() const;
  std::int64_t FrameCount() const;

  AssetRef skeleton_;
  std::string skin_;
  std::string animation_;
  bool loop_ = true;
  float timeScale_ = 1.0f;
  Color color_;
  std::string sortingLayerName_ = "Default";
  std::int32_t sortingOrder_ = 0;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;

  SkeletonFigure figure_;
  mutable SkeletonGeometry geometry_;
};

}  // namespace engine
