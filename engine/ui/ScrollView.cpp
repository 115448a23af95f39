/*
 * Moves a content element under the finger and lets it glide after release, holding it within
 * limits worked out from the two rects. A drag starts in OnBeginDrag, which records the starting
 * point; OnDrag places the content and measures its speed, and OnEndDrag decides whether that
 * speed survives. Update then spends the speed frame by frame while no drag is on. Dragging and
 * gliding both move the content through SetContentPosition, so the same limits and axis locks hold
 * for both.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

void ScrollView::Awake() { RectTransform::Ensure(node()); }

void ScrollView::SetClipContent(bool clip) {
  clipContent_ = clip;
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

glm::vec2 ScrollView::ContentPosition() const {
  const RectTransform* content = content_.Get();
  return content != nullptr ? content->AnchoredPosition() : glm::vec2(0.0f);
}

void ScrollView::ContentLimits(glm::vec2& min, glm::vec2& max) const {
  min = max = glm::vec2(0.0f);
  const RectTransform* content = content_.Get();
  if (content == nullptr) return;
  const UiRect view = RectTransform::Ensure(node()).Rect();
  const UiRect own = content->Rect();
  const glm::vec2 anchorLow = view.min + content->AnchorMin() * view.Size();
  const glm::vec2 anchorHigh = view.min + content->AnchorMax() * view.Size();
  // Where the content's pivot sits at anchoredPosition zero. Each limit below solves base +
  // position + own edge = window edge. For a window from 0 to 100 and a content 300 tall with
  // anchors and pivot at the top, base is 100 and own runs from -300 to 0, so y goes from 0 (top
  // shown) to 200 (bottom shown).
  const glm::vec2 base = anchorLow + (anchorHigh - anchorLow) * content->Pivot();
  // x: the content's left edge at the window's left at most, its right edge at the window's right
  // at least; y likewise, and a short content keeps to the top.
  if (own.Size().x >= view.Size().x) {
    min.x = view.max.x - base.x - own.max.x;
    max.x = view.min.x - base.x - own.min.x;
  } else {
    min.x = max.x = view.min.x - base.x - own.min.x;
  }
  if (own.Size().y >= view.Size().y) {
    min.y = view.max.y - base.y - own.max.y;
    max.y = view.min.y - base.y - own.min.y;
  } else {
    min.y = max.y = view.max.y - base.y - own.max.y;
  }
}

void ScrollView::SetContentPosition(glm::vec2 position) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  glm::vec2 low;
  glm::vec2 high;
  ContentLimits(low, high);
  const glm::vec2 current = content->AnchoredPosition();
  // A locked axis keeps its present value, but the clamp below still applies to it.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  content->SetAnchoredPosition(glm::clamp(position, low, high));
}

glm::vec2 ScrollView::ScreenToLocalDelta(glm::vec2 screenDelta) const {
  const glm::mat3 m = RectTransform::Ensure(node()).LocalToScreen();
  // A movement has no origin, so the matrix's translation is left out. At a canvas scale of 2, 30
  // pixels become 15 units.
  const glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
  // A view scaled flat has no inverse; the drag then moves nothing.
  if (std::fabs(glm::determinant(linear)) < 1e-8f) return glm::vec2(0.0f);
  return glm::inverse(linear) * screenDelta;
}

glm::vec2 ScrollView::DraggedPosition(const PointerEvent& event) const {
  // Measured from the drag's start and not added up per frame, so a finger that ran 50 units past
  // a limit has to come back those 50 before the content follows again.
  glm::vec2 delta = ScreenToLocalDelta(event.position - dragStartPointer_);
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  return dragStartContent_ + delta;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  dragging_ = true;
  // From where the finger was a frame ago: this frame's movement is part of the drag, and a flick
  // made in one frame still moves.
  dragStartPointer_ = event.position - event.delta;
  dragStartContent_ = lastContent_ = ContentPosition();
  // Set back by one frame so that an OnDrag with this same event time finds dt above zero and can
  // measure a speed.
  lastTime_ = event.time - FrameSeconds();
  velocity_ = glm::vec2(0.0f);
}

double ScrollView::FrameSeconds() const {
  return GetNode() != nullptr && node().GetScene() != nullptr
             ? static_cast<double>(node().GetScene()->GetEngine().GetTime().unscaledDeltaTime)
             : 0.0;
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!dragging_) return;
  SetContentPosition(DraggedPosition(event));
  const glm::vec2 now = ContentPosition();
  const double dt = event.time - lastTime_;
  if (dt > 0.0) {
    // Taken from the content's clamped movement, not the finger's, so pushing against an edge
    // brings the speed down.
    const glm::vec2 instant = (now - lastContent_) / static_cast<float>(dt);
    // The newest sample weighs most, while one uneven frame is softened: from rest, two samples of
    // 1000 give 800 and then 960.
    velocity_ = glm::mix(velocity_, instant, 0.8f);
  }
  lastContent_ = now;
  lastTime_ = event.time;
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
  if (!dragging_) return;
  dragging_ = false;
  // A finger that stopped before it lifted leaves nothing to glide on.
  if (event.time - lastTime_ > 0.1) velocity_ = glm::vec2(0.0f);
  if (!inertia_) velocity_ = glm::vec2(0.0f);
}

void ScrollView::OnDisable() {
  // Clearing the flag makes later OnDrag and OnEndDrag calls of the same touch do nothing.
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

void ScrollView::Update() {
  if (dragging_ || content_.Get() == nullptr || velocity_ == glm::vec2(0.0f)) return;
  const auto dt = static_cast<float>(FrameSeconds());
  if (!(dt > 0.0f)) return;
  const glm::vec2 before = ContentPosition();
  const glm::vec2 wanted = before + velocity_ * dt;
  SetContentPosition(wanted);
  const glm::vec2 after = ContentPosition();
  // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135, two
  // half-second steps keep about 0.367 each, together 0.135. A rate of 1 glides on without
  // slowing, 0 stops after one step.
  velocity_ *= std::pow(std::clamp(decelerationRate_, 0.0f, 1.0f), dt);
  // Stopped by an edge, or too slow to see: the axis stops.
  for (int axis = 0; axis < 2; ++axis) {
    // A gap between wanted and reached means the clamp or an axis lock held the content. Axes are
    // judged apart, so hitting a side edge leaves a vertical glide running.
    if (std::fabs(after[axis] - wanted[axis]) > 1e-3f || std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
  }
}

}  // namespace engine
