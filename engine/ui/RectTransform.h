#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle in canvas units, in some element's own space.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  bool operator==(const UiRect&) const = default;
};

// Where an interface element sits inside its parent element. The anchors are two points of the
// parent's rect (0..1 each way from its bottom-left corner); the element's corners are placed
// relative to them: with both anchors equal the element has a fixed size (sizeDelta) and sits at
// anchoredPosition from the anchor; with anchors apart it stretches with the parent, sizeDelta
// being how much larger than the anchors' span it is. The pivot (0..1 across the element) is the
// point anchoredPosition places, and the point the node's scale and z rotation turn about.
//
// Units are canvas units: reference pixels of the canvas, which the canvas scales to the screen.
// The node's local position is not used by the interface; its local scale and z rotation are.
//
// The computed values (Rect, LocalToScreen, ScreenRect) are brought up to date by the canvas once
// a frame and after any change made through the setters here.
class RectTransform : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
  }

  // The node's RectTransform, added when it has none (one being destroyed counts).
  static RectTransform& Ensure(Node& node);

  const glm::vec2& AnchorMin() const { return anchorMin_; }
  const glm::vec2& AnchorMax() const { return anchorMax_; }
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  const glm::vec2& Pivot() const { return pivot_; }
  void SetPivot(glm::vec2 pivot);
  const glm::vec2& SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 size);
  const glm::vec2& AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(glm::vec2 position);

  // Shorthands: fill the parent with margins (left, bottom) and (right, top) inward; or a fixed
  // size at one anchor point with the pivot there too.
  void StretchToParent(glm::vec2 minInset = {0.0f, 0.0f}, glm::vec2 maxInset = {0.0f, 0.0f});
  void PlaceAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

  // --- computed by the canvas ---
  /// The element's rect in its own space (the pivot at the origin), in canvas units.
  UiRect Rect() const;
  /// Own space to screen pixels (origin bottom-left, y up).
  glm::mat3 LocalToScreen() const;
  /// The bounding box of the element on the screen, in pixels.
  UiRect ScreenRect() const;
  /// A screen point in the element's own space.
  glm::vec2 ScreenToLocal(glm::vec2 screen) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;
  /// The same values as of the last layout, without laying out first: for what runs inside layout
  /// and drawing.
  const UiRect& LaidOutRect() const { return rect_; }
  const glm::mat3& LaidOutToScreen() const { return toScreen_; }
  /// The canvas the element was last laid out in (null when it is under none).
  Canvas* GetCanvas() const;

  /// Sets every placement value without asking for another layout: for layout controllers, which
  /// run inside the layout.
  void Drive(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
             glm::vec2 anchoredPosition);

  // Places the element in a parent rect of the parent's space (what the canvas does).
  void Compute(const UiRect& parentRect, const glm::mat3& parentToScreen);
  // Sets the computed values directly: a canvas root covers the whole canvas.
  void SetComputed(const UiRect& rect, const glm::mat3& toScreen, Canvas* canvas);
  void SetCanvas(Canvas* canvas) { canvas_ = canvas; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Canvas;
  void MarkDirty() const;
  void EnsureLaidOut() const;

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  glm::vec2 anchoredPosition_{0.0f, 0.0f};

  UiRect rect_;
  glm::mat3 toScreen_{1.0f};
  Canvas* canvas_ = nullptr;
};

// 2D affine helpers on homogeneous 3x3 matrices.
namespace ui_math {
inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
  const glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}
glm::mat3 Translate(glm::vec2 t);
glm::mat3 Scale(glm::vec2 s);
glm::mat3 RotateDegrees(float degrees);
// The screen bounding box of a rect placed by `m`.
UiRect Bounds(const glm::mat3& m, const UiRect& rect);
// Whether `m` keeps rects axis-aligned (no rotation or shear).
bool IsAxisAligned(const glm::mat3& m);
}  // namespace ui_math

}  // namespace engine
