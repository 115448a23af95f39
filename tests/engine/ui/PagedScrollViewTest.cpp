/*
 * Checks a scroll view that lays its pages out in a row and comes to rest on one of them. Most
 * tests script a finger, run frames until the script is done and the snap has ended, then read the
 * current page, the content's position and the page changes heard by a listener. Distance and
 * speed at the lift decide the page. Further tests cover jumps and eased moves, disabling or
 * destroying the view midway, clipping, and who gets a touch that starts on a button.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/PagedScrollView.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::InputSpace;
using engine::PagedScrollView;
using engine::ScriptedInput;
using uitest::AtScreen;
using uitest::kBackground;
using uitest::kBlue;
using uitest::kGreen;
using uitest::kRed;
using uitest::UiFixture;

constexpr InputSpace kScreen = InputSpace::Screen;

// A 600 x 300 window in the middle of the screen (x 340..940, y 210..510) onto three 500 x 250
// pages, red, green and blue, one window's width apart: page n is centred when the content's x is
// -600 n.
struct Pager {
  // The window image is fully transparent, so the background shows wherever no page is drawn.
  Pager() {
    engine::UiImage* window = fx.Panel("Pager", uitest::Px{0, 0, 0, 0}, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 300.0f});
    view = window->GetNode()->AddComponent<PagedScrollView>();
    engine::Node* content = window->GetNode()->CreateChild("Content");
    view->SetContent(&engine::RectTransform::Ensure(*content));
    const uitest::Px colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
      pages.push_back(
          fx.Panel("Page" + std::to_string(i), colours[i], {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 250.0f}, content)
              ->GetNode());
    }
    // The listener keeps `this`, so a Pager must stay where it was built.
    connection = view->AddPageChangedListener([this](int page) { heard.push_back(page); });
    fx.engine().Frame();
  }

  // Runs the gesture, then long enough for any snap to end.
  void Play() {
    fx.Play();
    // A snap lasts a quarter of a second and is over by the 17th frame in the easing test below,
    // so 30 frames leave room to spare.
    fx.engine().RunFrames(30);
  }

  UiFixture fx;
  PagedScrollView* view = nullptr;
  std::vector<engine::Node*> pages;
  std::vector<int> heard;
  // Declared last and so destroyed first, while the list its listener writes to still exists.
  engine::ScopedConnection connection;
};

TEST(PagedScrollView, SnapsToAPageWhenTheFingerLifts) {
  struct Case {
    const char* name;
    int startPage;
    std::function<void(ScriptedInput&)> gesture;
    int page;
  };
  // A failed ASSERT inside the lambda leaves the gesture, not the test, so the checks that follow
  // still run.
  const auto drag = [](glm::vec2 from, glm::vec2 to, double seconds) {
    return [=](ScriptedInput& s) { ASSERT_TRUE(s.Drag(from, to, seconds, 0.05, kScreen).ok()); };
  };
  // Pages are 600 apart, so a slow drag must carry the content past 300 to change page: 100 falls
  // back, 400 goes on. Moving 100 in 0.1 s is ten times as fast as in 1 s and turns the page
  // despite the short distance. The 520 swipe is already nearest to page 1, and its speed must not
  // add another page.
  const Case cases[] = {
      {"a short slow drag snaps back", 0, drag({640, 360}, {540, 360}, 1.0), 0},
      {"a long slow drag goes to the nearest page", 0, drag({800, 360}, {400, 360}, 2.0), 1},
      {"a short fast swipe goes one page", 0, drag({700, 360}, {600, 360}, 0.1), 1},
      {"a fast swipe past the first page stays on it", 0, drag({600, 360}, {700, 360}, 0.1), 0},
      {"a long slow drag back from the second page", 1, drag({400, 360}, {800, 360}, 2.0), 0},
      {"a fast swipe back from the last page", 2, drag({600, 360}, {700, 360}, 0.1), 1},
      {"a fast long swipe goes no further than the nearest page", 0, drag({900, 360}, {380, 360}, 0.15), 1},
      {"a swipe that stopped before lifting counts as slow", 0,
       [](ScriptedInput& s) {
         // The same movement as the fast swipe, but the finger rests for 0.3 s, so the speed just
         // before the lift is what counts.
         ASSERT_TRUE(s.Press(0, {700, 360}, kScreen).ok());
         ASSERT_TRUE(s.MoveTo(0, {600, 360}, 0.1, kScreen).ok());
         ASSERT_TRUE(s.Hold(0, 0.3).ok());
         ASSERT_TRUE(s.Release(0).ok());
       },
       0},
      {"a tap leaves the page as it is", 1,
       [](ScriptedInput& s) {
         ASSERT_TRUE(s.Tap({640, 360}, 0.05, kScreen).ok());
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pager p;
    p.view->GoToPage(c.startPage, false);
    // Going to the start page may itself be reported, so the list is emptied to leave only what
    // the gesture causes.
    p.heard.clear();
    c.gesture(p.fx.script);
    p.Play();
    EXPECT_EQ(p.view->CurrentPage(), c.page);
    EXPECT_FALSE(p.view->IsSnapping());
    EXPECT_FLOAT_EQ(p.view->ContentPosition().x, -600.0f * static_cast<float>(c.page)) << "exactly on the page";
    if (c.page == c.startPage) {
      EXPECT_TRUE(p.heard.empty());
    } else {
      // One entry means the listener heard the final page once, with no pages reported on the way.
      EXPECT_EQ(p.heard, std::vector<int>{c.page});
    }
  }
}

TEST(PagedScrollView, TheContentFollowsTheFingerAndResistsPastTheEnds) {
  Pager p;
  const float threshold = p.fx.engine().Module<engine::EventSystem>().DragThresholdPixels();
  ASSERT_TRUE(p.fx.script.Press(0, {800, 360}, kScreen).ok());
  ASSERT_TRUE(p.fx.script.MoveTo(0, {600, 360}, 1.0, kScreen).ok());
  while (p.fx.script.IsBusy()) p.fx.engine().Frame();
  // The drag starts once past the threshold: the content moved the rest of the way.
  EXPECT_NEAR(p.view->ContentPosition().x, -200.0f + threshold, 4.0f);
  // The loop ends when the script runs out of moves, with the finger still down, so the drag is
  // still going on.
  EXPECT_TRUE(p.view->IsDragging());
  ASSERT_TRUE(p.fx.script.Release(0).ok());
  // A slow pull of 200 is less than half a page, so the content returns to page 0, where the next
  // pull has to start.
  p.Play();

  // Pulled right from the first page, it moves a third as far, then goes back.
  ASSERT_TRUE(p.fx.script.Press(0, {400, 360}, kScreen).ok());
  ASSERT_TRUE(p.fx.script.MoveTo(0, {700, 360}, 1.0, kScreen).ok());
  while (p.fx.script.IsBusy()) p.fx.engine().Frame();
  // Without resistance the content would be at 300 less the threshold; a third of that is about
  // 100.
  EXPECT_NEAR(p.view->ContentPosition().x, (300.0f - threshold) / 3.0f, threshold);
  ASSERT_TRUE(p.fx.script.Release(0).ok());
  p.Play();
  EXPECT_EQ(p.view->CurrentPage(), 0);
  EXPECT_FLOAT_EQ(p.view->ContentPosition().x, 0.0f);
}

TEST(PagedScrollView, GoToPageJumpsOrEasesAndTakesTheNearestPageWhenOutOfRange) {
  Pager p;
  EXPECT_EQ(p.view->PageCount(), 3);
  p.view->GoToPage(2, false);
  EXPECT_EQ(p.view->CurrentPage(), 2);
  EXPECT_FLOAT_EQ(p.view->ContentPosition().x, -1200.0f);

  // Eased over a quarter of a second, fast at first.
  p.view->GoToPage(1, true);
  std::vector<float> xs;
  for (int i = 0; i < 20; ++i) {
    p.fx.engine().Frame();
    xs.push_back(p.view->ContentPosition().x);
  }
  EXPECT_GT(xs[0], -1200.0f);
  // The second frame's step must be longer than the eleventh's, which a move at constant speed
  // would fail.
  EXPECT_GT(xs[1] - xs[0], xs[10] - xs[9]) << "eases out";
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
  EXPECT_FLOAT_EQ(xs[16], -600.0f) << "there within a quarter of a second and a frame";
  EXPECT_FALSE(p.view->IsSnapping());

  engine::LogCapture log;
  p.view->GoToPage(7, false);
  EXPECT_EQ(p.view->CurrentPage(), 2);
  // Pages count from 0, so the last of three is 2 and a request for 7 ends there with a logged
  // message.
  EXPECT_TRUE(log.Contains("UI: page 7 of 'Pager' is out of range (3 pages); going to page 2"));
  p.view->GoToPage(2, true);
  EXPECT_EQ(p.heard, (std::vector<int>{2, 1, 2})) << "one call per change, none for the page it is on";
}

TEST(PagedScrollView, DisabledOrDestroyedWhileEasingItSettlesOrGoesQuietly) {
  Pager p;
  p.view->GoToPage(2, true);
  // Three frames are well short of a quarter of a second, so the move is still under way when the
  // view is disabled.
  p.fx.engine().RunFrames(3);
  ASSERT_TRUE(p.view->IsSnapping());
  // Disabling finishes the move at once instead of leaving the content between two pages.
  p.view->SetEnabled(false);
  EXPECT_FALSE(p.view->IsSnapping());
  EXPECT_FLOAT_EQ(p.pages[2]->GetComponent<engine::RectTransform>()->ScreenRect().Center().x, 640.0f)
      << "the content lands on the page it was going to";

  p.view->SetEnabled(true);
  p.view->GoToPage(0, true);
  p.fx.engine().RunFrames(3);
  // The capture starts just before the destruction, so any line in it comes from the view going
  // away in mid-move.
  engine::LogCapture log;
  engine::Destroy(&p.view->node());
  p.fx.engine().RunFrames(2);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(p.fx.engine().Module<engine::EventSystem>().IsOverInterface({640.0f, 360.0f}));
}

TEST(PagedScrollView, LaysOutItsPagesInARowAndCutsThemToTheWindow) {
  Pager p;
  const auto centreX = [&](int i) {
    return p.pages[i]->GetComponent<engine::RectTransform>()->ScreenRect().Center().x;
  };
  EXPECT_FLOAT_EQ(centreX(0), 640.0f);
  EXPECT_FLOAT_EQ(centreX(1), 1240.0f);
  EXPECT_FLOAT_EQ(centreX(2), 1840.0f);
  engine::Image frame = p.fx.Render();
  EXPECT_EQ(AtScreen(frame, 640, 360), kRed);
  // The second page spans 990..1490 and would cover x 1000, but the window ends at 940.
  EXPECT_EQ(AtScreen(frame, 1000, 360), kBackground) << "the next page, cut off at the window";

  p.view->GoToPage(1, false);
  frame = p.fx.Render();
  EXPECT_EQ(AtScreen(frame, 640, 360), kGreen);
  // With page 1 centred, the first page spans -210..290 and the third 990..1490, so both points
  // would show a page if nothing were clipped.
  EXPECT_EQ(AtScreen(frame, 200, 360), kBackground);
  EXPECT_EQ(AtScreen(frame, 1000, 360), kBackground);

  p.view->SetClipContent(false);
  frame = p.fx.Render();
  EXPECT_EQ(AtScreen(frame, 200, 360), kRed);
  EXPECT_EQ(AtScreen(frame, 1000, 360), kBlue);

  // A page that is switched off leaves its slot to the next one.
  p.pages[1]->SetActive(false);
  // The view stays on page number 1 while the third page moves into that slot, so it ends up
  // centred.
  EXPECT_EQ(p.view->PageCount(), 2);
  EXPECT_FLOAT_EQ(centreX(2), 640.0f) << "the third page is now the second, which is shown";
}

TEST(PagedScrollView, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
  Pager p;
  int clicks = 0;
  // The button covers x 490..790 on the first page, so the press at 760 lands on it.
  engine::Button* button = p.fx.AddButton("Button", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 200.0f}, clicks, p.pages[0]);
  int hidden = 0;
  p.fx.AddButton("Hidden", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 200.0f}, hidden, p.pages[1]);

  ASSERT_TRUE(p.fx.script.Press(0, {760, 360}, kScreen).ok());
  p.fx.engine().RunFrames(2);
  EXPECT_TRUE(button->IsPressed());
  ASSERT_TRUE(p.fx.script.MoveTo(0, {360, 360}, 0.5, kScreen).ok());
  p.fx.engine().RunFrames(5);
  EXPECT_TRUE(p.view->IsDragging());
  EXPECT_FALSE(button->IsPressed()) << "the drag took the touch from the button";
  while (p.fx.script.IsBusy()) p.fx.engine().Frame();
  // The content has followed the finger by about 400, bringing the button under x 360 again; the
  // press must still not come back to it.
  EXPECT_FALSE(button->IsPressed()) << "even with the finger back over it";
  ASSERT_TRUE(p.fx.script.Release(0).ok());
  p.Play();
  EXPECT_EQ(p.view->CurrentPage(), 1);
  EXPECT_EQ(clicks, 0);

  p.view->GoToPage(0, false);
  p.fx.engine().Frame();
  ASSERT_TRUE(p.fx.script.Tap({640, 360}, 0.05, kScreen).ok());
  p.Play();
  // A tap without a drag still reaches the button, so the scroll view takes over only touches that
  // move.
  EXPECT_EQ(clicks, 1);
  // A flick whose whole movement comes on the frame it lifts is a swipe all the same.
  p.fx.input.Push(engine::RawTouch{engine::RawTouchType::Down, 0, {700.0f, 360.0f}});
  // The press gets a frame of its own; the move and the lift then arrive together in the next one,
  // leaving no frame in between to measure speed.
  p.fx.engine().Frame();
  p.fx.input.Push(engine::RawTouch{engine::RawTouchType::Move, 0, {600.0f, 360.0f}});
  p.fx.input.Push(engine::RawTouch{engine::RawTouchType::Up, 0, {600.0f, 360.0f}});
  p.Play();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(p.view->CurrentPage(), 1);
  p.view->GoToPage(0, false);

  // The second page's button lies beyond the window's edge, where it is cut off.
  ASSERT_TRUE(p.fx.script.Tap({1150, 360}, 0.05, kScreen).ok());
  p.Play();
  // On page 0 this button lies at 1090..1390, so the tap at 1150 is inside its rect but beyond the
  // window's edge at 940. Clipping has to cut off touches as well as pixels.
  EXPECT_EQ(hidden, 0);
  EXPECT_FALSE(p.fx.engine().Module<engine::EventSystem>().IsOverInterface({1150, 360}));
}

}  // namespace
