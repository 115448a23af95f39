/*
 * Checks line breaking, alignment, font fallback, rasterizing and UTF-8 conversion without loading
 * a real font. The faces here give characters fixed widths and heights, so the expected breaks,
 * positions and image sizes can be worked out by hand. Text, faces and a settings box go into
 * TextLayout::Build; the tests then read the runs it returns, or call Rasterize to turn them into
 * an image and an offset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace {

using engine::FontFace;
using engine::TextAnchor;
using engine::TextLayout;

// A face whose characters are blocks `advance` pixels wide (spaces 5), 8 above the baseline and 2
// below, lines 12 apart; it has only the characters it is given.
class BlockFace final : public FontFace {
 public:
  BlockFace(std::u32string has, int advance = 10) : has_(std::move(has)), advance_(advance) {}
  bool HasGlyph(char32_t c) const override { return has_.find(c) != std::u32string::npos; }
  int Ascent() const override { return 8; }
  int Descent() const override { return 2; }
  int LineSkip() const override { return 12; }
  // Does not look at has_: a character the face lacks still counts as a full block, which is why a
  // run such as "cé" can be measured with kLatin.
  int Measure(std::string_view utf8) const override {
    int width = 0;
    for (char32_t c : engine::DecodeUtf8(utf8)) width += c == U' ' ? 5 : advance_;
    return width;
  }
  engine::Image Render(std::string_view utf8) const override {
    engine::Image image(Measure(utf8), Ascent() + Descent());
    int x = 0;
    // Moves x by the same widths that Measure adds up, so the last block ends at the image's right
    // edge. A space skips the pixel loop but still moves x, leaving 5 untouched columns.
    for (char32_t c : engine::DecodeUtf8(utf8)) {
      const int w = c == U' ' ? 5 : advance_;
      for (int dx = 0; dx < w && c != U' '; ++dx) {
        for (int y = 0; y < image.height; ++y) image.Pixel(x + dx, y)[3] = 255;
      }
      x += w;
    }
    return image;
  }

 private:
  std::u32string has_;
  int advance_;
};

// Space, star and accented letters are left out on purpose of no test: a text using them shows
// what happens to characters the face lacks. The object lives at namespace scope because runs
// point at their face, and layouts are read after the Build helper below has returned.
const BlockFace kLatin(U"abcdefghijklmnopqrstuvwxyz0123456789?!");

// The text of each line, runs joined.
std::vector<std::string> Lines(const TextLayout& layout) {
  // Sized from LineCount rather than from the runs, so a line without text still gives an entry:
  // "ab\n\ncd" must come out as three strings, the middle one empty.
  std::vector<std::string> lines(static_cast<std::size_t>(layout.LineCount()));
  for (const TextLayout::Run& run : layout.Runs()) lines[static_cast<std::size_t>(run.line)] += run.utf8;
  return lines;
}

TextLayout Build(std::string_view text, int width, bool wrap = true, TextAnchor anchor = TextAnchor::UpperLeft) {
  const FontFace* faces[] = {&kLatin};
  TextLayout::Settings settings;
  // The height is 100 whatever the width; the vertical positions in the alignment test are worked
  // out from it.
  settings.box = {width, 100};
  settings.wrap = wrap;
  settings.alignment = anchor;
  return TextLayout::Build(text, faces, settings);
}

TEST(TextLayout, BreaksLinesBeforeWordsThatWouldCrossTheRightEdge) {
  struct Case {
    const char* name;
    const char* text;
    int width;
    bool wrap;
    std::vector<std::string> lines;
  };
  // Widths follow from 10 a letter and 5 a space. In the four-space case, 30 + 20 + 30 = 80 passes
  // 40, so "bbb" moves down and the spaces before it vanish; "  aaa" is 10 + 30 = 40 and just
  // fits. "abcdefg" in 30 pixels holds three letters a line, leaving "g" alone.
  const Case cases[] = {
      // "aaa bbb" is 30 + 5 + 30 = 65 pixels.
      {"two words that fit exactly", "aaa bbb", 65, true, {"aaa bbb"}},
      {"one pixel short breaks before the second", "aaa bbb", 64, true, {"aaa", "bbb"}},
      {"the spaces at a break go", "aaa    bbb ccc", 40, true, {"aaa", "bbb", "ccc"}},
      {"trailing spaces go", "aaa   ", 30, true, {"aaa"}},
      {"leading spaces stay on the first line", "  aaa", 40, true, {"  aaa"}},
      {"a word wider than the box breaks between characters", "abcdefg", 30, true, {"abc", "def", "g"}},
      {"a box narrower than one character keeps one a line", "abc", 4, true, {"a", "b", "c"}},
      {"newlines always break, empty lines included", "ab\n\ncd", 200, true, {"ab", "", "cd"}},
      {"without wrapping only newlines break", "aaa bbb ccc\nddd", 20, false, {"aaa bbb ccc", "ddd"}},
      {"carriage returns are dropped", "ab\r\ncd", 200, true, {"ab", "cd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(Build(c.text, c.width, c.wrap)), c.lines);
  }
}

TEST(TextLayout, AlignsEachLineInTheBox) {
  // Two lines, 30 and 20 pixels wide, in a 100 x 100 box; the block is 12 + 10 = 22 pixels tall.
  struct Case {
    TextAnchor anchor;
    int firstX;
    int secondX;
    int firstTop;
  };
  // Horizontally, centring gives (100 - 30) / 2 = 35 and (100 - 20) / 2 = 40, and right alignment
  // 70 and 80. Vertically, the middle is (100 - 22) / 2 = 39 and the bottom 100 - 22 = 78. The
  // last line counts with its 10 pixels of height, not the full skip of 12.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0, 0},   {TextAnchor::UpperCenter, 35, 40, 0},   {TextAnchor::UpperRight, 70, 80, 0},
      {TextAnchor::MiddleLeft, 0, 0, 39}, {TextAnchor::MiddleCenter, 35, 40, 39}, {TextAnchor::MiddleRight, 70, 80, 39},
      {TextAnchor::LowerLeft, 0, 0, 78},  {TextAnchor::LowerCenter, 35, 40, 78},  {TextAnchor::LowerRight, 70, 80, 78},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    const TextLayout layout = Build("abc\nde", 100, true, c.anchor);
    ASSERT_EQ(layout.Runs().size(), 2u);
    EXPECT_EQ(layout.Runs()[0].x, c.firstX);
    EXPECT_EQ(layout.Runs()[1].x, c.secondX);
    EXPECT_EQ(layout.Runs()[0].top, c.firstTop);
    EXPECT_EQ(layout.Runs()[1].top, c.firstTop + 12);
  }
}

TEST(TextLayout, LineSpacingMultipliesTheFirstFacesLineSkip) {
  const FontFace* faces[] = {&kLatin};
  TextLayout::Settings settings;
  settings.box = {100, 100};
  // The face's skip of 12 times 1.5 gives 18. The checks compare neighbouring tops, so they hold
  // wherever the block itself starts.
  settings.lineSpacing = 1.5f;
  const TextLayout layout = TextLayout::Build("a\nb\nc", faces, settings);
  ASSERT_EQ(layout.Runs().size(), 3u);
  EXPECT_EQ(layout.Runs()[1].top - layout.Runs()[0].top, 18);
  EXPECT_EQ(layout.Runs()[2].top - layout.Runs()[1].top, 18);
}

TEST(TextLayout, DrawsEachCharacterWithTheFirstFaceThatHasIt) {
  // The fallback is wider and taller, so where its run goes shows that it drew the star.
  class TallFace final : public FontFace {
   public:
    // Claims 'a' as well as the star, so that the test can tell "first face that has it" from "any
    // face that has it".
    bool HasGlyph(char32_t c) const override { return c == U'\u2605' || c == U'a'; }
    int Ascent() const override { return 12; }
    int Descent() const override { return 3; }
    int LineSkip() const override { return 16; }
    int Measure(std::string_view utf8) const override { return 14 * static_cast<int>(engine::DecodeUtf8(utf8).size()); }
    engine::Image Render(std::string_view utf8) const override { return engine::Image(Measure(utf8), 15); }
  } symbols;
  const FontFace* faces[] = {&kLatin, &symbols};
  TextLayout::Settings settings;
  settings.box = {200, 50};
  const TextLayout layout = TextLayout::Build("ab\u2605\u2605c\u00e9", faces, settings);
  ASSERT_EQ(layout.Runs().size(), 3u);
  EXPECT_EQ(layout.Runs()[0].face, &kLatin) << "the text's own face first, even where a fallback has it too";
  EXPECT_EQ(layout.Runs()[0].utf8, "ab");
  EXPECT_EQ(layout.Runs()[1].face, &symbols);
  EXPECT_EQ(layout.Runs()[1].utf8, "\u2605\u2605");
  // "ab" takes 2 x 10 = 20 pixels, and two stars of 14 take 28 more, which puts the third run at
  // 48.
  EXPECT_EQ(layout.Runs()[1].x, 20);
  EXPECT_EQ(layout.Runs()[1].top, 8 - 12) << "baselines line up: the taller face starts higher";
  EXPECT_EQ(layout.Runs()[2].face, &kLatin) << "a character nobody has goes to the text's own face";
  EXPECT_EQ(layout.Runs()[2].utf8, "c\u00e9");
  EXPECT_EQ(layout.Runs()[2].x, 48);
}

TEST(TextLayout, RasterizeCoversOnlyTheRunsAndCutsThemAtTheBox) {
  const FontFace* faces[] = {&kLatin};
  TextLayout::Settings settings;
  settings.box = {25, 15};
  settings.wrap = false;
  settings.alignment = TextAnchor::LowerRight;
  // 40 pixels of text in a 25-pixel box, right-aligned: it starts 15 pixels left of the box.
  const TextLayout layout = TextLayout::Build("abcd", faces, settings);
  // Starts at -1, a value the test does not expect, so that the zero checked below must have been
  // written by Rasterize.
  glm::ivec2 offset{-1, -1};
  const engine::Image image = layout.Rasterize(offset);
  // The text spans x -15 to 25 and is cut at 0, leaving 25 columns. One line is 10 pixels tall in
  // a box of 15, so at the bottom it starts at 5.
  EXPECT_EQ(offset, glm::ivec2(0, 5));
  ASSERT_EQ(image.width, 25);
  ASSERT_EQ(image.height, 10);
  // The blocks touch and there is no space in the text, so the cut image has no transparent pixel.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) ASSERT_EQ(image.Pixel(x, y)[3], 255) << x << "," << y;
  }
  EXPECT_TRUE(TextLayout::Build("", faces, settings).Rasterize(offset).Empty());
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenSequences) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  };
  // A broken sequence gives one U+FFFD for each of its bytes, so the sequence cut after two bytes
  // gives two. The stray-byte literal is written in two pieces because \x takes as many hex digits
  // as follow, and the 'b' would be read as one.
  const Case cases[] = {
      {"ascii", "ab", U"ab"},
      {"two, three and four bytes", "\xc3\xa9\xe2\x98\x85\xf0\x9f\x90\xb1", U"\u00e9\u2605\U0001F431"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"a sequence cut short at the end", "a\xe2\x98", U"a\uFFFD\uFFFD"},
      {"an overlong encoding", "\xc0\xaf", U"\uFFFD\uFFFD"},
      {"a surrogate", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.expected);
  }
  std::string encoded;
  // One character of each encoded length, from one byte to four. AppendUtf8 adds to the end of the
  // string, so the results build up in order.
  for (char32_t cp : std::u32string(U"a\u00e9\u2605\U0001F431")) engine::AppendUtf8(encoded, cp);
  EXPECT_EQ(encoded, "a\xc3\xa9\xe2\x98\x85\xf0\x9f\x90\xb1");
}

}  // namespace
