/*
 * Checks a skeleton figure drawn as an interface element: where it lands on the screen, what
 * covers or cuts it, how it is tinted, which clock moves it and how it refuses a bad scale. A test
 * builds a fresh figure in its own canvas, sets it up, usually runs a frame, and then reads the
 * result in one of two ways. The placing, order and clipping tests render an image and compare
 * pixels or the box of ink, while the colour and time tests build the overlay list and compare its
 * items. Loops over cases build a new fixture for each case, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/skeleton/TestFigure.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Node;
using engine::SkeletonGraphic;
using uitest::AtScreen;
using uitest::kBackground;
using uitest::kBlue;
using uitest::kGreen;
using uitest::kRed;
using uitest::kWhite;
using uitest::UiFixture;

// The green arm sprite under the arm slot's orange.
constexpr uitest::Px kArm{0, 128, 0, 255};

// The test figure standing in a canvas, its sprites in plain colours: a white body, a green arm and
// a blue eye. In skeleton units the body covers x -0.3..0.3, y 0.5..1.5 and the raised arm x
// 0.45..0.55, y 1..1.5, so at 100 units a skeleton unit, with the pivot at (300, 100) on the
// reference screen, the figure's ink is x 270..355, y 150..250 and its body x 270..330.
struct FigureInCanvas {
  // The size is that of the screen alone; the canvas keeps its 1280 x 720 reference, so a 2560 x
  // 1440 screen doubles the figure's pixels. Three sprites are enough because the default skin has
  // nothing for the hat slot.
  explicit FigureInCanvas(int w = 1280, int h = 720) : fx(w, h) {
    fx.sprites().AddSolidSprite("figure/body", 8, 8, uitest::ToColor(kWhite));
    fx.sprites().AddSolidSprite("figure/arm", 8, 8, uitest::ToColor(kGreen));
    fx.sprites().AddSolidSprite("figure/eye_open", 8, 8, uitest::ToColor(kBlue));
  }

  // A figure element under `parent` (the canvas by default) with its pivot, at the middle of its
  // bottom edge, `pivot` canvas units from the parent's bottom-left corner.
  SkeletonGraphic* AddFigure(glm::vec2 pivot = {300.0f, 100.0f}, Node* parent = nullptr) {
    Node* node = fx.Element("Figure", {0.0f, 0.0f}, pivot, {200.0f, 300.0f}, parent);
    // Moving the pivot leaves the position alone, so the rect shifts around it: with the default
    // arguments it spans x 200..400, y 100..400, with its pivot at (300, 100).
    node->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    auto* figure = node->AddComponent<SkeletonGraphic>();
    // If the JSON fails to parse, this records a test failure and gives empty data, so the test
    // goes on with a figure without parts.
    figure->SetSkeletonData(skeletontest::LoadTestFigure());
    return figure;
  }

  // Owns the scene, so the pointers AddFigure returns are good only as long as this struct lives.
  UiFixture fx;
};

TEST(SkeletonGraphic, StandsAtItsRectsPivotScaledWithTheCanvasAndTheNode) {
  struct Case {
    const char* name;
    glm::ivec2 screen;
    float nodeScale;
    float nodeTurn;
    float pixelsPerUnit;
    // Expected ink in screen pixels, y up, with exclusive right and top ends. For the quarter turn
    // a point (x, y) from the pivot goes to (-y, x): the ink's y 50..150 becomes x 150..250, and
    // its x -30..55 becomes y 70..155.
    uitest::Box ink;
  };
  const Case cases[] = {
      {"the reference screen", {1280, 720}, 1.0f, 0.0f, 100.0f, {270, 150, 355, 250}},
      {"a screen twice as large: the canvas scales it", {2560, 1440}, 1.0f, 0.0f, 100.0f, {540, 300, 710, 500}},
      {"more canvas units to a skeleton unit", {1280, 720}, 1.0f, 0.0f, 200.0f, {240, 200, 410, 400}},
      {"a node scaled by half, about the pivot", {1280, 720}, 0.5f, 0.0f, 100.0f, {285, 125, 328, 175}},
      {"a node turned a quarter, about the pivot", {1280, 720}, 1.0f, 90.0f, 100.0f, {150, 70, 250, 155}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FigureInCanvas s(c.screen.x, c.screen.y);
    SkeletonGraphic* figure = s.AddFigure();
    // The scale is independent of the rect's size: at 200 the ink reaches x 410, past the rect's
    // right edge at 400.
    figure->SetPixelsPerUnit(c.pixelsPerUnit);
    figure->node().SetLocalScale({c.nodeScale, c.nodeScale, 1.0f});
    figure->node().SetLocalEulerAngles({0.0f, 0.0f, c.nodeTurn});
    s.fx.engine().Frame();

    const uitest::Box ink = uitest::InkBox(s.fx.Render(), kBackground);
    // One pixel of slack, since an edge can fall between pixels: at half scale the arm ends at 300
    // + 27.5 = 327.5.
    EXPECT_NEAR(ink.x0, c.ink.x0, 1);
    EXPECT_NEAR(ink.y0, c.ink.y0, 1);
    EXPECT_NEAR(ink.x1, c.ink.x1, 1);
    EXPECT_NEAR(ink.y1, c.ink.y1, 1);
    // What it reports is what it draws.
    uitest::Box quads{100000, 100000, -100000, -100000};
    // The box starts inside out, so the first corner replaces all four bounds. Corners are
    // compared with the ink directly, which requires them to be in screen pixels, with the canvas
    // and node transforms already applied.
    for (const engine::SkeletonQuad& q : figure->Geometry().Quads()) {
      for (const glm::vec3& corner : q.corners) {
        quads.x0 = std::min(quads.x0, static_cast<int>(std::lround(corner.x)));
        quads.y0 = std::min(quads.y0, static_cast<int>(std::lround(corner.y)));
        quads.x1 = std::max(quads.x1, static_cast<int>(std::lround(corner.x)));
        quads.y1 = std::max(quads.y1, static_cast<int>(std::lround(corner.y)));
      }
    }
    EXPECT_NEAR(quads.x0, ink.x0, 1);
    EXPECT_NEAR(quads.y0, ink.y0, 1);
    EXPECT_NEAR(quads.x1, ink.x1, 1);
    EXPECT_NEAR(quads.y1, ink.y1, 1);
  }
}

TEST(SkeletonGraphic, DrawsInCanvasOrderBetweenTheImagesAroundIt) {
  struct Case {
    const char* name;
    bool frontPanelBeforeFigure;
    uitest::Px bodyRightHalf;
    uitest::Px arm;
  };
  const Case cases[] = {
      {"the panel after it in the tree covers it", false, kBlue, kBlue},
      {"moved before it, the panel is covered", true, kWhite, kArm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FigureInCanvas s;
    s.fx.Panel("Back", kRed, {0.0f, 0.0f}, {200.0f, 100.0f}, {300.0f, 200.0f});
    s.AddFigure();
    engine::UiImage* front = s.fx.Panel("Front", kBlue, {0.0f, 0.0f}, {300.0f, 100.0f}, {200.0f, 200.0f});
    // The siblings were added as Back, Figure, Front, so index 1 puts Front between the other two
    // and the figure is drawn after it.
    if (c.frontPanelBeforeFigure) front->node().SetSiblingIndex(1);
    s.fx.engine().Frame();

    const engine::Image image = s.fx.Render();
    EXPECT_EQ(AtScreen(image, 250, 200), kRed) << "the panel behind, beside the figure";
    EXPECT_EQ(AtScreen(image, 285, 200), kWhite) << "the body over the panel behind it";
    // Front starts at x 300, so it covers the body's right half and the whole arm but not the
    // sample at x 285. The body samples are at y 200, below the blue eye at y 225..235.
    EXPECT_EQ(AtScreen(image, 315, 200), c.bodyRightHalf);
    EXPECT_EQ(AtScreen(image, 350, 225), c.arm);
    // It is an interface element only: the world's draw list does not have it.
    s.fx.renderer().BuildDrawList();
    EXPECT_TRUE(s.fx.renderer().LastDrawList().items.empty());
  }
}

TEST(SkeletonGraphic, IsCutByTheMasksAndScrollViewsAboveIt) {
  enum class Clipper { RectMask, ScrollView, ScrollViewNotClipping, CanvasGroupOnly };
  struct Case {
    const char* name;
    Clipper clipper;
    // Exclusive right end of the ink: 300 is the window's edge through the body, 355 the arm's far
    // side when nothing cuts it.
    int inkRight;
  };
  // A window x 200..300, y 100..400 over the figure, whose body's left half is inside it.
  const Case cases[] = {
      {"a rect mask", Clipper::RectMask, 300},
      {"a scroll view, inside its content", Clipper::ScrollView, 300},
      {"a scroll view that does not clip", Clipper::ScrollViewNotClipping, 355},
      {"a canvas group, which does not clip", Clipper::CanvasGroupOnly, 355},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FigureInCanvas s;
    Node* window = s.fx.Element("Window", {0.0f, 0.0f}, {200.0f, 100.0f}, {100.0f, 300.0f});
    Node* parent = window;
    switch (c.clipper) {
      case Clipper::RectMask:
        window->AddComponent<engine::RectMask>();
        break;
      case Clipper::ScrollView:
      case Clipper::ScrollViewNotClipping: {
        auto* view = window->AddComponent<engine::ScrollView>();
        view->SetClipContent(c.clipper == Clipper::ScrollView);
        parent = window->CreateChild("Content");
        engine::RectTransform& content = engine::RectTransform::Ensure(*parent);
        // Content of the window's own size keeps the same bottom-left corner, so the figure's
        // offset below means the same place with or without a scroll view.
        content.StretchToParent();
        view->SetContent(&content);
        break;
      }
      case Clipper::CanvasGroupOnly:
        window->AddComponent<engine::CanvasGroup>();
        break;
    }
    // The offset is from the window's corner at (200, 100), which puts the pivot back at (300,
    // 100) as in the other tests.
    s.AddFigure({100.0f, 0.0f}, parent);
    s.fx.engine().Frame();

    const engine::Image image = s.fx.Render();
    const uitest::Box ink = uitest::InkBox(image, kBackground);
    EXPECT_EQ(ink.x0, 270);
    EXPECT_EQ(ink.x1, c.inkRight);
    EXPECT_EQ(ink.y0, 150);
    EXPECT_EQ(ink.y1, 250);
    // x 299 is the last column inside the window, so a cut one pixel too early would show here.
    EXPECT_EQ(AtScreen(image, 299, 200), kWhite) << "the body inside the window is drawn";
  }
}

TEST(SkeletonGraphic, TakesItsColourAndTheAlphaOfTheCanvasGroupsAbove) {
  FigureInCanvas s;
  Node* group = s.fx.Element("Group", {0.0f, 0.0f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
  group->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  // The group fills the canvas from its corner, so the figure stands where it would without it.
  SkeletonGraphic* figure = s.AddFigure({300.0f, 100.0f}, group);
  figure->SetColor(engine::Color{0.5f, 1.0f, 1.0f, 1.0f});
  figure->Skeleton().SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.5f});
  s.fx.engine().Frame();

  s.fx.renderer().BuildOverlayList();
  const auto& items = s.fx.renderer().LastOverlayList().items;
  ASSERT_EQ(items.size(), 3u);  // body, arm, eye
  // Colours multiply per channel: red is 0.5 from the figure, and alpha is 0.5 from the group
  // times 0.5 from the skeleton, 0.25. These factors are exact in binary, so exact comparison
  // works.
  EXPECT_EQ(items[0].color, (engine::Color{0.5f, 1.0f, 1.0f, 0.25f})) << "the white body in the figure's colour";
  const engine::Color& arm = figure->Skeleton().FindSlot("arm")->GetColor();
  // The item's colour is the tint alone; the green of the arm's sprite is not part of it, or red
  // would be 0 here.
  EXPECT_EQ(items[1].color, (engine::Color{0.5f * arm.r, arm.g, arm.b, 0.25f})) << "the arm slot's own colour under it";
  for (const engine::DrawItem& item : items) EXPECT_FALSE(item.lit);

  group->GetComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
  s.fx.engine().Frame();
  s.fx.renderer().BuildOverlayList();
  // At zero alpha the items are left out of the list, not kept as transparent ones.
  EXPECT_TRUE(s.fx.renderer().LastOverlayList().items.empty()) << "a group faded out hides it";
}

TEST(SkeletonGraphic, OnUnscaledTimeItWavesWhileTheGameIsPaused) {
  struct Case {
    const char* name;
    bool unscaled;
    float trackTime;
  };
  const Case cases[] = {{"on unscaled time", true, 0.25f}, {"on game time", false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FigureInCanvas s;
    SkeletonGraphic* figure = s.AddFigure();
    figure->SetUnscaledTime(c.unscaled);
    figure->State().SetAnimation(0, "wave", true);
    // Stops game time only. Fifteen frames then add 0.25 s of unscaled time to the track and
    // nothing to one on game time.
    s.fx.engine().GetTime().timeScale = 0.0f;
    s.fx.renderer().BuildOverlayList();
    // A copy, because the overlay list is built again after the frames and both states are
    // compared.
    const std::vector<engine::DrawItem> before = s.fx.renderer().LastOverlayList().items;

    s.fx.engine().RunFrames(15);
    EXPECT_NEAR(figure->State().GetCurrent(0)->TrackTime(), c.trackTime, 1e-4f);
    s.fx.renderer().BuildOverlayList();
    const std::vector<engine::DrawItem> after = s.fx.renderer().LastOverlayList().items;
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].corners, before[0].corners) << "the body stays";
    // Compares two booleans, so it checks both cases: the corners must differ on unscaled time and
    // must be identical on game time.
    EXPECT_EQ(after[1].corners != before[1].corners, c.unscaled) << "the arm waves only on unscaled time";
    // The drawn arm is the figure's pose of this frame.
    EXPECT_EQ(after[1].corners, figure->Geometry().Quads()[1].corners);
  }
}

TEST(SkeletonGraphic, ANonPositiveScaleSetInCodeIsRefusedAndLogged) {
  FigureInCanvas s;
  SkeletonGraphic* figure = s.AddFigure();
  figure->SetPixelsPerUnit(50.0f);
  // Capturing starts after the valid call, and the whole list of lines is compared, so the refusal
  // must log exactly one line.
  engine::LogCapture log;
  figure->SetPixelsPerUnit(0.0f);
  EXPECT_EQ(
      log.Lines(),
      (std::vector<std::string>{"SKELETON: interface figure 'Figure' pixelsPerUnit 0 is not positive; keeping 50"}));
  // The value kept is the last accepted one, 50, not a default.
  EXPECT_EQ(figure->PixelsPerUnit(), 50.0f);
}

}  // namespace
