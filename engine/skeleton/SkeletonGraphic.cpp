/*
 * Plays a skeletal figure on a canvas and turns its pose into tinted draw items. Awake starts
 * loading the authored skeleton, Update advances the tracks, LateUpdate computes the bones' world
 * transforms, and Populate builds screen quads from them. Geometry and Populate share one quad
 * buffer, so each call overwrites what the other built.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Kept in the field as well as the state, because StartValues hands the field to a later Load or
// SetData.
void SkeletonGraphic::SetTimeScale(float scale) {
  timeScale_ = scale;
  figure_.State().SetTimeScale(scale);
}

void SkeletonGraphic::SetPixelsPerUnit(float pixelsPerUnit) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(pixelsPerUnit > 0.0f)) {
    LogLine() << "SKELETON: interface figure '" << node().Name() << "' pixelsPerUnit " << pixelsPerUnit
              << " is not positive; keeping " << pixelsPerUnit_;
    return;
  }
  pixelsPerUnit_ = pixelsPerUnit;
}

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  figure_.Release();
  figure_.SetData(std::move(data), StartValues());
}

void SkeletonGraphic::Awake() {
  Graphic::Awake();
  if (!(pixelsPerUnit_ > 0.0f)) {
    // An authored value: said once, and the figure still shows.
    LogLine() << "SKELETON: interface figure '" << node().Name() << "' pixelsPerUnit " << pixelsPerUnit_
              << " is not positive; using " << kDefaultPixelsPerUnit;
    pixelsPerUnit_ = kDefaultPixelsPerUnit;
  }
  // Data set by code before Awake wins over the authored key.
  if (figure_.HasData() || skeleton_.Empty() || node().GetScene() == nullptr) return;
  figure_.Load(node().GetScene()->GetEngine(), skeleton_.key, StartValues());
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

// Scales the rect's axes but not its origin. With pixelsPerUnit 100, a rect scale of 2 and its
// pivot at (300, 200), skeleton point (0.5, 1) lands at (400, 400).
glm::mat4 SkeletonGraphic::ToScreen(const glm::mat3& rectToScreen) const {
  // The rect's own space has the pivot at its origin: the skeleton's origin goes there.
  const float s = pixelsPerUnit_;
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(glm::vec2(rectToScreen[0]) * s, 0.0f, 0.0f);
  m[1] = glm::vec4(glm::vec2(rectToScreen[1]) * s, 0.0f, 0.0f);
  m[3] = glm::vec4(glm::vec2(rectToScreen[2]), 0.0f, 1.0f);
  return m;
}

glm::mat4 SkeletonGraphic::SkeletonToScreen() const { return ToScreen(Rect().LocalToScreen()); }

// Uses the bones as last computed, without calling EnsureWorldTransform.
const SkeletonGeometry& SkeletonGraphic::Geometry() const {
  geometry_.Build(figure_.GetSkeleton(), SkeletonToScreen());
  return geometry_;
}

void SkeletonGraphic::Populate(const UiDrawContext& context, float alpha, std::vector<DrawItem>& out) {
  if (!figure_.HasData()) return;
  const Color tint = DrawColor(alpha);
  if (!(tint.a > 0.0f)) return;
  EnsureWorldTransform();
  // Inside the canvas's drawing: the layout is current, and asking for it again would recurse.
  geometry_.Build(figure_.GetSkeleton(), ToScreen(Rect().LaidOutToScreen()));
  // Items already in the list belong to others, so tinting starts after them.
  const std::size_t first = out.size();
  geometry_.AppendDrawItems(context.sprites, SpriteMaskInteraction::None, /*lit=*/false, out);
  for (std::size_t i = first; i < out.size(); ++i) {
    Color& c = out[i].color;
    c = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
  }
}

}  // namespace engine
