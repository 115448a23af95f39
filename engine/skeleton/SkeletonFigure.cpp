/*
 * Drives a skeletal figure from asset load to posed bones. Load or SetData fills the skeleton and
 * its animation state; after that, Advance poses the bones and UpdateWorld turns the pose into
 * world transforms, so Advance has to come first in a frame. alive_ and key_ decide whether a
 * finished load still applies.
 */
#include "engine/skeleton/SkeletonFigure.h"

#include "engine/scene/Engine.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

SkeletonAssets::SkeletonAssets(Engine& engine) { RegisterSkeletonDecoder(engine.Assets()); }

SkeletonFigure::SkeletonFigure() = default;

SkeletonFigure::~SkeletonFigure() {
  *alive_ = false;
  Release();
}

void SkeletonFigure::Load(Engine& engine, const std::string& key, Start start, std::function<void()> onReady) {
  Release();
  if (key.empty()) return;
  engine.Module<SkeletonAssets>();
  engine_ = &engine;
  key_ = key;
  AssetHandle<SkeletonData> handle = engine.Assets().LoadNow<SkeletonData>(key);
  std::weak_ptr<bool> alive = alive_;
  handle.OnDone([this, alive, handle, start = std::move(start), onReady = std::move(onReady)] {
    auto live = alive.lock();
    // The callback can run after the figure is gone or has moved on to another key. The alive flag
    // is tested first because reading key_ goes through `this`.
    if (!live || !*live || !handle.Ok() || key_ != handle.Key()) return;
    SetData(handle.Shared(), start);
    if (onReady) onReady();
  });
}

void SkeletonFigure::SetData(std::shared_ptr<const SkeletonData> data, const Start& start) {
  if (!data) return;
  skeleton_ = Skeleton(data);
  state_.Reset(data);
  hasData_ = true;
  // Forgets the last frame number, so the next real one recomputes the new skeleton even within
  // the same frame.
  worldFrame_ = -1;
  if (!start.skin.empty() && skeleton_.SetSkin(start.skin)) skeleton_.SetSlotsToSetupPose();
  state_.SetTimeScale(start.timeScale);
  if (!start.animation.empty()) state_.SetAnimation(0, start.animation, start.loop);
  state_.Apply(skeleton_);
  skeleton_.UpdateWorldTransform();
}

void SkeletonFigure::Release() {
  if (engine_ != nullptr && !key_.empty()) engine_->Assets().Release<SkeletonData>(key_);
  engine_ = nullptr;
  key_.clear();
}

void SkeletonFigure::Advance(float delta) {
  if (!hasData_) return;
  state_.Update(delta);
  state_.Apply(skeleton_);
}

void SkeletonFigure::UpdateWorld(std::int64_t frame) {
  if (frame == worldFrame_) return;
  worldFrame_ = frame;
  skeleton_.UpdateWorldTransform();
}

void SkeletonFigure::ForceUpdateWorld() { skeleton_.UpdateWorldTransform(); }

}  // namespace engine
