/*
 * Checks the path from canvas units to screen pixels: a canvas derives its scale from the screen
 * and a reference size, rect transforms place elements in those units, and the renderer and the
 * raycast must agree with the result. Screen coordinates start at the bottom-left corner with y
 * going up. Expected rects are worked out by hand and, in several tests, confirmed by reading
 * single pixels on both sides of an edge. Other tests cover draw order, destruction and
 * switched-off elements.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/GlobalLight2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Canvas;
using engine::Node;
using engine::RectTransform;
using engine::UiRect;
using uitest::AtScreen;
using uitest::kBackground;
using uitest::kBlue;
using uitest::kGreen;
using uitest::kRed;
using uitest::Px;
using uitest::UiFixture;

// Compares the four edges within a thousandth of a pixel, since scaled and rotated layouts do not
// come out exact in floating point.
void ExpectRect(const UiRect& actual, const UiRect& expected) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

TEST(Canvas, ScalesFromTheReferenceByHeightWidthOrABlend) {
  struct Case {
    const char* name;
    glm::ivec2 screen;
    float match;
    glm::vec2 reference;
    float scale;
    glm::vec2 size;
  };
  // Matching height on the phone gives 1080 / 720 = 1.5 and a width of 2400 / 1.5 = 1600; matching
  // width gives 2400 / 1280 = 1.875 and a height of 1080 / 1.875 = 576. Half way in log space is
  // the geometric mean, sqrt(1.5 x 1.875) = 1.67705, not the average 1.6875.
  const Case cases[] = {
      {"the reference screen itself", {1280, 720}, 1.0f, {1280, 720}, 1.0f, {1280, 720}},
      {"a wide phone, matching height: wider canvas", {2400, 1080}, 1.0f, {1280, 720}, 1.5f, {1600, 720}},
      {"a wide phone, matching width: shorter canvas", {2400, 1080}, 0.0f, {1280, 720}, 1.875f, {1280, 576}},
      {"half way blends in log space", {2400, 1080}, 0.5f, {1280, 720}, 1.6770510f, {1431.0835f, 643.9875f}},
      {"a smaller screen scales down", {640, 360}, 1.0f, {1280, 720}, 0.5f, {1280, 720}},
      {"another reference", {1280, 720}, 1.0f, {1920, 1080}, 2.0f / 3.0f, {1920, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture fx(c.screen.x, c.screen.y);
    fx.canvas->SetMatchWidthOrHeight(c.match);
    fx.canvas->SetReferenceResolution(c.reference);
    fx.canvas->UpdateLayout();
    EXPECT_NEAR(fx.canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(fx.canvas->Size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(fx.canvas->Size().y, c.size.y, 1e-2f);
    // The canvas's own rect is the whole screen.
    ExpectRect(fx.canvasNode->GetComponent<RectTransform>()->ScreenRect(), UiRect{{0.0f, 0.0f}, glm::vec2(c.screen)});
  }
}

// The same four elements on the reference screen and on a 2400 x 1080 phone, where the canvas is
// 1600 x 720 units at 1.5 pixels each.
TEST(RectTransform, AnchorsPlaceRectsOnTheScreenAtBothResolutions) {
  struct Case {
    glm::ivec2 screen;
    UiRect topRight;
    UiRect stretched;
    UiRect centre;
    UiRect nested;
  };
  // On the reference screen the top-right rect ends at 1280 - 20 = 1260 and starts 200 earlier.
  // The stretched one is inset 10 and 20 from the left and bottom, 30 and 40 from the right and
  // top. The nested one takes half of its 1240 width, 620, less 10, so it runs from 15 to 625. On
  // the phone the insets and sizes are multiplied by 1.5, while the anchors follow the real screen
  // edges.
  const Case cases[] = {
      {{1280, 720},
       {{1060, 600}, {1260, 700}},
       {{10, 20}, {1250, 680}},
       {{590, 335}, {690, 385}},
       {{15, 25}, {625, 675}}},
      {{2400, 1080},
       {{2070, 900}, {2370, 1050}},
       {{15, 30}, {2355, 1020}},
       {{1125, 502.5f}, {1275, 577.5f}},
       {{22.5f, 37.5f}, {1177.5f, 1012.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    UiFixture fx(c.screen.x, c.screen.y);
    // Its top-right corner 20 units in from the screen's.
    Node* topRight = fx.Element("TopRight", {1.0f, 1.0f}, {-20.0f, -20.0f}, {200.0f, 100.0f});
    // The marker has its parent's size and sits at its centre, so its red pixels cover exactly the
    // rect that is being checked.
    fx.Panel("Marker", kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f}, topRight);
    Node* stretched = fx.canvasNode->CreateChild("Stretched");
    RectTransform::Ensure(*stretched).StretchToParent({10.0f, 20.0f}, {30.0f, 40.0f});
    Node* centre = fx.Element("Centre", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
    centre->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    // The left half of the stretched rect, 5 units in from its bottom-left, 10 units smaller.
    RectTransform& nested = RectTransform::Ensure(*stretched->CreateChild("Nested"));
    nested.SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
    nested.SetPivot({0.0f, 0.0f});
    nested.SetSizeDelta({-10.0f, -10.0f});
    nested.SetAnchoredPosition({5.0f, 5.0f});

    ExpectRect(topRight->GetComponent<RectTransform>()->ScreenRect(), c.topRight);
    ExpectRect(stretched->GetComponent<RectTransform>()->ScreenRect(), c.stretched);
    ExpectRect(centre->GetComponent<RectTransform>()->ScreenRect(), c.centre);
    ExpectRect(nested.ScreenRect(), c.nested);

    // And that is where the pixels go.
    const engine::Image image = fx.Render();
    const auto x0 = static_cast<int>(c.topRight.min.x);
    const auto y0 = static_cast<int>(c.topRight.min.y);
    const auto x1 = static_cast<int>(c.topRight.max.x);
    const auto y1 = static_cast<int>(c.topRight.max.y);
    // The max edges are exclusive: the last red pixel is at x1 - 1 and y1 - 1, and x1 or y1 is
    // already background. An error of one pixel on the left, right or top edge fails here.
    EXPECT_EQ(AtScreen(image, x0, y0), kRed);
    EXPECT_EQ(AtScreen(image, x1 - 1, y1 - 1), kRed);
    EXPECT_EQ(AtScreen(image, x0 - 1, y0), kBackground);
    EXPECT_EQ(AtScreen(image, x1, y1 - 1), kBackground);
    EXPECT_EQ(AtScreen(image, x0, y1), kBackground);
  }
}

TEST(RectTransform, NodeScaleAndRotationTurnAboutThePivot) {
  UiFixture fx;
  Node* box = fx.Element("Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
  RectTransform& rect = *box->GetComponent<RectTransform>();
  rect.SetPivot({0.5f, 0.5f});

  // Doubling 100 x 50 about the pivot at (640, 360) gives 200 x 100, reaching 100 to each side and
  // 50 up and down.
  box->SetLocalScale({2.0f, 2.0f, 1.0f});
  ExpectRect(rect.ScreenRect(), UiRect{{540, 310}, {740, 410}});

  rect.SetPivot({0.0f, 0.0f});  // the scale now grows it from its bottom-left corner at the centre
  ExpectRect(rect.ScreenRect(), UiRect{{640, 360}, {840, 460}});

  rect.SetPivot({0.5f, 0.5f});
  box->SetLocalScale({1.0f, 1.0f, 1.0f});
  // A quarter turn about the centre swaps width and height, so the rect becomes 50 wide and 100
  // tall.
  box->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  ExpectRect(rect.ScreenRect(), UiRect{{615, 310}, {665, 410}});
  // The point is 40 above the pivot. Undoing the turn puts it 40 along the local x axis, inside
  // the half width of 50; unturned, it would lie beyond the half height of 25. The next point, 45
  // to the right, is the opposite case. Local coordinates are measured from the pivot.
  EXPECT_TRUE(rect.ContainsScreenPoint({640.0f, 400.0f})) << "inside once turned";
  EXPECT_FALSE(rect.ContainsScreenPoint({685.0f, 360.0f})) << "inside only before the turn";
  const glm::vec2 local = rect.ScreenToLocal({640.0f, 400.0f});
  EXPECT_NEAR(local.x, 40.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
}

TEST(RectTransform, EnsureAddsNothingToANodeWhoseRectIsBeingDestroyed) {
  UiFixture fx;
  Node* node = fx.Element("Going", {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
  RectTransform* rect = node->GetComponent<RectTransform>();
  // Destroy only marks the component: lookups skip it at once, but it stays in the node's list
  // until a frame has run. Ensure must hand back the marked one meanwhile, or the node would hold
  // two rects.
  engine::Destroy(rect);
  ASSERT_EQ(node->GetComponent<RectTransform>(), nullptr) << "marked, so no longer found";
  EXPECT_EQ(&RectTransform::Ensure(*node), rect);
  EXPECT_EQ(node->Components().size(), 1u);
  // The frame removes the marked rect, so the old pointer is not used after this point.
  fx.engine().Frame();
  EXPECT_FALSE(RectTransform::Ensure(*node).IsMarkedForDestroy()) << "once gone, a new one is made";
  EXPECT_EQ(node->Components().size(), 1u);
}

// Two overlapping squares; each case arranges them and names the colour that must show where they
// overlap. The world behind is white under a half-strength light, so an interface pixel that was lit
// would show it.
TEST(Canvas, DrawsOverTheWorldUnlitInSortOrderThenTreeOrder) {
  struct Case {
    const char* name;
    std::function<void(UiFixture&)> build;
    Px overlap;
  };
  // Puts red on the fixture's canvas and blue on a canvas created after it, each with the given
  // sort order. The returned function copies both orders because it runs later, from the case
  // table, when these parameters are gone.
  const auto twoCanvases = [](int redOrder, int blueOrder) {
    return [=](UiFixture& fx) {
      fx.canvas->SetSortOrder(redOrder);
      fx.Panel("Red", kRed, {0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 200.0f});
      Node* other = fx.f.scene->CreateNode("Other");
      other->AddComponent<Canvas>()->SetSortOrder(blueOrder);
      fx.Panel("Blue", kBlue, {0.0f, 0.0f}, {200.0f, 200.0f}, {200.0f, 200.0f}, other);
    };
  };
  const Case cases[] = {
      {"later in the tree draws on top",
       [](UiFixture& fx) {
         fx.Panel("Red", kRed, {0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 200.0f});
         fx.Panel("Blue", kBlue, {0.0f, 0.0f}, {200.0f, 200.0f}, {200.0f, 200.0f});
       },
       kBlue},
      {"a child draws over its parent",
       [](UiFixture& fx) {
         Node* red = fx.Panel("Red", kRed, {0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 200.0f})->GetNode();
         fx.Panel("Blue", kBlue, {0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 200.0f}, red);
       },
       kBlue},
      {"a higher sort order draws over a later canvas", twoCanvases(1, 0), kRed},
      {"equal sort orders: the later canvas on top", twoCanvases(0, 0), kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture fx;
    fx.sprites().AddSolidSprite("World", 2000, 2000, engine::Color{}, 100.0f);
    Node* world = fx.f.scene->CreateNode("World");
    world->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::AssetRef{"World"});
    // Half intensity turns the white world into 255 x 0.5, rounded to 128, which is the grey
    // expected below.
    world->AddComponent<engine::GlobalLight2D>()->SetIntensity(0.5f);
    c.build(fx);

    const engine::Image image = fx.Render();
    // Red covers 100..300 and blue 200..400 on both axes, also when blue is a child placed 100 in
    // from red's corner, so this point lies under both.
    EXPECT_EQ(AtScreen(image, 250, 250), c.overlap);
    EXPECT_EQ(AtScreen(image, 800, 600), (Px{128, 128, 128, 255})) << "the lit world";
    const engine::Image photo = fx.renderer().RenderCameraToImage(*fx.camera, fx.width, fx.height);
    EXPECT_EQ(AtScreen(photo, 250, 250), (Px{128, 128, 128, 255})) << "a camera's own view has no interface";
  }
}

TEST(Canvas, OverlayFollowsTheOutputSize) {
  UiFixture fx;
  fx.Panel("Green", kGreen, {0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 100.0f})->Rect().SetPivot({0.0f, 0.0f});
  // Half the screen's size: the same picture at half the pixels.
  const engine::Image half = fx.renderer().RenderToImage(640, 360);
  // The panel's 100..300 by 100..200 halves to 50..150 by 50..100. Pixels 149 and 99 are therefore
  // the last green ones, and 150, 100 and 49 fall just outside.
  EXPECT_EQ(AtScreen(half, 50, 50), kGreen);
  EXPECT_EQ(AtScreen(half, 149, 99), kGreen);
  EXPECT_EQ(AtScreen(half, 150, 99), kBackground);
  EXPECT_EQ(AtScreen(half, 50, 100), kBackground);
  EXPECT_EQ(AtScreen(half, 49, 50), kBackground);
}

TEST(Canvas, InactiveAndDestroyedElementsNeitherDrawNorCatchTouches) {
  UiFixture fx;
  engine::UiImage* panel = fx.Panel("Panel", kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
  engine::Canvases& canvases = fx.engine().Module<engine::Canvases>();
  const glm::vec2 centre{640.0f, 360.0f};
  ASSERT_TRUE(canvases.Raycast(centre));
  EXPECT_EQ(canvases.Raycast(centre).Element()->graphic, panel);

  // No frame runs between this and the raycast, so the query has to notice the change itself
  // instead of using what was laid out for the last frame.
  panel->node().SetActive(false);
  EXPECT_FALSE(canvases.Raycast(centre)) << "deactivated in the middle of a frame";
  EXPECT_EQ(AtScreen(fx.Render(), 640, 360), kBackground);

  panel->node().SetActive(true);
  // Here the node stays active and only its image is switched off, which must stop touches just
  // the same.
  panel->SetEnabled(false);
  EXPECT_FALSE(canvases.Raycast(centre)) << "a disabled graphic";
  panel->SetEnabled(true);
  EXPECT_EQ(AtScreen(fx.Render(), 640, 360), kRed);

  engine::Destroy(&panel->node());
  // Destruction takes effect over a frame, so one is run before checking; the panel pointer is not
  // used again.
  fx.engine().Frame();
  EXPECT_FALSE(canvases.Raycast(centre));
  EXPECT_EQ(AtScreen(fx.Render(), 640, 360), kBackground);

  fx.canvas->SetEnabled(false);
  // This panel is added after the canvas was disabled, so new elements must respect the canvas's
  // state too.
  fx.Panel("Again", kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
  EXPECT_EQ(AtScreen(fx.Render(), 640, 360), kBackground) << "under a disabled canvas";
}

}  // namespace
