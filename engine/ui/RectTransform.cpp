/*
 * Turns an element's anchors, pivot and sizes into a rect in its own space plus a matrix to the
 * screen. Setters store values and mark the canvases dirty, so several changes can share one
 * layout; the next getter such as Rect or ScreenRect asks for that layout before it answers.
 * Compute does the arithmetic from the parent's rect and matrix, so a parent has to be placed
 * before its children. Drive and the LaidOut getters stay out of this cycle, as they are used
 * while a layout or drawing is running.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace ui_math {

glm::mat3 Translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

glm::mat3 Scale(glm::vec2 s) {
  glm::mat3 m(1.0f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}

// Columns are the turned axes, counter-clockwise with y up: at 90 degrees (1, 0) goes to (0, 1).
glm::mat3 RotateDegrees(float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r);
  const float s = std::sin(r);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c, s, 0.0f);
  m[1] = glm::vec3(-s, c, 0.0f);
  return m;
}

// All four corners are needed because a turn or a negative scale changes which one is lowest. A
// unit square turned by 90 degrees about its corner at the origin gives (-1, 0) to (0, 1).
UiRect Bounds(const glm::mat3& m, const UiRect& rect) {
  const glm::vec2 corners[4] = {Apply(m, rect.min), Apply(m, {rect.max.x, rect.min.y}), Apply(m, rect.max),
                                Apply(m, {rect.min.x, rect.max.y})};
  UiRect out{corners[0], corners[0]};
  for (const glm::vec2& c : corners) {
    out.min = glm::min(out.min, c);
    out.max = glm::max(out.max, c);
  }
  return out;
}

// The second case lets quarter turns through: there the diagonal is zero and x and y have changed
// places, yet the edges still run along the axes.
bool IsAxisAligned(const glm::mat3& m) {
  constexpr float kEpsilon = 1e-5f;
  return (std::fabs(m[0][1]) < kEpsilon && std::fabs(m[1][0]) < kEpsilon) ||
         (std::fabs(m[0][0]) < kEpsilon && std::fabs(m[1][1]) < kEpsilon);
}

}  // namespace ui_math

RectTransform& RectTransform::Ensure(Node& node) {
  if (auto* existing = node.GetComponent<RectTransform>()) return *existing;
  // One that is being destroyed still answers until the end of the frame: a node on its way out
  // must not grow new components (its other components ask while they are disabled).
  for (const auto& c : node.Components()) {
    if (auto* going = dynamic_cast<RectTransform*>(c.get())) return *going;
  }
  return *node.AddComponent<RectTransform>();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  MarkDirty();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  pivot_ = pivot;
  MarkDirty();
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
  sizeDelta_ = size;
  MarkDirty();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  anchoredPosition_ = position;
  MarkDirty();
}

void RectTransform::StretchToParent(glm::vec2 minInset, glm::vec2 maxInset) {
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  // With the pivot in the middle, the insets move each edge inward by their own amount.
  pivot_ = {0.5f, 0.5f};
  // With insets (10, 20) and (30, 40) in a 200 by 100 parent, sizeDelta is (-40, -60) and the
  // position (-10, -10). The element is then 160 by 40 around (90, 40): x from 10 to 170, y from
  // 20 to 60.
  sizeDelta_ = -(minInset + maxInset);
  anchoredPosition_ = (minInset - maxInset) * 0.5f;
  MarkDirty();
}

void RectTransform::PlaceAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  // Anchor and pivot share one point, so anchor (1, 1) with position (-10, -10) puts the element's
  // top right corner 10 units in from the parent's.
  anchorMin_ = anchorMax_ = pivot_ = anchor;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  MarkDirty();
}

void RectTransform::Drive(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                          glm::vec2 anchoredPosition) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  sizeDelta_ = sizeDelta;
  // The new values show in rect_ and toScreen_ after the next Compute.
  anchoredPosition_ = anchoredPosition;
}

// On one axis, with a parent from 0 to 200, anchors 0.25 and 0.75, pivot 0.5, sizeDelta 20 and
// position 10: the anchors fall at 50 and 150, the size is 120, the pivot lands at 110 and rect_
// runs from -60 to 60.
void RectTransform::Compute(const UiRect& parentRect, const glm::mat3& parentToScreen) {
  const glm::vec2 parentSize = parentRect.Size();
  const glm::vec2 anchorLow = parentRect.min + anchorMin_ * parentSize;
  const glm::vec2 anchorHigh = parentRect.min + anchorMax_ * parentSize;
  const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta_;
  const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot_ + anchoredPosition_;
  rect_.min = -pivot_ * size;
  rect_.max = rect_.min + size;

  // A point is scaled first, then turned, then moved. Since rect_ has the pivot at its origin,
  // scale and turn leave the pivot where it is; another order would swing it away.
  glm::mat3 local = ui_math::Translate(pivotAt);
  if (const Node* n = GetNode()) {
    const float angle = n->LocalEulerAngles().z;
    if (angle != 0.0f) local = local * ui_math::RotateDegrees(angle);
    const glm::vec3& scale = n->LocalScale();
    if (scale.x != 1.0f || scale.y != 1.0f) local = local * ui_math::Scale({scale.x, scale.y});
  }
  toScreen_ = parentToScreen * local;
}

void RectTransform::SetComputed(const UiRect& rect, const glm::mat3& toScreen, Canvas* canvas) {
  rect_ = rect;
  toScreen_ = toScreen;
  canvas_ = canvas;
}

UiRect RectTransform::Rect() const {
  EnsureLaidOut();
  return rect_;
}

glm::mat3 RectTransform::LocalToScreen() const {
  EnsureLaidOut();
  return toScreen_;
}

UiRect RectTransform::ScreenRect() const {
  EnsureLaidOut();
  return ui_math::Bounds(toScreen_, rect_);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
  EnsureLaidOut();
  return ui_math::Apply(glm::inverse(toScreen_), screen);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  EnsureLaidOut();
  // Tested in the element's own space, so a turned element is hit by its true shape and not by its
  // bounding box.
  return rect_.Contains(ui_math::Apply(glm::inverse(toScreen_), screen));
}

Canvas* RectTransform::GetCanvas() const {
  EnsureLaidOut();
  return canvas_;
}

void RectTransform::OnEnable() { MarkDirty(); }

void RectTransform::OnDisable() {
  MarkDirty();
  // The pointer is dropped at once, while rect_ and toScreen_ keep their last values.
  canvas_ = nullptr;
}

void RectTransform::MarkDirty() const {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

void RectTransform::EnsureLaidOut() const {
  // Without a node, or without canvases, the getters answer with what is stored, at first an empty
  // rect and the identity matrix.
  if (GetNode() == nullptr) return;
  if (Canvases* canvases = CanvasesOf(*this)) canvases->EnsureLayout();
}

}  // namespace engine
