/*
 * Gives drawn elements their common ground: a RectTransform on the node, the final colour, and
 * quads turned from local space into screen pixels. Turning a graphic on or off marks the canvases
 * dirty.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"

namespace engine {

void Graphic::SetRaycastTarget(bool target) { raycastTarget_ = target; }

RectTransform& Graphic::Rect() const {
  // Asked for every quad drawn: the lookup is kept.
  if (RectTransform* cached = rect_.Get(); cached != nullptr && cached->GetNode() == GetNode()) return *cached;
  // Reached on first use or when the kept rect is no longer this node's.
  RectTransform& rect = RectTransform::Ensure(node());
  rect_ = &rect;
  return rect;
}

void Graphic::Awake() { RectTransform::Ensure(node()); }

void Graphic::OnEnable() {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

void Graphic::OnDisable() {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

Color Graphic::DrawColor(float alpha) const {
  // Group alpha scales only the alpha channel: 0.8 with tint 0.5 and group 0.5 gives 0.2.
  return Color{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * alpha};
}

DrawItem Graphic::Quad(const UiRect& local, const UiUvs& uvs, const Texture* texture, glm::ivec4 region,
                       const Color& color) const {
  const glm::mat3& m = Rect().LaidOutToScreen();
  DrawItem item;
  item.texture = texture;
  // Corners follow the order of UiUvs. Each is transformed by itself, so a rotated element keeps
  // its shape.
  item.corners = {
      glm::vec3(ui_math::Apply(m, local.min), 0.0f), glm::vec3(ui_math::Apply(m, {local.max.x, local.min.y}), 0.0f),
      glm::vec3(ui_math::Apply(m, local.max), 0.0f), glm::vec3(ui_math::Apply(m, {local.min.x, local.max.y}), 0.0f)};
  item.uvs = uvs;
  item.region = region;
  item.color = color;
  item.lit = false;
  return item;
}

}  // namespace engine
