/*
 * Renders UiImage components over small painted sprites and compares single screen pixels with
 * exact colours. A test paints or adds a sprite, sets up an image in a rect of known pixels,
 * renders, and samples just inside and just outside the borders it expects. Sprites are painted
 * with y counting down from the top, while AtScreen counts up from the bottom of the screen, so
 * the two must not be mixed when adding samples. The tests cover the simple, sliced and filled
 * image types.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::UiFillMethod;
using engine::UiImage;
using engine::UiImageType;
using uitest::AtScreen;
using uitest::kBackground;
using uitest::kBlue;
using uitest::kGreen;
using uitest::kRed;
using uitest::kWhite;
using uitest::Px;
using uitest::UiFixture;

// The ranges are half-open, so (0, 0, 10, 10) paints 100 pixels and neighbouring areas can share a
// border value. Nothing is clipped here: callers keep the area inside the image and the channels
// within 0 to 255. Later calls overwrite earlier ones.
void Paint(engine::Image& image, int x0, int y0, int x1, int y1, const Px& c) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<std::uint8_t>(c.r);
      p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b);
      p[3] = static_cast<std::uint8_t>(c.a);
    }
  }
}

TEST(UiImage, SimpleStretchesTheSpriteOverItsRectTheRightWayUp) {
  UiFixture fx;
  engine::Image quads(2, 2);
  Paint(quads, 0, 0, 1, 1, kRed);    // top-left
  Paint(quads, 1, 0, 2, 1, kGreen);  // top-right
  Paint(quads, 0, 1, 1, 2, kBlue);   // bottom-left
  Paint(quads, 1, 1, 2, 2, kWhite);  // bottom-right
  fx.sprites().AddImageSprite("Quads", quads);
  UiImage* image = fx.Panel("Image", kWhite, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f});
  image->SetSprite(engine::AssetRef{"Quads"});

  // With half-open ranges the outermost pixels are 540 and 739 across, 310 and 409 up. The samples
  // sit at or next to them, one to a corner, so a flipped or mirrored sprite would swap the
  // colours.
  engine::Image frame = fx.Render();  // x 540..740, y 310..410
  EXPECT_EQ(AtScreen(frame, 541, 409), kRed);
  EXPECT_EQ(AtScreen(frame, 739, 409), kGreen);
  EXPECT_EQ(AtScreen(frame, 541, 311), kBlue);
  EXPECT_EQ(AtScreen(frame, 739, 311), kWhite);
  EXPECT_EQ(AtScreen(frame, 539, 311), kBackground);

  // The colour multiplies the sprite; without a sprite the image is a plain rectangle of it.
  image->SetColor(engine::Color{0.5f, 1.0f, 1.0f, 1.0f});
  frame = fx.Render();
  // This corner was white, so the result is the tint itself: 0.5 x 255 = 127.5, rounded to 128.
  EXPECT_EQ(AtScreen(frame, 739, 311), (Px{128, 255, 255, 255}));
  image->SetSprite(engine::AssetRef{});
  frame = fx.Render();
  // Sampled where the sprite was red; the full green and blue show that the sprite no longer takes
  // part.
  EXPECT_EQ(AtScreen(frame, 541, 409), (Px{128, 255, 255, 255}));

  // A sprite that is not there draws nothing, and is reported once.
  engine::LogCapture log;
  image->SetSprite(engine::AssetRef{"Nowhere"});
  // Two renders follow with the sprite still missing, so a message repeated in each frame would be
  // counted twice.
  EXPECT_EQ(AtScreen(fx.Render(), 640, 360), kBackground);
  (void)fx.Render();
  int said = 0;
  for (const std::string& line : log.Lines()) said += line.find("'Nowhere'") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1);
}

TEST(UiImage, PreserveAspectFitsTheSpriteInsideItsRect) {
  UiFixture fx;
  // The sprite is twice as wide as it is tall. The rect allows a scale of 200 / 20 = 10 across and
  // 200 / 10 = 20 up, and the smaller one, 10, keeps it inside.
  fx.sprites().AddSolidSprite("Wide", 20, 10, uitest::ToColor(kRed));
  UiImage* image = fx.Panel("Image", kWhite, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
  image->SetSprite(engine::AssetRef{"Wide"});
  image->SetPreserveAspect(true);
  const engine::Image frame = fx.Render();  // 200 x 100, centred: y 310..410
  EXPECT_EQ(AtScreen(frame, 640, 311), kRed);
  EXPECT_EQ(AtScreen(frame, 640, 409), kRed);
  EXPECT_EQ(AtScreen(frame, 640, 309), kBackground);
  EXPECT_EQ(AtScreen(frame, 640, 411), kBackground);
  EXPECT_EQ(AtScreen(frame, 541, 360), kRed);
}

// A 30 x 30 sprite with 10-pixel borders: red corners, green edges, a blue middle. Sliced over a
// 200 x 100 rect, its corners stay 10 x 10 canvas units: 10 pixels on the reference screen, 15 on a
// 2400 x 1080 one.
TEST(UiImage, SlicedKeepsItsCornersAtTheirOwnSizeAndStretchesTheRest) {
  engine::Image nine(30, 30);
  // Green has to go first, as it covers the whole sprite; the middle and the corners are then
  // painted over it.
  Paint(nine, 0, 0, 30, 30, kGreen);
  Paint(nine, 10, 10, 20, 20, kBlue);
  for (int cx : {0, 20}) {
    for (int cy : {0, 20}) Paint(nine, cx, cy, cx + 10, cy + 10, kRed);
  }
  struct Case {
    glm::ivec2 screen;
    int corner;  // pixels
  };
  // The second screen is 1.875 times as wide as the first but 1.5 times as tall. The expected
  // corner of 15 pixels follows the smaller ratio.
  for (const Case& c : {Case{{1280, 720}, 10}, Case{{2400, 1080}, 15}}) {
    SCOPED_TRACE(c.screen.x);
    UiFixture fx(c.screen.x, c.screen.y);
    fx.sprites().AddImageSprite("Nine", nine);
    UiImage* image = fx.Panel("Image", kWhite, {0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 100.0f});
    // With the pivot at the bottom-left, the position (100, 100) is the rect's lower-left corner.
    // On the first screen it covers x 100..300 and y 100..200.
    image->Rect().SetPivot({0.0f, 0.0f});
    image->SetSprite(engine::AssetRef{"Nine"});
    image->SetType(UiImageType::Sliced);
    image->SetBorder({10.0f, 10.0f}, {10.0f, 10.0f});
    const engine::UiRect rect = image->Rect().ScreenRect();
    const int x0 = static_cast<int>(rect.min.x);
    const int y0 = static_cast<int>(rect.min.y);
    const int x1 = static_cast<int>(rect.max.x);
    const int y1 = static_cast<int>(rect.max.y);
    const int k = c.corner;

    engine::Image frame = fx.Render();
    // Checks the first and the last pixel of each k x k corner, so a corner drawn smaller than k
    // shows up; the green samples after the loop catch one drawn larger.
    for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1 - k, y0}, std::pair{x0, y1 - k}, std::pair{x1 - k, y1 - k}}) {
      SCOPED_TRACE(testing::Message() << "corner at " << x << "," << y);
      EXPECT_EQ(AtScreen(frame, x, y), kRed);
      EXPECT_EQ(AtScreen(frame, x + k - 1, y + k - 1), kRed);
    }
    EXPECT_EQ(AtScreen(frame, x0 + k, y0), kGreen) << "the bottom edge starts where the corner ends";
    EXPECT_EQ(AtScreen(frame, x0, y0 + k), kGreen) << "and so does the left edge";
    EXPECT_EQ(AtScreen(frame, x1 - k - 1, y1 - 1), kGreen);
    EXPECT_EQ(AtScreen(frame, (x0 + x1) / 2, (y0 + y1) / 2), kBlue);
    EXPECT_EQ(AtScreen(frame, x0 - 1, y0), kBackground);

    image->SetFillCenter(false);
    frame = fx.Render();
    // The middle goes while the edges stay, so the background shows through a frame.
    EXPECT_EQ(AtScreen(frame, (x0 + x1) / 2, (y0 + y1) / 2), kBackground);
    EXPECT_EQ(AtScreen(frame, x0 + k, y0), kGreen);
  }
}

TEST(UiImage, SlicedBordersShrinkEvenlyInARectTooSmallForThem) {
  UiFixture fx;
  engine::Image nine(30, 30);
  Paint(nine, 0, 0, 30, 30, kGreen);
  Paint(nine, 0, 0, 10, 30, kRed);  // the left border red, the right one green
  fx.sprites().AddImageSprite("Nine", nine);
  UiImage* image = fx.Panel("Image", kWhite, {0.0f, 0.0f}, {100.0f, 100.0f}, {12.0f, 40.0f});
  image->Rect().SetPivot({0.0f, 0.0f});
  image->SetSprite(engine::AssetRef{"Nine"});
  image->SetType(UiImageType::Sliced);
  // The first pair holds the left and bottom borders, the second the right and top ones. With zero
  // for bottom and top, the sprite is cut into columns alone.
  image->SetBorder({10.0f, 0.0f}, {10.0f, 0.0f});
  const engine::Image frame = fx.Render();
  // 12 units for 20 of borders: 6 and 6, nothing between.
  EXPECT_EQ(AtScreen(frame, 105, 120), kRed);
  // The borders shrink by 12 / 20 = 0.6, from 10 units to 6. At full size the left one would still
  // be red here, as it would reach to 110.
  EXPECT_EQ(AtScreen(frame, 106, 120), kGreen);
  EXPECT_EQ(AtScreen(frame, 111, 120), kGreen);
  EXPECT_EQ(AtScreen(frame, 112, 120), kBackground);
}

// A plain red 200 x 200 image in the middle of the screen (x 540..740, y 260..460); each case fills
// part of it and says which quarters show.
TEST(UiImage, FilledShowsAsMuchAsItsFillAmountSays) {
  struct Case {
    const char* name;
    UiFillMethod method;
    int origin;
    bool clockwise;
    float amount;
    bool topLeft, topRight, bottomLeft, bottomRight;
  };
  // The origin's meaning depends on the method: 0 is the left, the bottom or the top for
  // horizontal, vertical and radial fills, and 3 is the left for a radial one. Three quarters
  // clockwise from the top sweeps top right, bottom right and bottom left, so the top left stays
  // empty.
  const Case cases[] = {
      {"horizontal from the left", UiFillMethod::Horizontal, 0, true, 0.5f, true, false, true, false},
      {"horizontal from the right", UiFillMethod::Horizontal, 1, true, 0.5f, false, true, false, true},
      {"vertical from the bottom", UiFillMethod::Vertical, 0, true, 0.5f, false, false, true, true},
      {"vertical from the top", UiFillMethod::Vertical, 1, true, 0.5f, true, true, false, false},
      {"radial from the top, clockwise, half", UiFillMethod::Radial360, 0, true, 0.5f, false, true, false, true},
      {"radial from the top, clockwise, a quarter", UiFillMethod::Radial360, 0, true, 0.25f, false, true, false, false},
      {"radial from the top, anticlockwise, a quarter", UiFillMethod::Radial360, 0, false, 0.25f, true, false, false,
       false},
      {"radial from the left, clockwise, half", UiFillMethod::Radial360, 3, true, 0.5f, true, true, false, false},
      {"radial three quarters", UiFillMethod::Radial360, 0, true, 0.75f, false, true, true, true},
      {"nothing at zero", UiFillMethod::Radial360, 0, true, 0.0f, false, false, false, false},
      {"everything at one", UiFillMethod::Horizontal, 0, true, 1.0f, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture fx;
    UiImage* image = fx.Panel("Image", kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    image->SetType(UiImageType::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    const engine::Image frame = fx.Render();
    const auto shows = [&](int x, int y) { return AtScreen(frame, x, y) == kRed; };
    // The samples lie 50 pixels from the centre (640, 360) both ways, in the middle of each
    // quarter and well away from the edges of the fill.
    EXPECT_EQ(shows(590, 410), c.topLeft) << "top left";
    EXPECT_EQ(shows(690, 410), c.topRight) << "top right";
    EXPECT_EQ(shows(590, 310), c.bottomLeft) << "bottom left";
    EXPECT_EQ(shows(690, 310), c.bottomRight) << "bottom right";
  }
}

TEST(UiImage, FilledCutsTheSpriteRatherThanSqueezingIt) {
  UiFixture fx;
  engine::Image halves(20, 10);
  Paint(halves, 0, 0, 10, 10, kBlue);
  Paint(halves, 10, 0, 20, 10, kGreen);
  fx.sprites().AddImageSprite("Halves", halves);
  UiImage* image = fx.Panel("Image", kWhite, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
  image->SetSprite(engine::AssetRef{"Halves"});
  image->SetType(UiImageType::Filled);
  image->SetFillAmount(0.5f);
  engine::Image frame = fx.Render();
  EXPECT_EQ(AtScreen(frame, 541, 360), kBlue);
  // A sprite squeezed into the filled half would turn green at 590, so blue at 638 shows that it
  // was cut instead. The samples keep 2 pixels off the border at 640.
  EXPECT_EQ(AtScreen(frame, 638, 360), kBlue) << "the blue half ends where the fill does";
  EXPECT_EQ(AtScreen(frame, 642, 360), kBackground);

  // An eighth of a turn from the top: the wedge between twelve o'clock and the top-right corner.
  image->SetSprite(engine::AssetRef{});
  image->SetFillMethod(UiFillMethod::Radial360);
  // 0.125 x 360 = 45 degrees. Seen from the centre, (660, 450) is 20 right and 90 up, about 13
  // degrees from the top and inside the wedge. (730, 420) is 90 right and 60 up, about 56 degrees
  // and past it, while (620, 450) lies on the anticlockwise side.
  image->SetFillAmount(0.125f);
  frame = fx.Render();
  EXPECT_EQ(AtScreen(frame, 660, 450), kWhite);
  EXPECT_EQ(AtScreen(frame, 730, 420), kBackground);
  EXPECT_EQ(AtScreen(frame, 620, 450), kBackground);
}

}  // namespace
