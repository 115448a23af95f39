/*
 * Renders Text components with real fonts through SDL_ttf and judges the frames by their ink, the
 * pixels that differ from the background. The TextTest fixture installs the fonts and places one
 * text in a known rect; its tests change that text, render and look at where the ink lies, or at
 * how often the text was rasterised. The last two tests build their own UiFixture, because they
 * need a missing font backend or a missing font, and count log lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlFont.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Node;
using engine::Text;
using engine::TextAnchor;
using uitest::Box;
using uitest::InkBox;
using uitest::InkInside;
using uitest::InkOutside;
using uitest::kBackground;
using uitest::UiFixture;

// The pixels inside the box around the ink, row by row, with the box's size first.
std::vector<std::uint8_t> Ink(const engine::Image& image) {
  const Box box = InkBox(image, kBackground);
  // The size goes in front so that two boxes of different shape cannot compare equal by holding
  // the same bytes. It is stored in one byte a side, which suits boxes up to 255 pixels.
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(box.x1 - box.x0), static_cast<std::uint8_t>(box.y1 - box.y0)};
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      // Box rows count up from the bottom of the screen while image rows count down from the top,
      // hence the flip.
      const std::uint8_t* p = image.Pixel(x, image.height - 1 - y);
      out.insert(out.end(), p, p + 4);
    }
  }
  return out;
}

// Texts in a 400 x 200 box at the screen's centre (x 440..840, y 260..460), with the game's fonts
// through SDL_ttf.
class TextTest : public ::testing::Test {
 protected:
  TextTest() {
    // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(engine::InstallSdlFonts(fx.engine()).ok());
    node = fx.Element("Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f});
    text = node->AddComponent<Text>();
    text->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    text->SetFontSize(40.0f);
  }

  // Must match the element built in the constructor: the centre (640, 360) of a 1280 x 720 screen,
  // plus and minus half of 400 x 200.
  static constexpr Box kRect{440, 260, 840, 460};

  UiFixture fx;
  Node* node = nullptr;
  Text* text = nullptr;
};

TEST_F(TextTest, DrawsInsideItsRectAndNowhereElse) {
  // Far more than fits: it wraps at the rect's width and what falls below the rect is cut off.
  std::string many;
  for (int i = 0; i < 40; ++i) many += "Plumvale ";
  text->SetText(many);
  text->SetAlignment(TextAnchor::UpperLeft);
  const engine::Image image = fx.Render();
  // Guards the next check, which a frame with no text at all would pass too.
  EXPECT_GT(InkInside(image, kRect, kBackground), 4000);
  EXPECT_EQ(InkOutside(image, kRect, kBackground), 0);
  EXPECT_GT(text->LastLayout().LineCount(), 6) << "wrapped, into more lines than the rect holds";
  const Box ink = InkBox(image, kBackground);
  // y0 is the lowest ink row, so this asks for ink within 15 pixels of the rect's bottom edge.
  EXPECT_LE(ink.y0, kRect.y0 + 15) << "the lines go on to the bottom edge and are cut there";
  EXPECT_LE(ink.x1, kRect.x1);
}

TEST_F(TextTest, AlignmentMovesTheInkToTheRectsEdgesOrItsMiddle) {
  text->SetText("Hello");
  struct Case {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
      {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
      {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    text->SetAlignment(c.anchor);
    const Box ink = InkBox(fx.Render(), kBackground);
    ASSERT_FALSE(ink.Empty());
    // The four values are gaps between the ink and the rect's edges. With y counting upwards, y0
    // gives the bottom gap and y1 the top one.
    const int left = ink.x0 - kRect.x0;
    const int right = kRect.x1 - ink.x1;
    const int bottom = ink.y0 - kRect.y0;
    const int top = kRect.y1 - ink.y1;
    // A glyph's ink starts a few pixels inside its advance; the font's line box adds more above
    // and below the letters.
    constexpr int kNear = 6;
    constexpr int kLineGap = 16;
    switch (c.column) {
      case 0:
        EXPECT_LE(left, kNear);
        // Centred ink of width w would leave (400 - w) / 2 on both sides, which is under 200, so a
        // gap above 200 rules out centring. The limit of 100 does the same for the height of 200.
        EXPECT_GT(right, 200);
        break;
      case 1:
        EXPECT_NEAR(left, right, 3);
        break;
      default:
        EXPECT_LE(right, kNear);
        EXPECT_GT(left, 200);
        break;
    }
    switch (c.row) {
      case 0:
        EXPECT_LE(top, kLineGap);
        EXPECT_GT(bottom, 100);
        break;
      case 1:
        // Looser than the horizontal check because the font's line box is centred, not the
        // letters, and it has unequal space above and below them.
        EXPECT_NEAR(top, bottom, kLineGap);
        break;
      default:
        EXPECT_LE(bottom, kLineGap);
        EXPECT_GT(top, 100);
        break;
    }
  }
}

TEST_F(TextTest, RasterisesAgainOnlyWhenTheTextTheSizeOrTheRectChanges) {
  text->SetText("Hello");
  (void)fx.Render();
  ASSERT_EQ(text->RasterCount(), 1);
  // Three changes share one render; if any of them caused a new raster, the count would leave 1.
  text->SetColor(engine::Color{1.0f, 0.0f, 0.0f, 0.5f});
  node->SetLocalScale({1.2f, 1.2f, 1.0f});
  node->GetComponent<engine::RectTransform>()->SetAnchoredPosition({30.0f, 10.0f});
  (void)fx.Render();
  EXPECT_EQ(text->RasterCount(), 1) << "colour, alpha, position and node scale reuse the texture";

  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps run in order on the same text and their changes add up, so each must differ from the
  // state the earlier ones left. The screen step raises the canvas scale, so the same font size
  // needs more pixels.
  const Step steps[] = {
      {"text", [&] { text->SetText("Goodbye"); }},
      {"font size", [&] { text->SetFontSize(30.0f); }},
      {"rect size",
       [&] {
         node->GetComponent<engine::RectTransform>()->SetSizeDelta({300.0f, 200.0f});
       }},
      {"alignment", [&] { text->SetAlignment(TextAnchor::LowerRight); }},
      {"the screen (and so the pixel size)", [&] { fx.engine().Module<engine::Cameras>().SetScreenSize(2400, 1080); }},
  };
  int expected = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    (void)fx.Render();
    // EXPECT_EQ evaluates its arguments once, so ++expected moves the target on by exactly one for
    // each step.
    EXPECT_EQ(text->RasterCount(), ++expected);
    (void)fx.Render();
    EXPECT_EQ(text->RasterCount(), expected) << "and once only";
  }
}

TEST_F(TextTest, DrawsACharacterItsFontLacksWithTheFallbackFont) {
  engine::Fonts& fonts = fx.engine().Module<engine::Fonts>();
  const engine::FontFace* comfortaa = fonts.Face("fonts/Comfortaa-Bold", 40);
  const engine::FontFace* dejavu = fonts.Face("fonts/DejaVuSans", 40);
  ASSERT_NE(comfortaa, nullptr);
  ASSERT_NE(dejavu, nullptr);
  ASSERT_FALSE(comfortaa->HasGlyph(U'\u2605')) << "the star is what the test needs the game's font to lack";
  ASSERT_TRUE(dejavu->HasGlyph(U'\u2605'));

  // The star drawn through the fallback is the star DejaVu draws as a text's own font (placed on
  // Comfortaa's baseline, so compared where their ink lies).
  text->SetText("\u2605");
  // Compares the cropped ink rather than whole frames, because the two stars sit on different
  // baselines.
  const std::vector<std::uint8_t> withFallback = Ink(fx.Render());
  text->SetFont(engine::AssetRef{"fonts/DejaVuSans"});
  const engine::Image directFrame = fx.Render();
  // Makes sure a star was drawn, so that the comparison below is not between two empty results.
  EXPECT_GT(InkInside(directFrame, kRect, kBackground), 100);
  const std::vector<std::uint8_t> direct = Ink(directFrame);
  EXPECT_EQ(withFallback, direct);

  // Without the fallback, Comfortaa draws its own stand-in instead.
  text->SetFont(engine::AssetRef{"fonts/Comfortaa-Bold"});
  // Has to come after both star renders, as the first one needs the fallback in place.
  fonts.SetFallbacks({});
  EXPECT_NE(Ink(fx.Render()), direct);
}

// Uses TEST and not TEST_F, because the fixture's constructor would install the very backend this
// test needs to be absent.
TEST(Text, WithoutAFontBackendDrawsNothingAndSaysSoOnce) {
  UiFixture fx;
  engine::LogCapture log;
  auto* text = fx.Element("Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f})->AddComponent<Text>();
  text->SetText("Hello");
  // The box's x1 lies one past the last ink column, so any ink would make it at least 1; 0 means
  // there is none.
  EXPECT_EQ(InkBox(fx.Render(), kBackground).x1, 0);
  (void)fx.Render();
  int said = 0;
  for (const std::string& line : log.Lines()) said += line == "UI: no font backend; text is not drawn" ? 1 : 0;
  EXPECT_EQ(said, 1);
}

TEST(Text, AMissingFontIsLoggedOnceAndDrawsNothing) {
  UiFixture fx;
  ASSERT_TRUE(engine::InstallSdlFonts(fx.engine()).ok());
  engine::LogCapture log;
  auto* text = fx.Element("Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f})->AddComponent<Text>();
  text->SetText("Hello");
  text->SetFont(engine::AssetRef{"fonts/NoSuchFont"});
  EXPECT_EQ(InkBox(fx.Render(), kBackground).x1, 0);
  // A new size makes the text ask for its font again, and the count below shows that this adds no
  // second message.
  text->SetFontSize(20.0f);
  (void)fx.Render();
  int said = 0;
  // rfind with position 0 matches only at the start of the line, so whatever follows the font's
  // name in the message does not matter.
  for (const std::string& line : log.Lines()) said += line.rfind("UI: no font 'fonts/NoSuchFont'", 0) == 0 ? 1 : 0;
  EXPECT_EQ(said, 1);
}

}  // namespace
