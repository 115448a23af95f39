#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A window onto a larger content element that the finger drags around. The view's own rect is the
// window; the content must be a direct child of the view's node and is moved through its
// anchoredPosition, kept so that it covers the window (content smaller than the window sits at its
// top-left). A drag needs a touch to land on the view, so the view (or its content) needs a graphic
// that is a raycast target, a transparent image being enough. Let go, the content glides on and
// slows down (inertia). With clipContent, the subtree is cut to the window.
class ScrollView : public Component, public PointerHandler, public LayoutController {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("content", &ScrollView::content_)
        .Field("horizontal", &ScrollView::horizontal_)
        .Field("vertical", &ScrollView::vertical_)
        .Field("inertia", &ScrollView::inertia_)
        .Field("decelerationRate", &ScrollView::decelerationRate_)
        .Field("clipContent", &ScrollView::clipContent_);
  }

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool vertical) { vertical_ = vertical; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool inertia) { inertia_ = inertia; }
  /// The share of its speed the content keeps after a second of gliding (0..1).
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
  bool ClipContent() const { return clipContent_; }
  void SetClipContent(bool clip);

  /// The content's anchoredPosition, and setting it within the limits.
  glm::vec2 ContentPosition() const;
  void SetContentPosition(glm::vec2 position);
  /// The anchoredPosition range that keeps the content over the window (min == max on an axis
  /// where it is smaller than the window).
  void ContentLimits(glm::vec2& min, glm::vec2& max) const;
  /// Canvas units per second while gliding or being dragged.
  glm::vec2 Velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }

  bool HandlesDrag() const override { return content_.Get() != nullptr && (horizontal_ || vertical_); }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void LayOutChildren(RectTransform& /*self*/) override {}

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  /// The unscaled length of this frame.
  double FrameSeconds() const;
  /// A screen movement in the view's own units.
  glm::vec2 ScreenToLocalDelta(glm::vec2 screenDelta) const;
  /// Where the drag would put the content: its position at the drag's start plus the finger's
  /// movement since, on the allowed axes.
  glm::vec2 DraggedPosition(const PointerEvent& event) const;

  Handle<RectTransform> content_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  bool clipContent_ = true;

  bool dragging_ = false;
  glm::vec2 dragStartPointer_{0.0f};
  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 lastContent_{0.0f};
  double lastTime_ = 0.0;
  glm::vec2 velocity_{0.0f};
};

}  // namespace engine
