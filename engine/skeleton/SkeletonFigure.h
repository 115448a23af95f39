#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetManager.h"
#include "engine/scene/Engine.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {


// The part shared by the world figure (SkeletonAnimation) and the interface one (SkeletonGraphic):
// the data asset, the skeleton, its animation state and the authored start (skin, animation).
//
// Skeleton and state exist from the start, empty until the data is in, so callers always get a
// usable figure; the same objects are reused when the data arrives.
class SkeletonFigure {
 public:
  struct Start {
    std::string skin;
    std::string animation;
    bool loop = true;
    float timeScale = 1.0f;
  };

  SkeletonFigure();
  SkeletonFigure(const SkeletonFigure&) = delete;
  SkeletonFigure& operator=(const SkeletonFigure&) = delete;
  ~SkeletonFigure();

  // Loads the data by asset key; the figure is set up (skin, animation) once it is in, at once when
  // it already is. A failed load is logged by the asset manager and leaves the figure empty.
  void Load(Engine& engine, const std::string& key, Start start, std::function<void()> onReady = {});
  // Uses data made elsewhere (tools, tests, code-built figures).
  void SetData(std::shared_ptr<const SkeletonData> data, const Start& start);
  // Gives back the asset reference taken by Load.
  void Release();

  bool HasData() const { return hasData_; }
  Skeleton& GetSkeleton() { return skeleton_; }
  const Skeleton& GetSkeleton() const { return skeleton_; }
  AnimationState& State() { return state_; }
  const AnimationState& State() const { return state_; }

  // A frame of playback: advance the tracks and pose the skeleton.
  void Advance(float delta);
  // World transforms once per frame number, however many callers ask.
  void UpdateWorld(std::int64_t frame);
  void ForceUpdateWorld();

 private:
  Skeleton skeleton_;
  AnimationState state_;
  bool hasData_ = false;
  Engine* engine_ = nullptr;
  std::string key_;
  std::int64_t worldFrame_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Registers the skeleton data decoder with an engine's assets when first asked for
// (engine.Module<SkeletonAssets>()).
class SkeletonAssets final : public EngineModule {
 public:
  explicit SkeletonAssets(Engine& engine);
};

}  // namespace engine
