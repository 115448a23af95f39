/*
 * Lays out trees of nodes into flat lists of elements, draws them over the world and finds the one
 * under a screen point. A layout walks a root canvas parents first and fills elements_ and clips_;
 * drawing reads that list forwards and raycasts read it backwards, so both agree on what lies on
 * top. Canvases sorts the root canvases and lays them out again when the frame or its version
 * counter has moved on since the last build. Setters just raise that counter, and inLayout_ stops
 * a getter called during a layout from starting another.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

struct ClipVertex {
  glm::vec2 p;
  glm::vec2 uv;
};

// Cuts a convex polygon to one side of an axis-aligned line, carrying texture coordinates along
// (exact, since every interface quad maps its texture affinely).
template <class Inside, class Cross>
void ClipAgainst(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& scratch, Inside inside, Cross cross) {
  scratch.clear();
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const ClipVertex& a = poly[i];
    // The modulo joins the last corner back to the first, so the closing edge is cut too.
    const ClipVertex& b = poly[(i + 1) % poly.size()];
    const bool ina = inside(a.p);
    const bool inb = inside(b.p);
    if (ina) scratch.push_back(a);
    // The two ends lie on different sides here, so the division in `cross` never has a zero
    // divisor. With a.x = -10, b.x = 30 and the line at 0, t is 10 / 40 = 0.25, and the texture
    // coordinate moves a quarter of the way as well. Pushing the kept corner before the crossing
    // preserves the order around the polygon.
    if (ina != inb) {
      const float t = cross(a.p, b.p);
      scratch.push_back(ClipVertex{a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t});
    }
  }
  poly.swap(scratch);
}

// Appends the part of `item` inside `clip`: the item itself, nothing, or pieces of it (a clipped
// quad stays one quad when it is still four-sided, else it becomes a fan of triangles, each drawn
// as a quad with its last corner repeated).
void AppendClipped(const DrawItem& item, const UiRect& clip, std::vector<DrawItem>& out) {
  UiRect bounds{glm::vec2(item.corners[0]), glm::vec2(item.corners[0])};
  for (const glm::vec3& c : item.corners) {
    bounds.min = glm::min(bounds.min, glm::vec2(c));
    bounds.max = glm::max(bounds.max, glm::vec2(c));
  }
  // An item wholly inside goes out untouched, with its own corner depths; the pieces made further
  // down get depth 0.
  if (bounds.min.x >= clip.min.x && bounds.min.y >= clip.min.y && bounds.max.x <= clip.max.x &&
      bounds.max.y <= clip.max.y) {
    out.push_back(item);
    return;
  }
  // Sharing just an edge with the clip counts as outside, since no area would be left.
  if (bounds.max.x <= clip.min.x || bounds.max.y <= clip.min.y || bounds.min.x >= clip.max.x ||
      bounds.min.y >= clip.max.y) {
    return;
  }
  std::vector<ClipVertex> poly;
  std::vector<ClipVertex> scratch;
  // Each of the four cuts adds at most one corner to a convex polygon, so 4 + 4 = 8 is enough.
  poly.reserve(8);
  scratch.reserve(8);
  for (std::size_t i = 0; i < 4; ++i) poly.push_back(ClipVertex{glm::vec2(item.corners[i]), item.uvs[i]});
  ClipAgainst(
      poly, scratch, [&](glm::vec2 p) { return p.x >= clip.min.x; },
      [&](glm::vec2 a, glm::vec2 b) { return (clip.min.x - a.x) / (b.x - a.x); });
  ClipAgainst(
      poly, scratch, [&](glm::vec2 p) { return p.x <= clip.max.x; },
      [&](glm::vec2 a, glm::vec2 b) { return (clip.max.x - a.x) / (b.x - a.x); });
  ClipAgainst(
      poly, scratch, [&](glm::vec2 p) { return p.y >= clip.min.y; },
      [&](glm::vec2 a, glm::vec2 b) { return (clip.min.y - a.y) / (b.y - a.y); });
  ClipAgainst(
      poly, scratch, [&](glm::vec2 p) { return p.y <= clip.max.y; },
      [&](glm::vec2 a, glm::vec2 b) { return (clip.max.y - a.y) / (b.y - a.y); });
  if (poly.size() < 3) return;
  auto piece = [&](const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const ClipVertex& d) {
    // Starting from a copy keeps everything but the corners and texture coordinates as the graphic
    // set it.
    DrawItem q = item;
    const ClipVertex* v[4] = {&a, &b, &c, &d};
    for (std::size_t i = 0; i < 4; ++i) {
      q.corners[i] = glm::vec3(v[i]->p, 0.0f);
      q.uvs[i] = v[i]->uv;
    }
    out.push_back(q);
  };
  if (poly.size() == 4) {
    piece(poly[0], poly[1], poly[2], poly[3]);
    return;
  }
  // Five corners give three pieces: (0,1,2,2), (0,2,3,3) and (0,3,4,4). A triangle gives one.
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) piece(poly[0], poly[i], poly[i + 1], poly[i + 1]);
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
  UiRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  r.max = glm::max(r.max, r.min);
  return r;
}

// Scenes in load order, then the sibling index of every node from the root down.
std::vector<int> TreeKey(Engine& engine, const Node& node) {
  std::vector<int> key;
  for (const Node* n = &node; n != nullptr; n = n->Parent()) key.push_back(n->GetSiblingIndex());
  int sceneIndex = 0;
  const auto& scenes = engine.LoadedScenes();
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    // A node whose scene isn't in the list keeps index 0.
    if (scenes[i].get() == node.GetScene()) sceneIndex = static_cast<int>(i);
  }
  key.push_back(sceneIndex);
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

// FindModule may find no Canvases even when there is an engine, so callers must check for null.
Canvases* CanvasesOf(const Component& component) {
  const Node* node = component.GetNode();
  Engine* engine = node != nullptr && node->GetScene() != nullptr ? &node->GetScene()->GetEngine() : Engine::Current();
  return engine == nullptr ? nullptr : engine->FindModule<Canvases>();
}

// --- Canvas ---

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
  // Written as a negation so that NaN is refused as well.
  if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
    LogLine() << "UI: canvas reference resolution " << resolution.x << "x" << resolution.y
              << " is not positive; keeping " << referenceResolution_.x << "x" << referenceResolution_.y;
    return;
  }
  referenceResolution_ = resolution;
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

void Canvas::SetSortOrder(std::int32_t order) {
  sortOrder_ = order;
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

// Blends the two ratios by their logarithms. For a 1280 x 720 reference and a 1920 x 1440 screen
// the ratios are 1.5 and 2: match 0 gives 1.5, match 1 gives 2 and match 0.5 gives about 1.73, the
// square root of 3.
float Canvas::ScaleFor(glm::vec2 screenSize) const {
  // The registered fields can hold values that never went through the setters, so the reference is
  // checked again here and the match clamped again below.
  const glm::vec2 reference = referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f
                                  ? referenceResolution_
                                  : glm::vec2(kReferenceWidth, kReferenceHeight);
  // A screen with no area would give a logarithm of zero or less, and LayOut divides by the
  // result.
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return 1.0f;
  const float match = std::clamp(match_, 0.0f, 1.0f);
  const float logWidth = std::log2(screenSize.x / reference.x);
  const float logHeight = std::log2(screenSize.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor() const {
  // During a layout this returns at once, but LayOut sets scale_ and size_ before it visits nodes,
  // so a layout controller already reads the new values.
  if (Canvases* canvases = CanvasesOf(*this)) canvases->EnsureLayout();
  return scale_;
}

glm::vec2 Canvas::Size() const {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->EnsureLayout();
  return size_;
}

// The search starts at the parent, and a disabled outer canvas doesn't count: switching it off
// turns the canvases directly under it into roots.
bool Canvas::IsRootCanvas() const {
  for (const Node* n = node().Parent(); n != nullptr; n = n->Parent()) {
    if (const Canvas* outer = n->GetComponent<Canvas>(); outer != nullptr && outer->IsActiveAndEnabled()) return false;
  }
  return true;
}

// Visit makes an element only for a node with a RectTransform. Without one here, the nodes below
// would have no parent element and would each be given the full screen rect.
void Canvas::Awake() { RectTransform::Ensure(node()); }

void Canvas::OnEnable() {
  Engine* engine = node().GetScene() != nullptr ? &node().GetScene()->GetEngine() : Engine::Current();
  if (engine == nullptr) return;
  // The event system makes Input first, so that its frame hook runs after Input's.
  engine->Module<EventSystem>();
  engine->Module<Canvases>().Add(*this);
}

void Canvas::OnDisable() {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->Remove(*this);
}

void Canvas::UpdateLayout() {
  Canvases* canvases = CanvasesOf(*this);
  // Only the outermost call clears the flag, so a call made from within a layout doesn't end the
  // protection early. The build stamps of Canvases stay as they are, so its next EnsureLayout
  // still runs if it was due.
  const bool nested = canvases != nullptr && canvases->inLayout_;
  if (canvases != nullptr) canvases->inLayout_ = true;
  LayOut();
  if (canvases != nullptr && !nested) canvases->inLayout_ = false;
}

void Canvas::LayOut() {
  // Indices and pointers taken from an earlier layout, such as those behind a Canvases::Hit, stop
  // being valid here.
  elements_.clear();
  clips_.clear();
  Engine* engine = node().GetScene() != nullptr ? &node().GetScene()->GetEngine() : Engine::Current();
  const glm::vec2 screen = engine != nullptr ? engine->Module<Cameras>().ScreenSize()
                                             : glm::vec2(Cameras::kDefaultScreenWidth, Cameras::kDefaultScreenHeight);
  // On a 2400 x 1080 screen with the default reference and match 1, the scale is 1.5 and the
  // canvas measures 1600 x 720 units.
  scale_ = ScaleFor(screen);
  size_ = screen / scale_;

  Frame root;
  root.rect = UiRect{{0.0f, 0.0f}, size_};
  root.toScreen = ui_math::Scale({scale_, scale_});
  Visit(node(), -1, root, GroupState{}, -1);
}

// Group and clip are passed by value, so what a node changes reaches its own subtree and not its
// siblings. An inactive node drops out with everything below it.
void Canvas::Visit(Node& n, std::int32_t parent, const Frame& frame, GroupState group, std::int32_t clip) {
  if (!n.ActiveInHierarchy() || n.IsMarkedForDestroy()) return;
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;
  bool clips = false;
  // A node uses at most four layout controllers; further ones are ignored.
  LayoutController* controllers[4] = {};
  std::size_t controllerCount = 0;
  for (const auto& c : n.Components()) {
    Component* component = c.get();
    if (component->IsMarkedForDestroy()) continue;
    // The RectTransform is picked before the enabled check below, so its enabled state plays no
    // part.
    if (rect == nullptr) {
      if (auto* r = dynamic_cast<RectTransform*>(component)) {
        rect = r;
        continue;
      }
    }
    if (!component->IsActiveAndEnabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(component)) {
      if (graphic == nullptr) graphic = g;
      continue;
    }
    if (const auto* canvasGroup = dynamic_cast<const CanvasGroup*>(component)) {
      // Nested groups multiply: 0.5 inside 0.5 leaves 0.25. A flag that is off above can't be
      // turned on again below.
      group.alpha *= canvasGroup->Alpha();
      group.interactable = group.interactable && canvasGroup->Interactable();
      group.blocksRaycasts = group.blocksRaycasts && canvasGroup->BlocksRaycasts();
    }
    if (dynamic_cast<const RectMask*>(component) != nullptr) clips = true;
    if (const auto* scroll = dynamic_cast<const ScrollView*>(component); scroll != nullptr && scroll->ClipContent()) {
      clips = true;
    }
    if (auto* controller = dynamic_cast<LayoutController*>(component); controller != nullptr && controllerCount < 4) {
      controllers[controllerCount++] = controller;
    }
  }

  // A node without a RectTransform adds no element and hands its parent's frame and index to its
  // children, though its groups still apply to them.
  Frame own = frame;
  std::int32_t index = parent;
  if (rect != nullptr) {
    if (parent < 0) {
      rect->SetComputed(frame.rect, frame.toScreen, this);
    } else {
      // LayOutSelf has to come before Compute, which turns the settings it may change into the
      // final rect.
      for (std::size_t i = 0; i < controllerCount; ++i) controllers[i]->LayOutSelf(*rect, frame.rect);
      rect->Compute(frame.rect, frame.toScreen);
      rect->SetCanvas(this);
    }
    own.rect = rect->rect_;
    own.toScreen = rect->toScreen_;
    if (clips) {
      UiRect bounds = ui_math::Bounds(own.toScreen, own.rect);
      // Intersecting with the clip above lets one index stand for all the clips around an element.
      // The new index is also stored on this node's own element, so its own graphic is clipped
      // too.
      if (clip >= 0) bounds = Intersect(bounds, clips_[static_cast<std::size_t>(clip)]);
      clip = static_cast<std::int32_t>(clips_.size());
      clips_.push_back(bounds);
    }
    UiElement element;
    element.node = &n;
    element.rect = rect;
    element.graphic = graphic;
    element.parent = parent;
    element.alpha = group.alpha;
    element.interactable = group.interactable;
    element.blocksRaycasts = group.blocksRaycasts;
    element.clip = clip;
    index = static_cast<std::int32_t>(elements_.size());
    elements_.push_back(element);
    // This runs once the node's rect is known and before the children are visited, so that their
    // Compute picks up what the controller sets.
    for (std::size_t i = 0; i < controllerCount; ++i) controllers[i]->LayOutChildren(*rect);
  }
  for (const auto& child : n.Children()) Visit(*child, index, own, group, clip);
}

std::int32_t Canvas::Raycast(Sprites& sprites, glm::vec2 screen) const {
  for (std::size_t i = elements_.size(); i-- > 0;) {
    const UiElement& e = elements_[i];
    if (e.graphic == nullptr || !e.blocksRaycasts || !e.graphic->RaycastTarget()) continue;
    // Clips are in screen pixels, so this test uses the point before it is converted.
    if (e.clip >= 0 && !clips_[static_cast<std::size_t>(e.clip)].Contains(screen)) continue;
    // The inverse brings the point into the element's own units, where a rotated or scaled element
    // is a plain rect again. Alpha isn't looked at, so a fully faded element can still be hit.
    const glm::vec2 local = ui_math::Apply(glm::inverse(e.rect->toScreen_), screen);
    if (!e.rect->rect_.Contains(local)) continue;
    if (!e.graphic->HitTest(sprites, local)) continue;
    return static_cast<std::int32_t>(i);
  }
  return -1;
}

void Canvas::CollectDrawItems(const UiDrawContext& context, std::vector<DrawItem>& out) {
  for (const UiElement& e : elements_) {
    if (e.graphic == nullptr || !(e.alpha > 0.0f)) continue;
    // One buffer serves all elements, so it must be emptied before each graphic adds its items.
    scratch_.clear();
    e.graphic->Populate(context, e.alpha, scratch_);
    for (DrawItem& item : scratch_) {
      item.lit = false;
      item.maskInteraction = SpriteMaskInteraction::None;
      if (e.clip < 0) {
        out.push_back(item);
      } else {
        AppendClipped(item, clips_[static_cast<std::size_t>(e.clip)], out);
      }
    }
  }
}

// --- Canvases ---

Canvases::Canvases(Engine& engine) : engine_(engine) { engine_.Module<Renderer>().AddOverlay(*this); }

Canvases::~Canvases() {
  // The renderer may already be gone when the engine shuts down, hence the lookup instead of
  // Module.
  if (Renderer* renderer = engine_.FindModule<Renderer>()) renderer->RemoveOverlay(*this);
}

void Canvases::Add(Canvas& canvas) {
  for (const auto& c : canvases_) {
    if (c == &canvas) return;
  }
  canvases_.emplace_back(&canvas);
  MarkDirty();
}

void Canvases::Remove(Canvas& canvas) {
  // Handles whose canvas no longer exists are dropped along the way.
  std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return c == &canvas || !c; });
  // ordered_ holds raw pointers, so the canvas must leave it now and not at the next sort.
  std::erase(ordered_, &canvas);
  MarkDirty();
}

// Rebuilds ordered_ on each call; the returned reference shows the new content after the next one.
const std::vector<Canvas*>& Canvases::InDrawOrder() {
  std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
  struct Keyed {
    std::int32_t order;
    std::vector<int> tree;
    Canvas* canvas;
  };
  std::vector<Keyed> keyed;
  for (const auto& handle : canvases_) {
    Canvas* c = handle.Get();
    if (!c->IsActiveAndEnabled() || c->IsMarkedForDestroy() || !c->IsRootCanvas()) continue;
    keyed.push_back(Keyed{c->SortOrder(), TreeKey(engine_, c->node()), c});
  }
  // Canvases with equal keys keep the order in which they were added.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.tree < b.tree;
  });
  ordered_.clear();
  for (const Keyed& k : keyed) ordered_.push_back(k.canvas);
  return ordered_;
}

void Canvases::EnsureLayout() {
  if (inLayout_) return;
  // The starting values of the stamps differ from version_, so the first call builds.
  if (builtFrame_ == engine_.GetTime().frameCount && builtVersion_ == version_) return;
  UpdateLayout();
}

void Canvases::UpdateLayout() {
  if (inLayout_) return;
  inLayout_ = true;
  InDrawOrder();
  for (Canvas* canvas : ordered_) canvas->LayOut();
  inLayout_ = false;
  builtFrame_ = engine_.GetTime().frameCount;
  // Whatever the layout itself set (layout controllers, scroll positions) needs no second pass.
  builtVersion_ = version_;
}

Canvases::Hit Canvases::Raycast(glm::vec2 screen) {
  EnsureLayout();
  Sprites& sprites = engine_.Module<Sprites>();
  // A miss on the front canvas falls through to the one behind it; the first hit hides the rest.
  for (std::size_t i = ordered_.size(); i-- > 0;) {
    const std::int32_t element = ordered_[i]->Raycast(sprites, screen);
    if (element >= 0) return Hit{ordered_[i], element};
  }
  return Hit{};
}

void Canvases::CollectOverlayItems(RenderContext& context, glm::vec2 /*screenSize*/, std::vector<DrawItem>& out) {
  // Every drawn frame lays out again: node scales and rotations change without telling anyone.
  UpdateLayout();
  Fonts& fonts = engine_.Module<Fonts>();
  for (Canvas* canvas : ordered_) {
    UiDrawContext ui{context.sprites, fonts, canvas->scale_};
    canvas->CollectDrawItems(ui, out);
  }
}

}  // namespace engine
