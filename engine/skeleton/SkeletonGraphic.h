#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonFigure.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The same skeletal figure drawn as an interface element (roster panels, the creator's preview,
// the loading overlay): shares the figure core with SkeletonAnimation, but is a Graphic of a
// canvas, so it draws in the canvas's tree order between the images and texts around it, is cut
// by the rect masks and scroll views above it, fades with canvas groups and is never lit. It may
// run on unscaled time, so that it moves while the game is paused.
//
// The skeleton's origin sits at the rect's pivot (a pivot at the bottom centre stands the figure
// on the rect's bottom edge), pixelsPerUnit canvas units to a skeleton unit, and the node's scale
// and z rotation turn it with the rect. The figure may reach outside its rect (a waving arm);
// only masks cut it. The colour (times the tint and the groups' alpha) multiplies the skeleton's.
class SkeletonGraphic : public Graphic {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    Graphic::Describe(t);
    t.Field("skeleton", &SkeletonGraphic::skeleton_)
        .Field("skin", &SkeletonGraphic::skin_)
        .Field("animation", &SkeletonGraphic::animation_)
        .Field("loop", &SkeletonGraphic::loop_)
        .Field("timeScale", &SkeletonGraphic::timeScale_)
        .Field("unscaledTime", &SkeletonGraphic::unscaledTime_)
        .Field("pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit_);
  }

  /// As sprites: 100 canvas units (reference pixels) to a skeleton unit.
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // The figure's skeleton and tracks. Usable at once: empty until the data has loaded.
  engine::Skeleton& Skeleton() { return figure_.GetSkeleton(); }
  const engine::Skeleton& Skeleton() const { return figure_.GetSkeleton(); }
  AnimationState& State() { return figure_.State(); }
  bool HasData() const { return figure_.HasData(); }

  const AssetRef& SkeletonKey() const { return skeleton_; }
  void SetSkeletonKey(AssetRef key) { skeleton_ = std::move(key); }
  void SetInitialSkin(std::string skin) { skin_ = std::move(skin); }
  void SetInitialAnimation(std::string animation, bool loop) {
    animation_ = std::move(animation);
    loop_ = loop;
  }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  /// True: advances by the frame's unscaled delta, so a time scale of 0 does not stop it.
  bool UnscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  /// Canvas units per skeleton unit; > 0, a value that is not is logged and the previous kept.
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float pixelsPerUnit);
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

  void EnsureWorldTransform();
  /// Skeleton space to screen pixels, as of the current layout (laid out first when needed).
  glm::mat4 SkeletonToScreen() const;
  /// The posed quads in screen pixels, as of the current layout.
  const SkeletonGeometry& Geometry() const;

  void Populate(const UiDrawContext& context, float alpha, std::vector<DrawItem>& out) override;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  SkeletonFigure::Start StartValues() const { return {skin_, animation_, loop_, timeScale_}; }
  glm::mat4 ToScreen(const glm::mat3& rectToScreen) const;

  AssetRef skeleton_;
  std::string skin_;
  std::string animation_;
  bool loop_ = true;
  float timeScale_ = 1.0f;
  bool unscaledTime_ = false;
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;

  SkeletonFigure figure_;
  // Mutable because the const Geometry rebuilds it; keeping it between calls lets the quad vector
  // reuse its storage.
  mutable SkeletonGeometry geometry_;
};

}  // namespace engine
