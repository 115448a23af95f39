/*
 * Plays scripted touches on small interface scenes and checks which element gets them, when a
 * button counts as pressed or clicked, and how it looks and sounds. A gesture is first written to
 * the script and takes effect as frames run, so the order is script, then Frame, RunFrames or
 * Play, then the checks. Clicks are counted in an int handed to AddButton, which has to live as
 * long as the button can be clicked. Screen positions have y growing upwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RaycastBlocker.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::InputSpace;
using engine::ScriptedInput;
using uitest::AtScreen;
using uitest::UiFixture;

constexpr glm::vec2 kInside{640.0f, 360.0f};  // the button spans x 540..740, y 310..410
// Level with the middle of the button and 160 to the right of its edge at x 740.
constexpr glm::vec2 kOutside{900.0f, 360.0f};
constexpr InputSpace kScreen = InputSpace::Screen;

// A 200 x 100 button in the middle of the screen.
struct ButtonScene {
  // The member initializers run before this body, so fx is ready and clicks is already 0 when the
  // button is tied to the counter.
  ButtonScene() { button = fx.AddButton("Button", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f}, clicks); }

  UiFixture fx;
  int clicks = 0;
  Button* button = nullptr;
};

// Inheriting the scene lets TEST_F bodies use fx, clicks and button directly. The table test below
// uses plain TEST and makes its own ButtonScene for each row.
class ButtonTest : public ::testing::Test, protected ButtonScene {};

TEST(Button, ClicksOnAReleaseOverItAfterAPressOnIt) {
  struct Case {
    const char* name;
    // Runs before the gesture is scripted and before any frame, so the state it sets holds for the
    // whole touch.
    std::function<void(ButtonScene&)> setup;
    std::function<void(ScriptedInput&)> gesture;
    int clicks;
  };
  // An ASSERT inside a lambda leaves only the lambda. A failed script call marks the test as
  // failed, but the loop goes on to its other checks.
  const auto tap = [](ScriptedInput& s) { ASSERT_TRUE(s.Tap(kInside, 0.05, kScreen).ok()); };
  const auto none = [](ButtonScene&) {};
  const Case cases[] = {
      {"a tap", none, tap, 1},
      {"a press dragged off and released off", none,
       [](ScriptedInput& s) { ASSERT_TRUE(s.Drag(kInside, kOutside, 0.2, 0.05, kScreen).ok()); }, 0},
      {"dragged off and back on before the release", none,
       [](ScriptedInput& s) {
         ASSERT_TRUE(s.Press(0, kInside, kScreen).ok());
         ASSERT_TRUE(s.MoveTo(0, kOutside, 0.2, kScreen).ok());
         // (700, 380) lies within x 540..740 and y 310..410, so the finger is back on the button
         // when it lifts. Leaving in between does not spoil the click.
         ASSERT_TRUE(s.MoveTo(0, {700.0f, 380.0f}, 0.2, kScreen).ok());
         ASSERT_TRUE(s.Release(0).ok());
       },
       1},
      {"a press that began off it", none,
       [](ScriptedInput& s) { ASSERT_TRUE(s.Drag(kOutside, kInside, 0.2, 0.05, kScreen).ok()); }, 0},
      {"a long drag across it with nothing to scroll", none,
       [](ScriptedInput& s) {
         // Both ends are on the button. The length of the drag alone does not cancel a click when
         // no scrolling element claims it.
         ASSERT_TRUE(s.Drag({550.0f, 320.0f}, {730.0f, 400.0f}, 0.3, 0.05, kScreen).ok());
       },
       1},
      {"a touch the system cancels", none,
       [](ScriptedInput& s) {
         ASSERT_TRUE(s.Press(0, kInside, kScreen).ok());
         ASSERT_TRUE(s.Hold(0, 0.1).ok());
         // Ends the touch without a release, so there is no click although the finger was still on
         // the button.
         ASSERT_TRUE(s.Cancel(0).ok());
       },
       0},
      {"not interactable", [](ButtonScene& t) { t.button->SetInteractable(false); }, tap, 0},
      {"disabled", [](ButtonScene& t) { t.button->SetEnabled(false); }, tap, 0},
      {"under a canvas group that is not interactable",
       [](ButtonScene& t) { t.fx.canvasNode->AddComponent<CanvasGroup>()->SetInteractable(false); }, tap, 0},
      {"under an interactable group inside one that is not",
       [](ButtonScene& t) {
         // The inner group is left at its defaults, which allow interaction. The outer one still
         // wins, so an inner group cannot switch its part back on.
         t.fx.canvasNode->AddComponent<CanvasGroup>()->SetInteractable(false);
         t.button->node().AddComponent<CanvasGroup>();
       },
       tap, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row, so clicks starts at 0 and no setup leaks into the next case.
    ButtonScene t;
    c.setup(t);
    c.gesture(t.fx.script);
    t.fx.Play();
    EXPECT_EQ(t.clicks, c.clicks);
    // However the touch ended, by release, by cancel or off the button, the pressed state must not
    // stay behind.
    EXPECT_FALSE(t.button->IsPressed());
  }
}

TEST_F(ButtonTest, AGroupTurnedOffDuringThePressStopsTheClick) {
  auto* group = fx.canvasNode->AddComponent<CanvasGroup>();
  ASSERT_TRUE(fx.script.Press(0, kInside, kScreen).ok());
  // No release is scripted yet, so the finger is still down after these frames.
  fx.engine().RunFrames(3);
  EXPECT_TRUE(button->IsPressed());
  group->SetInteractable(false);
  // One frame is enough for the button to notice the group and drop the press.
  fx.engine().Frame();
  EXPECT_FALSE(button->IsPressed());
  // The finger lifts right over the button, yet the press it belonged to is gone, so this release
  // does not click.
  ASSERT_TRUE(fx.script.Release(0).ok());
  fx.Play();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, PressedLookTintsOrSwapsTheSpriteWhileTheFingerIsOnIt) {
  auto& image = *button->node().GetComponent<engine::UiImage>();
  // Each sprite has a single colour, so one pixel from the middle of the button tells which sprite
  // is drawn.
  fx.sprites().AddSolidSprite("Up", 8, 8, uitest::ToColor(uitest::kBlue));
  fx.sprites().AddSolidSprite("Down", 8, 8, uitest::ToColor(uitest::kGreen));
  fx.sprites().AddSolidSprite("Off", 8, 8, uitest::ToColor(uitest::kRed));
  const uitest::Px normal = uitest::kWhite;
  // 255 * 0.78 = 198.9, which rounds to 199.
  const uitest::Px pressed{199, 199, 199, 255};  // white × 0.78
  // Draws the scene anew on each call, so it shows the state at that moment and not an earlier
  // picture.
  const auto at = [&] { return AtScreen(fx.Render(), 640, 360); };

  EXPECT_EQ(at(), normal);
  ASSERT_TRUE(fx.script.Press(0, kInside, kScreen).ok());
  fx.engine().RunFrames(2);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(at(), pressed);
  ASSERT_TRUE(fx.script.MoveTo(0, kOutside, 0.05, kScreen).ok());
  // The move is scripted to take 0.05 s, and these frames give it time to finish. The finger is
  // still down, only no longer on the button.
  fx.engine().RunFrames(5);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(at(), normal) << "off the button it looks released";
  ASSERT_TRUE(fx.script.Release(0).ok());
  fx.Play();

  // Half of 199 gives about 99.5 in each channel. The rest of 105, 110 and 115 comes from the
  // background showing through, and the tolerance of 1 covers the rounding.
  button->SetInteractable(false);
  // 0.78 at half alpha over the background.
  EXPECT_TRUE(uitest::Near(at(), uitest::Px{105, 110, 115, 255}, 1)) << at();
  button->SetInteractable(true);

  // From here the state picks a sprite in place of a tint. The checks expect the plain sprite
  // colours, so a tint left on top would fail them.
  button->SetTransition(engine::ButtonTransition::SpriteSwap);
  image.SetSprite(engine::AssetRef{"Up"});
  button->SetPressedSprite(engine::AssetRef{"Down"});
  button->SetDisabledSprite(engine::AssetRef{"Off"});
  fx.engine().Frame();
  EXPECT_EQ(at(), uitest::kBlue);
  ASSERT_TRUE(fx.script.Press(0, kInside, kScreen).ok());
  fx.engine().RunFrames(2);
  EXPECT_EQ(at(), uitest::kGreen);
  ASSERT_TRUE(fx.script.Release(0).ok());
  fx.Play();
  EXPECT_EQ(at(), uitest::kBlue);
  // Only the second press counts, as the first one was released off the button.
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  EXPECT_EQ(at(), uitest::kRed);
}

TEST_F(ButtonTest, AClickCallsItsListenersAndPlaysItsSound) {
  // The source sits on the button's own node, and nothing here calls it: the click itself has to
  // set off the sound.
  auto* sound = button->node().AddComponent<engine::AudioSource>();
  sound->SetClip(engine::AssetRef{"audio/ui-click"});
  std::vector<std::string> heard;
  // The connection owns the listener's registration, so it has to be kept in a variable for as
  // long as the listener should be called.
  engine::ScopedConnection first = button->AddClickListener([&] { heard.push_back("first"); });
  engine::ScopedConnection second = button->AddClickListener([&] { heard.push_back("second"); });

  ASSERT_TRUE(fx.script.Tap(kInside, 0.05, kScreen).ok());
  fx.Play();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  const auto* silent = fx.engine().Module<engine::Audio>().Silent();
  // Both ASSERTs stop the test before a null pointer or an empty list could be read below.
  ASSERT_NE(silent, nullptr);
  ASSERT_EQ(silent->Events().size(), 1u);
  EXPECT_EQ(silent->Events()[0].key, "audio/ui-click");

  // A listener whose connection is gone hears nothing more.
  first.Disconnect();
  heard.clear();
  // Click calls the listeners directly, with no touch and no frame needed.
  button->Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
  { engine::ScopedConnection gone = std::move(second); }
  // The move made gone the owner of the second connection, and the closing brace destroyed it,
  // which removed the listener.
  heard.clear();
  button->Click();
  EXPECT_TRUE(heard.empty());
  // One tap and two direct calls make three. The fixture's listener does not depend on the two
  // connections dropped here.
  EXPECT_EQ(clicks, 3) << "the fixture's own listener heard every click";
}

TEST(EventSystem, TheTopmostElementThatCatchesTouchesGetsThem) {
  struct Case {
    const char* name;
    std::function<void(UiFixture&)> cover;  // something put over (or under) the button
    // Kept apart from overInterface because a cover that swallows the touch gives no click but
    // still counts as interface.
    int underClicks;
    bool overInterface;
  };
  const Case cases[] = {
      {"a plain image over it takes the touch",
       [](UiFixture& fx) {
         // The cover is only 50 x 50 but lies on the centre of the screen, exactly where the test
         // presses. Added after the button, it is drawn on top.
         fx.Panel("Cover", uitest::kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f});
       },
       0, true},
      {"an image under it does not",
       [](UiFixture& fx) {
         // Sibling index 0 puts it before the button in the tree, and so beneath it.
         fx.Panel("Under", uitest::kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f})->GetNode()->SetSiblingIndex(0);
       },
       1, true},
      {"an image that is no raycast target lets it through",
       [](UiFixture& fx) {
         fx.Panel("Cover", uitest::kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f})->SetRaycastTarget(false);
       },
       1, true},
      {"a group that does not block lets it through",
       [](UiFixture& fx) {
         // The image itself remains a raycast target. The group on its node is what lets the touch
         // through.
         auto* cover = fx.Panel("Cover", uitest::kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f});
         cover->GetNode()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
       },
       1, true},
      {"a raycast blocker over the whole screen",
       [](UiFixture& fx) {
         engine::Node* blocker = fx.canvasNode->CreateChild("Blocker");
         // The blocker draws nothing, so its rectangle alone decides what it covers. Stretched to
         // the canvas, that is the whole screen.
         engine::RectTransform::Ensure(*blocker).StretchToParent();
         blocker->AddComponent<engine::RaycastBlocker>();
       },
       0, true},
      {"a canvas sorted below it",
       [](UiFixture& fx) {
         engine::Node* other = fx.f.scene->CreateNode("Lower");  // later in the tree, sorted below
         // With -1 this canvas goes below the button's, although it comes later in the tree. The
         // sort order outweighs the tree order.
         other->AddComponent<engine::Canvas>()->SetSortOrder(-1);
         fx.Panel("Cover", uitest::kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f}, other);
       },
       1, true},
      {"a canvas sorted above it",
       [](UiFixture& fx) {
         engine::Node* other = fx.f.scene->CreateNode("Higher");
         other->AddComponent<engine::Canvas>()->SetSortOrder(1);
         other->SetSiblingIndex(0);  // earlier in the tree: the sort order decides
         fx.Panel("Cover", uitest::kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f}, other);
       },
       0, true},
      {"the button's own group that does not block: nothing catches it",
       [](UiFixture& fx) { fx.canvasNode->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture fx;
    int under = 0;
    fx.AddButton("Button", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f}, under);
    // Called after AddButton, so whatever it adds to the same canvas lands on top unless the row
    // moves it.
    c.cover(fx);
    ASSERT_TRUE(fx.script.Press(0, kInside, kScreen).ok());
    // Just one frame, as the answer has to be there as soon as the touch begins and not a frame
    // later.
    fx.engine().Frame();
    EXPECT_EQ(fx.input.IsPointerOverInterface(0), c.overInterface) << "on the frame it began";
    ASSERT_TRUE(fx.script.Release(0).ok());
    fx.Play();
    EXPECT_EQ(under, c.underClicks);
  }
}

TEST(EventSystem, OfTwoButtonsTheLaterOneOnTopClicks) {
  UiFixture fx;
  int first = 0;
  int second = 0;
  fx.AddButton("First", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f}, first);
  fx.AddButton("Second", {0.5f, 0.5f}, {50.0f, 0.0f}, {200.0f, 100.0f}, second);
  // The first button spans x 540..740 and the second 590..790. 560 hits only the first, 700 lies
  // in the overlap and goes to the second, and 780 hits only the second.
  for (glm::vec2 at : {glm::vec2(560.0f, 360.0f), glm::vec2(700.0f, 360.0f), glm::vec2(780.0f, 360.0f)}) {
    ASSERT_TRUE(fx.script.Tap(at, 0.05, kScreen).ok());
    fx.Play();
  }
  EXPECT_EQ(first, 1) << "only where the first shows alone";
  EXPECT_EQ(second, 2);
}

TEST(EventSystem, PointerIsOverInterfaceOnButtonsAndNotOnEmptyScreen) {
  UiFixture fx;
  int clicks = 0;
  fx.AddButton("Button", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f}, clicks);
  struct Case {
    const char* name;
    glm::vec2 at;
    bool over;
  };
  const Case cases[] = {
      {"on the button", kInside, true},
      {"on its bottom-left edge", {540.0f, 310.0f}, true},
      {"just off its right edge", {740.5f, 360.0f}, false},
      {"empty screen", {100.0f, 100.0f}, false},
  };
  // The rows share one fixture, so each has to end with a release and Play before the next can
  // press finger 0 again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(fx.script.Press(0, c.at, kScreen).ok());
    fx.engine().Frame();
    ASSERT_TRUE(fx.input.WasPressedThisFrame(0));
    EXPECT_EQ(fx.input.IsPointerOverInterface(0), c.over);
    // It keeps the answer of the frame the touch began, wherever the finger goes.
    ASSERT_TRUE(fx.script.MoveTo(0, c.over ? glm::vec2(100.0f, 100.0f) : kInside, 0.05, kScreen).ok());
    fx.engine().RunFrames(3);
    EXPECT_EQ(fx.input.IsPointerOverInterface(0), c.over);
    ASSERT_TRUE(fx.script.Release(0).ok());
    fx.Play();
    EXPECT_FALSE(fx.input.IsPointerOverInterface(0)) << "not touching";
  }
  // Each touch crosses the button's border: those that began on it are released off it, and the
  // others the other way round. Neither kind is a click.
  EXPECT_EQ(clicks, 0);
}

TEST(EventSystem, ARoundButtonIgnoresTouchesOnItsTransparentCorners) {
  UiFixture fx;
  engine::Image disc(20, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const float dx = static_cast<float>(x) - 9.5f;
      const float dy = static_cast<float>(y) - 9.5f;
      // Only alpha is written. A corner pixel gives 9.5 * 9.5 * 2 = 180.5, above 100, and is
      // transparent; a pixel in the middle of an edge gives 90.5 and is opaque.
      disc.Pixel(x, y)[3] = dx * dx + dy * dy <= 100.0f ? 255 : 0;
    }
  }
  fx.sprites().AddImageSprite("Disc", disc);
  int clicks = 0;
  // 200 units for 20 pixels makes each sprite pixel 10 units wide. The rect spans x 540..740 and y
  // 260..460.
  engine::Button* round = fx.AddButton("Round", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f}, clicks);
  auto& image = *round->node().GetComponent<engine::UiImage>();
  image.SetSprite(engine::AssetRef{"Disc"});
  // Alpha is either 0 or 255 in this sprite, so a threshold of 0.5 separates the disc from its
  // corners.
  image.SetAlphaHitThreshold(0.5f);
  engine::EventSystem& events = fx.engine().Module<engine::EventSystem>();
  // Asks about a point directly, so no touch has to be scripted.
  EXPECT_TRUE(events.IsOverInterface({640.0f, 360.0f}));
  EXPECT_TRUE(events.IsOverInterface({640.0f, 455.0f})) << "inside the disc near its top";
  EXPECT_FALSE(events.IsOverInterface({545.0f, 265.0f})) << "a corner of the rect";
  // 190 units from the left and from the bottom is at the outermost pixels of the opposite corner,
  // outside the disc as well.
  EXPECT_FALSE(events.IsOverInterface({730.0f, 450.0f}));
  image.SetAlphaHitThreshold(0.0f);
  EXPECT_TRUE(events.IsOverInterface({545.0f, 265.0f})) << "without the threshold the whole rect counts";
}

}  // namespace
