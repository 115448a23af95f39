/*
 * Drives one figure from the component callbacks: Awake starts loading the authored key, Update
 * advances the figure by the frame's delta time, and LateUpdate brings the bones' world transforms
 * up to date for drawing. The tint is kept here as well as in the skeleton, so it is applied again
 * whenever data is set or loaded.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

SkeletonFigure::Start SkeletonAnimation::StartValues() const { return {skin_, animation_, loop_, timeScale_}; }

// Gives -1 while the node is in no scene, since there is then no engine to ask.
std::int64_t SkeletonAnimation::FrameCount() const {
  const Scene* scene = node().GetScene();
  return scene == nullptr ? -1 : scene->GetEngine().GetTime().frameCount;
}

void SkeletonAnimation::SetTimeScale(float scale) {
  timeScale_ = scale;
  figure_.State().SetTimeScale(scale);
}

void SkeletonAnimation::SetColor(const Color& color) {
  color_ = color;
  figure_.GetSkeleton().SetColor(color);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  figure_.Release();
  figure_.SetData(std::move(data), StartValues());
  figure_.GetSkeleton().SetColor(color_);
}

// Data already present, for instance from SetSkeletonData, takes precedence over the authored key.
void SkeletonAnimation::Awake() {
  if (figure_.HasData() || skeleton_.Empty() || node().GetScene() == nullptr) return;
  figure_.Load(node().GetScene()->GetEngine(), skeleton_.key, StartValues(), [this] { figure_.GetSkeleton().SetColor(color_); });
}

void SkeletonAnimation::Update() {
  const Scene* scene = node().GetScene();
  if (scene == nullptr) return;
  figure_.Advance(scene->GetEngine().GetTime().deltaTime);
}

void SkeletonAnimation::LateUpdate() { EnsureWorldTransform(); }

void SkeletonAnimation::OnDestroy() { figure_.Release(); }

void SkeletonAnimation::EnsureWorldTransform() { figure_.UpdateWorld(FrameCount()); }

// Each call rebuilds the one mutable buffer, so references from earlier calls see the new
// contents.
const SkeletonGeometry& SkeletonAnimation::Geometry() const {
  geometry_.Build(figure_.GetSkeleton(), node().LocalToWorld());
  return geometry_;
}

void SkeletonAnimation::CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const {
  Geometry().AppendDrawItems(context.sprites, maskInteraction_, /*lit=*/true, out);
}

}  // namespace engine
