/*
 * Turns UTF-8 text into placed runs of glyphs and the runs into one image. Build decodes the text,
 * splits it into paragraphs, picks a face for each character, breaks the paragraphs into lines and
 * aligns the lines in the box. Rasterize later draws those runs, cut to the box and cropped to the
 * part they cover. Positions are whole pixels from the box's top left corner with y going down.
 * The runs keep plain pointers to the faces, so the faces have to outlive the layout if it is to
 * be rasterised.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// These are the places where a line may break. A no-break space is not among them, so it holds its
// words together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// One paragraph's characters with the face that draws each.
struct Glyphs {
  // Both arrays have the same length: entry i of face belongs to character i of text.
  std::u32string text;
  std::vector<std::uint8_t> face;
};

// Keeps a reference to the paragraph and a view of the faces, so both must outlive it.
class Measurer {
 public:
  Measurer(std::span<const FontFace* const> faces, const Glyphs& glyphs) : faces_(faces), glyphs_(glyphs) {}

  // The advance of characters [begin, end), run by run of one face.
  int Width(std::size_t begin, std::size_t end) const {
    int width = 0;
    // Whole runs are measured, just as Build does when it places them, so the width tested for
    // breaking matches the width drawn.
    ForEachRun(begin, end,
               [&](std::size_t, const std::string& utf8, std::uint8_t face) { width += faces_[face]->Measure(utf8); });
    return width;
  }

  // Calls fn with the start, the UTF-8 text and the face of each stretch. Three characters with
  // faces 0, 0, 1 give two calls; an empty range gives none.
  template <class Fn>
  void ForEachRun(std::size_t begin, std::size_t end, Fn&& fn) const {
    std::string utf8;
    std::size_t runStart = begin;
    for (std::size_t i = begin; i < end; ++i) {
      if (i > runStart && glyphs_.face[i] != glyphs_.face[runStart]) {
        fn(runStart, utf8, glyphs_.face[runStart]);
        utf8.clear();
        runStart = i;
      }
      // A tab is measured and drawn as a single space.
      AppendUtf8(utf8, glyphs_.text[i] == U'\t' ? U' ' : glyphs_.text[i]);
    }
    if (end > runStart) fn(runStart, utf8, glyphs_.face[runStart]);
  }

 private:
  std::span<const FontFace* const> faces_;
  const Glyphs& glyphs_;
};

struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Greedy breaking of one paragraph: before a word that would cross maxWidth (the spaces at the
// break go), and inside a word that is wider than the box on its own.
std::vector<Line> BreakParagraph(const Glyphs& glyphs, const Measurer& measure, bool wrap, int maxWidth) {
  std::vector<Line> lines;
  const std::size_t n = glyphs.text.size();
  // Unwrapped, the paragraph stays whole with its trailing spaces, and these count when the line
  // is aligned.
  if (!wrap) {
    lines.push_back(Line{0, n});
    return lines;
  }
  Line line{0, 0};
  // Tells a line that already has a word from one holding nothing but leading spaces, which must
  // not be pushed out as a line of its own.
  bool hasWord = false;
  std::size_t i = 0;
  while (true) {
    std::size_t spaceEnd = i;
    while (spaceEnd < n && IsSpace(glyphs.text[spaceEnd])) ++spaceEnd;
    std::size_t wordEnd = spaceEnd;
    while (wordEnd < n && !IsSpace(glyphs.text[wordEnd])) ++wordEnd;
    if (wordEnd == spaceEnd) break;  // only trailing spaces are left
    if (hasWord) {
      // Measured from the line's start, so the spaces between the words count. At one unit a
      // character and a width of 10, "one two three" breaks after "one two" (7), since all of it
      // needs 13.
      if (measure.Width(line.begin, wordEnd) <= maxWidth) {
        line.end = wordEnd;
        i = wordEnd;
        continue;
      }
      lines.push_back(line);
      line = Line{spaceEnd, spaceEnd};
    }
    // The word starts a line (after the paragraph's leading spaces, if it is the first).
    std::size_t start = line.begin;
    // In a box 4 units wide, "abcdefghij" at one unit a character gives "abcd" and "efgh". The
    // rest, "ij", becomes the open line, which a following word may still join.
    while (wordEnd - start > 1 && measure.Width(start, wordEnd) > maxWidth) {
      std::size_t next = start + 1;  // at least one character a line, however narrow the box
      while (next < wordEnd && measure.Width(start, next + 1) <= maxWidth) ++next;
      lines.push_back(Line{start, next});
      start = next;
    }
    line = Line{start, wordEnd};
    hasWord = true;
    i = wordEnd;
  }
  // Also reached with no word at all: an empty paragraph gives an empty line, which keeps its
  // height in the block.
  lines.push_back(line);
  return lines;
}

}  // namespace

// Bad input does not stop decoding. A lead byte whose sequence is broken yields one replacement
// character and a step of one byte, so reading picks up again at the next byte: C3 41 becomes the
// replacement and then 'A'.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. Longer spellings of smaller ones, such
    // as C0 80 for zero, are refused by it.
    char32_t min = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1;
      cp = b0 & 0x1F;
      min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2;
      cp = b0 & 0x0F;
      min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3;
      cp = b0 & 0x07;
      min = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // i + extra is the sequence's last byte; a text that ends before it must not be read past its
    // end.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each following byte adds six bits: C3 A9 starts with 3 and ends as (3 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not characters in UTF-8, even when their bytes are
    // well formed.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Replaced before encoding, so what is appended is valid UTF-8 for any value of c.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

TextLayout TextLayout::Build(std::string_view utf8, std::span<const FontFace* const> faces, const Settings& settings) {
  TextLayout layout;
  layout.settings_ = settings;
  // The line height and the first baseline come from the first face, so without it there is
  // nothing to lay out and the result has no runs.
  if (faces.empty() || faces[0] == nullptr) return layout;
  const FontFace& primary = *faces[0];

  // Paragraphs at '\n'; '\r' is dropped.
  std::vector<Glyphs> paragraphs(1);
  // One paragraph exists from the start, so an empty text still gives one line, and "a\n\nb" gives
  // three with a blank one between.
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      paragraphs.emplace_back();
      continue;
    }
    // Face 0 also stands in for characters that no face has, and for spaces, which therefore end a
    // run of another face.
    std::uint8_t face = 0;
    if (!IsSpace(c)) {
      // The order of the faces is their priority. The limit keeps the index within the eight bits
      // it is stored in.
      for (std::size_t f = 0; f < faces.size() && f < 255; ++f) {
        if (faces[f] != nullptr && faces[f]->HasGlyph(c)) {
          face = static_cast<std::uint8_t>(f);
          break;
        }
      }
    }
    paragraphs.back().text.push_back(c);
    paragraphs.back().face.push_back(face);
  }

  struct PlacedLine {
    std::vector<Run> runs;
    int width = 0;
  };
  // Lines are collected before they are placed, since middle and bottom alignment need the height
  // of the whole block.
  std::vector<PlacedLine> placed;
  for (const Glyphs& paragraph : paragraphs) {
    const Measurer measure(faces, paragraph);
    for (const Line& line : BreakParagraph(paragraph, measure, settings.wrap, settings.box.x)) {
      PlacedLine pl;
      measure.ForEachRun(line.begin, line.end, [&](std::size_t, const std::string& text, std::uint8_t face) {
        Run run;
        run.face = faces[face];
        run.utf8 = text;
        // Counted from the line's start for now; the line's left edge is added once its full width
        // is known.
        run.x = pl.width;
        run.width = run.face->Measure(text);
        pl.width += run.width;
        pl.runs.push_back(std::move(run));
      });
      placed.push_back(std::move(pl));
    }
  }

  const int lines = static_cast<int>(placed.size());
  // At least one pixel, so a zero or negative spacing cannot put lines on one another or reverse
  // their order.
  const int advance =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(primary.LineSkip()) * settings.lineSpacing)));
  // Three lines with an advance of 48, ascent 30 and descent 10 make 2 * 48 + 40 = 136. In a box
  // 200 high the top is then 32 when centred and 64 at the bottom.
  const int blockHeight = (lines - 1) * advance + primary.Ascent() + primary.Descent();
  // Relies on TextAnchor's values going row by row, three to a row: 4 is column 1, row 1, the
  // middle. Reordering the enum would change the alignment.
  const int column = static_cast<int>(settings.alignment) % 3;
  const int row = static_cast<int>(settings.alignment) / 3;
  const int top = row == 0 ? 0 : (row == 1 ? (settings.box.y - blockHeight) / 2 : settings.box.y - blockHeight);
  for (int l = 0; l < lines; ++l) {
    PlacedLine& pl = placed[static_cast<std::size_t>(l)];
    const int left = column == 0 ? 0 : (column == 1 ? (settings.box.x - pl.width) / 2 : settings.box.x - pl.width);
    const int baseline = top + l * advance + primary.Ascent();
    for (Run& run : pl.runs) {
      run.x += left;
      // Each face is raised by its own ascent, so mixed faces share a baseline: at baseline 62,
      // ascents of 30 and 26 give tops of 32 and 36.
      run.top = baseline - run.face->Ascent();
      run.line = l;
      layout.runs_.push_back(std::move(run));
    }
  }
  layout.lineCount_ = lines;
  return layout;
}

Image TextLayout::Rasterize(glm::ivec2& offset) const {
  offset = {0, 0};
  const glm::ivec2 box = settings_.box;
  // The bounds start inside out, so the first run sets them; if none is visible in the box they
  // stay that way and an empty image is returned.
  glm::ivec2 low = box;
  glm::ivec2 high{0, 0};
  for (const Run& run : runs_) {
    if (run.width <= 0) continue;
    const int height = run.face->Ascent() + run.face->Descent();
    // Runs may begin left of or above the box when the text is larger than it, so the bounds are
    // held to the box.
    low = glm::min(low, glm::ivec2(std::max(run.x, 0), std::max(run.top, 0)));
    high = glm::max(high, glm::ivec2(std::min(run.x + run.width, box.x), std::min(run.top + height, box.y)));
  }
  if (high.x <= low.x || high.y <= low.y) return Image();
  Image image(high.x - low.x, high.y - low.y);
  // The shape lives in alpha alone. White under the clear texels too keeps filtering from
  // darkening the glyphs' edges.
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
  for (const Run& run : runs_) {
    if (run.width <= 0) continue;
    const Image glyphs = run.face->Render(run.utf8);
    for (int y = 0; y < glyphs.height; ++y) {
      const int ty = run.top + y - low.y;
      // A rendered image need not match the measured size, so each row and column is checked
      // before it is written.
      if (ty < 0 || ty >= image.height || run.top + y >= box.y) continue;
      for (int x = 0; x < glyphs.width; ++x) {
        const int tx = run.x + x - low.x;
        if (tx < 0 || tx >= image.width || run.x + x >= box.x) continue;
        std::uint8_t& a = image.Pixel(tx, ty)[3];
        // The stronger coverage wins, so the clear margin of one run does not wipe out a neighbour
        // it overlaps.
        a = std::max(a, glyphs.Pixel(x, y)[3]);
      }
    }
  }
  // The cropped image's place in the box, which the caller needs to put it back where the layout
  // had it.
  offset = low;
  return image;
}

}  // namespace engine
