#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::InputSpace;
using engine::ScrollView;
using uitest::UiFixture;

constexpr InputSpace kScreen = InputSpace::Screen;

// A 400 x 300 window in the middle of the screen onto 1000 x 1000 units of content hung from the
// window's top-left corner: the content's x goes from -600 to 0 and its y from 0 to 700.
struct Scroller {
  Scroller() {
    engine::UiImage* window = fx.Panel("Window", uitest::Px{0, 0, 0, 0}, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 300.0f});
    view = window->GetNode()->AddComponent<ScrollView>();
    content = &engine::RectTransform::Ensure(*window->GetNode()->CreateChild("Content"));
    content->PlaceAt({0.0f, 1.0f}, {0.0f, 0.0f}, {1000.0f, 1000.0f});
    view->SetContent(content);
    fx.engine().Frame();
  }

  UiFixture fx;
  ScrollView* view = nullptr;
  engine::RectTransform* content = nullptr;
};

TEST(ScrollView, KeepsItsContentOverTheWindow) {
  Scroller s;
  glm::vec2 low;
  glm::vec2 high;
  s.view->ContentLimits(low, high);
  EXPECT_EQ(low, glm::vec2(-600.0f, 0.0f));
  EXPECT_EQ(high, glm::vec2(0.0f, 700.0f));
  s.view->SetContentPosition({-900.0f, 300.0f});
  EXPECT_EQ(s.view->ContentPosition(), glm::vec2(-600.0f, 300.0f));
  s.view->SetContentPosition({50.0f, -10.0f});
  EXPECT_EQ(s.view->ContentPosition(), glm::vec2(0.0f, 0.0f));

  // Content smaller than the window stays at its top-left.
  s.content->SetSizeDelta({200.0f, 100.0f});
  s.view->ContentLimits(low, high);
  EXPECT_EQ(low, high);
  EXPECT_EQ(low, glm::vec2(0.0f, 0.0f));
}

TEST(ScrollView, DragsOnTheAllowedAxesOnly) {
  Scroller s;
  s.view->SetVertical(false);
  s.view->SetInertia(false);
  const float threshold = s.fx.engine().Module<engine::EventSystem>().DragThresholdPixels();
  ASSERT_TRUE(s.fx.script.Drag({700, 300}, {500, 400}, 1.0, 0.05, kScreen).ok());
  s.fx.Play();
  EXPECT_NEAR(s.view->ContentPosition().x, -200.0f + threshold, 5.0f);
  EXPECT_EQ(s.view->ContentPosition().y, 0.0f);

  // Far past the end: it stops at the edge.
  ASSERT_TRUE(s.fx.script.Drag({800, 300}, {100, 300}, 1.0, 0.05, kScreen).ok());
  s.fx.Play();
  EXPECT_EQ(s.view->ContentPosition().x, -600.0f);
}

TEST(ScrollView, GlidesOnAfterAFlickAndSlowsToAStop) {
  struct Case {
    const char* name;
    bool inertia;
  };
  for (const Case& c : {Case{"with inertia", true}, Case{"without", false}}) {
    SCOPED_TRACE(c.name);
    Scroller s;
    s.content->SetSizeDelta({1000.0f, 3000.0f});  // y up to 2700: far more than a flick goes
    s.view->SetInertia(c.inertia);
    ASSERT_TRUE(s.fx.script.Drag({640, 300}, {640, 400}, 0.1, 0.05, kScreen).ok());
    s.fx.Play();
    const float released = s.view->ContentPosition().y;
    s.fx.engine().RunFrames(10);
    const float later = s.view->ContentPosition().y;
    s.fx.engine().RunFrames(300);
    const float end = s.view->ContentPosition().y;
    if (c.inertia) {
      EXPECT_GT(later, released + 20.0f) << "still moving";
      EXPECT_GT(end, later);
      EXPECT_LT(end, 1500.0f) << "slowed to a stop well before the end";
      EXPECT_EQ(s.view->Velocity(), glm::vec2(0.0f)) << "and stopped";
    } else {
      EXPECT_EQ(later, released);
      EXPECT_EQ(end, released);
    }
  }
}

}  // namespace
