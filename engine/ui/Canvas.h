#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvases;
class Fonts;
class Graphic;
class Sprites;

// What a graphic needs while it makes its draw items.
struct UiDrawContext {
  Sprites& sprites;
  Fonts& fonts;
  float scale = 1.0f;  // screen pixels per canvas unit
};

// One element of a laid-out canvas: a node with a RectTransform, in tree order (parents first).
struct UiElement {
  Node* node = nullptr;
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;  // the node's first enabled graphic, if any
  std::int32_t parent = -1;    // index of the nearest element above, -1 for the canvas root
  // From the canvas groups above (and on) the node.
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // The screen rect that clips the element (scroll views, rect masks), -1 when none does.
  std::int32_t clip = -1;
};

// The root of an interface: a screen-space layer drawn over the world after every camera, never
// lit. Its rect is the whole screen in canvas units: the reference resolution (a phone in landscape,
// 1280 x 720, by default) scaled to the screen, matching the height (match 1), the width (match 0)
// or a blend between them (the scale is interpolated in log space, so 0.5 treats both alike).
//
// Canvases draw in their sort order (lower first), then in tree order; inside a canvas, elements
// draw in tree order, parents before their children. A Canvas under another canvas is an ordinary
// element of the outer one.
class Canvas : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("matchWidthOrHeight", &Canvas::match_)
        .Field("sortOrder", &Canvas::sortOrder_);
  }

  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;

  const glm::vec2& ReferenceResolution() const { return referenceResolution_; }
  /// Both > 0; a size that is not is logged and the previous kept.
  void SetReferenceResolution(glm::vec2 resolution);
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);  // clamped to 0..1
  std::int32_t SortOrder() const { return sortOrder_; }
  void SetSortOrder(std::int32_t order);

  /// Screen pixels per canvas unit for a screen of this size.
  float ScaleFor(glm::vec2 screenSize) const;
  /// Screen pixels per canvas unit now (laid out first when needed).
  float ScaleFactor() const;
  /// The canvas rect's size in canvas units now.
  glm::vec2 Size() const;

  /// Lays the whole tree out now for the current screen size.
  void UpdateLayout();
  /// The elements of the last layout, valid until the next one (or a destroy).
  const std::vector<UiElement>& Elements() const { return elements_; }
  const std::vector<UiRect>& Clips() const { return clips_; }
  /// The topmost element under a screen point that takes touches, or -1: the last element in tree
  /// order whose graphic is a raycast target under the point, inside its clip, and not under a
  /// canvas group that lets touches through.
  std::int32_t Raycast(Sprites& sprites, glm::vec2 screen) const;
  /// This canvas's draw items in screen pixels, back to front.
  void CollectDrawItems(const UiDrawContext& context, std::vector<DrawItem>& out);
  /// Whether the canvas is a root one (no canvas above it), which is what draws.
  bool IsRootCanvas() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Frame {
    UiRect rect;
    glm::mat3 toScreen{1.0f};
  };
  struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  friend class Canvases;
  void LayOut();
  void Visit(Node& node, std::int32_t parent, const Frame& frame, GroupState group, std::int32_t clip);

  glm::vec2 referenceResolution_{kReferenceWidth, kReferenceHeight};
  float match_ = 1.0f;
  std::int32_t sortOrder_ = 0;

  float scale_ = 1.0f;
  glm::vec2 size_{kReferenceWidth, kReferenceHeight};
  std::vector<UiElement> elements_;
  std::vector<UiRect> clips_;
  std::vector<DrawItem> scratch_;
};

// The canvases of one engine (engine.Module<Canvases>()): keeps their layout current, hands their
// items to the renderer as its screen overlay, and answers which element is under a screen point.
class Canvases final : public EngineModule, public ScreenOverlay {
 public:
  explicit Canvases(Engine& engine);
  ~Canvases() override;

  /// Something that changes the layout or the tree of elements happened: lay out again before the
  /// next use. Layout also runs again on every new frame.
  void MarkDirty() { ++version_; }
  /// Lays out every canvas unless that was done this frame with nothing changed since.
  void EnsureLayout();
  /// Lays out every canvas now.
  void UpdateLayout();

  /// Enabled root canvases in drawing order: by sort order, then tree order.
  const std::vector<Canvas*>& InDrawOrder();

  struct Hit {
    Canvas* canvas = nullptr;
    std::int32_t element = -1;
    const UiElement* Element() const { return canvas == nullptr ? nullptr : &canvas->Elements()[element]; }
    explicit operator bool() const { return canvas != nullptr; }
  };
  /// The topmost element under a screen point over all canvases (see Canvas::Raycast).
  Hit Raycast(glm::vec2 screen);

  void CollectOverlayItems(RenderContext& context, glm::vec2 screenSize, std::vector<DrawItem>& out) override;

 private:
  friend class Canvas;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  Engine& engine_;
  std::vector<Handle<Canvas>> canvases_;
  std::vector<Canvas*> ordered_;
  std::uint64_t version_ = 1;
  std::uint64_t builtVersion_ = 0;
  std::int64_t builtFrame_ = -1;
  bool inLayout_ = false;
};

// The Canvases module of the engine a component lives in (the current engine's when it is in no
// scene), or null when there is no engine at all.
Canvases* CanvasesOf(const Component& component);

}  // namespace engine
