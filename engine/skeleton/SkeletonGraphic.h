/*
 * Plays a skeletal figure as a component and hands it to the renderer as draw items. The authored
 * fields are read when the figure is set up. The setters for colour and time scale also reach the
 * live figure, while those for key, skin and animation only change what a later set-up uses.
 * Geometry reads the pose as it stands, so it needs Update and LateUpdate to have run for the
 * frame.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonFigure.h"
#include "engine/skeleton/SkeletonGeometry.h"

namespace engine {

// The same skeletal figure drawn in the interface (roster panels, the creator's preview, the
// loading overlay): shares the figure core with SkeletonAnimation, is not tinted by the world's
// light, and may run on unscaled time so that it moves while the game is paused.
class SkeletonGraphic : public Component, public Renderable {
 public:
  // The described names are separate strings, so a member can be renamed without changing the name
  // it is described under.
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("skeleton", &SkeletonGraphic::skeleton_)
        .Field("skin", &SkeletonGraphic::skin_)
        .Field("animation", &SkeletonGraphic::animation_)
        .Field("loop", &SkeletonGraphic::loop_)
        .Field("timeScale", &SkeletonGraphic::timeScale_)
        .Field("unscaledTime", &SkeletonGraphic::unscaledTime_)
        .Field("color", &SkeletonGraphic::color_)
        .Field("sortingLayerName", &SkeletonGraphic::sortingLayerName_)
        .Field("sortingOrder", &SkeletonGraphic::sortingOrder_);
  }

  engine::Skeleton& Skeleton() { return figure_.GetSkeleton(); }
  const engine::Skeleton& Skeleton() const { return figure_.GetSkeleton(); }
  AnimationState& State() { return figure_.State(); }
  bool HasData() const { return figure_.HasData(); }

  const AssetRef& SkeletonKey() const { return skeleton_; }
  // Only stores the key; Awake does the loading, and only while the figure has no data.
  void SetSkeletonKey(AssetRef key) { skeleton_ = std::move(key); }
  void SetInitialSkin(std::string skin) { skin_ = std::move(skin); }
  void SetInitialAnimation(std::string animation, bool loop) {
    animation_ = std::move(animation);
    loop_ = loop;
  }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  bool UnscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color);
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

  const std::string& SortingLayerName() const override { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  std::int32_t SortingOrder() const override { return sortingOrder_; }
  void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }

  void EnsureWorldTransform();
  const SkeletonGeometry& Geometry() const;
  void CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const override;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // The braces fill Start by position (skin, animation, loop, timeScale), so its members must keep
  // that order.
  SkeletonFigure::Start StartValues() const { return {skin_, animation_, loop_, timeScale_}; }

  AssetRef skeleton_;
  std::string skin_;
  std::string animation_;
  bool loop_ = true;
  float timeScale_ = 1.0f;
  bool unscaledTime_ = false;
  Color color_;
  std::string sortingLayerName_ = "Default";
  std::int32_t sortingOrder_ = 0;

  SkeletonFigure figure_;
  // Mutable because the const Geometry rebuilds it; keeping it between calls lets the quad vector
  // reuse its storage.
  mutable SkeletonGeometry geometry_;
};

}  // namespace engine
