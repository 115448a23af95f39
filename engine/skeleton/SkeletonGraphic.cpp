/*
 * Ties a skeletal figure to its node's life: Awake starts the load, Update advances playback,
 * LateUpdate settles world transforms, and drawing builds quads from the result. color_ is kept
 * here as well as in the skeleton because new data replaces the skeleton, so the colour has to be
 * set again afterwards.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void SkeletonGraphic::SetTimeScale(float scale) {
  timeScale_ = scale;
  figure_.State().SetTimeScale(scale);
}

void SkeletonGraphic::SetColor(const Color& color) {
  color_ = color;
  figure_.GetSkeleton().SetColor(color);
}

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  // Release clears the figure's key, so a load still on its way cannot overwrite the data given
  // here.
  figure_.Release();
  figure_.SetData(std::move(data), StartValues());
  figure_.GetSkeleton().SetColor(color_);
}

void SkeletonGraphic::Awake() {
  if (figure_.HasData() || skeleton_.Empty() || node().GetScene() == nullptr) return;
  figure_.Load(node().GetScene()->GetEngine(), skeleton_.key, StartValues(), [this] { figure_.GetSkeleton().SetColor(color_); });
}

void SkeletonGraphic::Update() {
  const Scene* scene = node().GetScene();
  if (scene == nullptr) return;
  const Time& time = scene->GetEngine().GetTime();
  figure_.Advance(unscaledTime_ ? time.unscaledDeltaTime : time.deltaTime);
}

void SkeletonGraphic::LateUpdate() { EnsureWorldTransform(); }

void SkeletonGraphic::OnDestroy() { figure_.Release(); }

void SkeletonGraphic::EnsureWorldTransform() {
  const Scene* scene = node().GetScene();
  figure_.UpdateWorld(scene == nullptr ? -1 : scene->GetEngine().GetTime().frameCount);
}

const SkeletonGeometry& SkeletonGraphic::Geometry() const {
  // Rebuilt on each call, so the returned reference shows the pose and node transform of the
  // latest call.
  geometry_.Build(figure_.GetSkeleton(), node().LocalToWorld());
  return geometry_;
}

void SkeletonGraphic::CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const {
  // RENDER HOOKUP: drawn with the scene until the interface canvas exists; then it belongs there.
  Geometry().AppendDrawItems(context.sprites, SpriteMaskInteraction::None, /*lit=*/false, out);
}

}  // namespace engine
