/*
 * Writes small SVG files into a temporary folder, loads them with LoadSvgSprite and checks the
 * pivot, pixel size and error text, then rasterises one drawing and samples its colours. Svg
 * builds most of the sources from root attributes and a body, so a case shows just what matters to
 * it. Loading comes first and its result is what RasteriseSvg draws from. RootAttribute is tested
 * on bare strings, without files.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"
#include "tools/atlas/SvgSprite.h"

namespace {

using atlas::LoadSvgSprite;
using atlas::RasteriseSvg;

// The attributes are pasted in unescaped, so callers supply complete name="value" pairs with their
// own quotes.
std::string Svg(const std::string& rootAttributes, const std::string& body) {
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";
  s += rootAttributes;
  s += ">";
  s += body;
  s += "</svg>\n";
  return s;
}

// The expected pivot is a fraction of the drawing, x from the left and y up from the bottom, so y
// runs against the SVG axis.
struct PivotCase {
  const char* name;
  std::string svg;
  double x;
  double y;
};

TEST(SvgSprite, ReadsThePivotFromTheRootAttributeThePivotCircleOrTheDefault) {
  const std::string square = "<rect width=\"200\" height=\"100\" fill=\"#f00\"/>";
  // The group moves its circle to (100, 50) of 200 x 100, which gives 0.5, 0.5. The viewBox
  // starting at (-100, -100) must be subtracted first: x is (0 + 100) / 200 = 0.5, and y is 1 -
  // (-50 + 100) / 100 = 0.5. Where both marks are present, data-pivot decides.
  const PivotCase cases[] = {
      {"default is bottom centre", Svg("viewBox=\"0 0 200 100\"", square), 0.5, 0.0},
      {"root attribute", Svg("viewBox=\"0 0 200 100\" data-pivot=\"0.25 0.75\"", square), 0.25, 0.75},
      {"root attribute with a comma", Svg("viewBox=\"0 0 200 100\" data-pivot='0.1, 0.2'", square), 0.1, 0.2},
      // The circle at (50, 25) of a 200 x 100 drawing: x 0.25, and 0.75 up from the bottom.
      {"pivot circle", Svg("viewBox=\"0 0 200 100\"", square + "<circle id=\"pivot\" cx=\"50\" cy=\"25\" r=\"3\"/>"), 0.25, 0.75},
      {"pivot circle inside a moved group",
       Svg("viewBox=\"0 0 200 100\"", square + "<g transform=\"translate(100 50)\"><circle id=\"pivot\" cx=\"0\" cy=\"0\" r=\"2\"/></g>"),
       0.5, 0.5},
      {"pivot circle with a thick stroke keeps its centre",
       Svg("viewBox=\"0 0 200 100\"", square + "<circle id=\"pivot\" cx=\"150\" cy=\"100\" r=\"4\" stroke=\"#000\" stroke-width=\"30\"/>"),
       0.75, 0.0},
      {"viewBox not at the origin",
       Svg("viewBox=\"-100 -100 200 100\"", "<circle id=\"pivot\" cx=\"0\" cy=\"-50\" r=\"2\"/>"), 0.5, 0.5},
      {"root attribute wins over the circle",
       Svg("viewBox=\"0 0 200 100\" data-pivot=\"1 1\"", square + "<circle id=\"pivot\" cx=\"50\" cy=\"25\" r=\"3\"/>"), 1.0, 1.0},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases overwrite one file, so the sprite name, which is the file name without its
    // extension, stays "Thing" throughout.
    dir.Write("Thing.svg", c.svg);
    auto sprite = LoadSvgSprite(dir.Path() / "Thing.svg");
    ASSERT_TRUE(sprite) << sprite.error();
    EXPECT_NEAR(sprite->pivot.x, c.x, 1e-6);
    EXPECT_NEAR(sprite->pivot.y, c.y, 1e-6);
    EXPECT_EQ(sprite->name, "Thing");
  }
}

TEST(SvgSprite, SizesFollowTheUnitsPerWorldAndThePixelDensity) {
  testsupport::TempDir dir;
  dir.Write("a/Plate.svg", Svg("viewBox=\"0 0 150 50\"", "<rect width=\"150\" height=\"50\"/>"));
  dir.Write("b/Button.svg", Svg("viewBox=\"0 0 96 48\" data-units-per-world=\"72\"", "<rect width=\"96\" height=\"48\"/>"));
  // There is no viewBox here, so the size has to come from width and height. With no
  // data-units-per-world either, 100 user units make a world unit: 30 / 100 * 72 = 21.6 px.
  dir.Write("c/Sized.svg", Svg("width=\"30\" height=\"20\"", "<rect width=\"30\" height=\"20\"/>"));
  auto plate = LoadSvgSprite(dir.Path() / "a/Plate.svg");
  auto button = LoadSvgSprite(dir.Path() / "b/Button.svg");
  auto sized = LoadSvgSprite(dir.Path() / "c/Sized.svg");
  ASSERT_TRUE(plate && button && sized);
  // 150 user units = 1.5 world units = 108 px at 72 px per unit, 216 at 2x.
  EXPECT_EQ(plate->PixelWidth(72), 108);
  EXPECT_EQ(plate->PixelHeight(72), 36);
  // The argument is the number of pixels per world unit, so doubling it from 72 to 144 doubles the
  // 108 px width.
  EXPECT_EQ(plate->PixelWidth(144), 216);
  // Interface art is drawn in reference-screen pixels: 72 user units to a world unit.
  EXPECT_EQ(button->PixelWidth(72), 96);
  EXPECT_EQ(button->PixelHeight(144), 96);
  EXPECT_EQ(sized->PixelWidth(72), 22);  // 21.6 rounds to 22
  EXPECT_EQ(sized->PixelHeight(72), 14);  // 14.4 rounds to 14
}

struct BadCase {
  const char* name;
  std::string text;
  const char* expect;  // part of the message, after the file name
};

TEST(SvgSprite, BadSourcesAreErrorsThatNameTheFile) {
  // The cases fall into four groups: text that does not parse, drawings without a usable size, a
  // data-pivot that is not exactly two numbers, and units that are not above zero. A percentage
  // counts as no size, because there is nothing to take it of.
  const BadCase cases[] = {
      {"not XML", "this is not an svg", "not a readable SVG"},
      {"unclosed element", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect", "not a readable SVG"},
      {"empty file", "", "not a readable SVG"},
      {"zero-width viewBox", Svg("viewBox=\"0 0 0 10\"", ""), "zero size"},
      {"zero size attributes", Svg("width=\"0\" height=\"0\"", ""), "zero size"},
      {"no size at all", Svg("", "<rect width=\"5\" height=\"5\"/>"), "has no size"},
      {"size in percent only", Svg("width=\"100%\" height=\"100%\"", ""), "has no size"},
      {"pivot of one number", Svg("viewBox=\"0 0 10 10\" data-pivot=\"0.5\"", ""), "data-pivot must be two numbers"},
      {"pivot of words", Svg("viewBox=\"0 0 10 10\" data-pivot=\"middle bottom\"", ""), "data-pivot must be two numbers"},
      {"pivot of three numbers", Svg("viewBox=\"0 0 10 10\" data-pivot=\"0 0 1\"", ""), "data-pivot must be two numbers"},
      {"negative units", Svg("viewBox=\"0 0 10 10\" data-units-per-world=\"-5\"", ""), "data-units-per-world must be a positive number"},
      {"zero units", Svg("viewBox=\"0 0 10 10\" data-units-per-world=\"0\"", ""), "data-units-per-world must be a positive number"},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("Broken.svg", c.text);
    auto sprite = LoadSvgSprite(dir.Path() / "Broken.svg");
    // A load that succeeds ends the test here, before error() is read from a result that holds a
    // sprite.
    ASSERT_FALSE(sprite);
    const std::string& message = sprite.error();
    // Finding the text at position 0 makes this a prefix check. generic_string writes the path
    // with forward slashes on Windows too, so the message has the same form on each platform.
    EXPECT_EQ(message.rfind("ATLAS: " + (dir.Path() / "Broken.svg").generic_string() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.expect), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
  }
  // This file was never written, so it tests a failed read rather than a failed parse.
  auto missing = LoadSvgSprite(dir.Path() / "Nowhere.svg");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("Nowhere.svg: cannot be read"), std::string::npos);
}

TEST(SvgSprite, RasterisesStraightAlphaWithoutThePivotMarkOrGuides) {
  testsupport::TempDir dir;
  // Left half opaque red, right half half-transparent blue; the pivot circle and a guide sit on
  // the red half and must not show.
  dir.Write("Two.svg", Svg("viewBox=\"0 0 100 50\"",
                           "<rect width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
                           "<rect x=\"50\" width=\"50\" height=\"50\" fill=\"#0000ff\" fill-opacity=\"0.5\"/>"
                           "<circle id=\"pivot\" cx=\"25\" cy=\"25\" r=\"10\" fill=\"#00ff00\"/>"
                           "<rect class=\"guide\" x=\"5\" y=\"5\" width=\"10\" height=\"10\" fill=\"#ffffff\"/>"));
  auto sprite = LoadSvgSprite(dir.Path() / "Two.svg");
  ASSERT_TRUE(sprite) << sprite.error();
  // The 100 x 50 drawing becomes 72 x 36 px, a scale of 0.72. The pivot centre (25, 25) lands on
  // pixel (18, 18), the guide covers about 3.6 to 10.8, and the colours meet at x = 36.
  auto image = RasteriseSvg(*sprite, 72.0);
  ASSERT_TRUE(image) << image.error();
  ASSERT_EQ(image->width, 72);
  ASSERT_EQ(image->height, 36);
  // A tolerance of 1 per channel absorbs rounding, such as half alpha coming out as 127 or 128.
  // Premultiplied colour would still fail, with blue near 128 instead of 255.
  const auto expect = [&](int x, int y, int r, int g, int b, int a) {
    const std::uint8_t* p = image->At(x, y);
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_NEAR(p[0], r, 1);
    EXPECT_NEAR(p[1], g, 1);
    EXPECT_NEAR(p[2], b, 1);
    EXPECT_NEAR(p[3], a, 1);
  };
  expect(18, 18, 255, 0, 0, 255);   // where the pivot circle is: still red
  expect(7, 7, 255, 0, 0, 255);     // where the guide is: still red
  expect(54, 18, 0, 0, 255, 128);   // un-premultiplied: full blue at half alpha
  expect(71, 35, 0, 0, 255, 128);
}

struct AttributeCase {
  const char* text;
  const char* attribute;
  const char* value;
};

TEST(SvgSprite, RootAttributeReadsOnlyTheRootElement) {
  // The second text has an svg tag inside a comment, whose "9 9" must not be returned. In the
  // seventh, data-pivot-x comes first to show that the attribute name has to match as a whole.
  // Several texts are never closed, so the reader must work from the opening tag without a
  // well-formed document.
  const AttributeCase cases[] = {
      {"<svg data-pivot=\"0.5 0\"/>", "data-pivot", "0.5 0"},
      {"<?xml version=\"1.0\"?>\n<!-- <svg data-pivot=\"9 9\"> -->\n<svg\n  data-pivot = '0 1' >", "data-pivot", "0 1"},
      {"<!DOCTYPE svg><svg viewBox=\"0 0 1 1\" data-units-per-world=\"72\">", "data-units-per-world", "72"},
      {"<svg viewBox=\"0 0 1 1\"><g data-pivot=\"1 1\"/></svg>", "data-pivot", ""},
      {"<svg:svg data-pivot=\"0.2 0.3\">", "data-pivot", "0.2 0.3"},
      {"<html data-pivot=\"1 1\">", "data-pivot", ""},
      {"<svg data-pivot-x=\"1\" data-pivot=\"0 0\">", "data-pivot", "0 0"},
      {"<svg data-pivot=\"unclosed>", "data-pivot", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(atlas::RootAttribute(c.text, c.attribute), c.value);
  }
}

}  // namespace
