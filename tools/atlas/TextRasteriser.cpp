/*
 * Turns one line of UTF-8 text into a grey coverage mask, using stb_truetype and a chain of
 * fallback fonts. Fonts must be added first: with none, measuring gives 0 and rendering gives an
 * empty mask. Measuring and drawing both decode the text to code points, take the first font that
 * has the glyph and move a fractional pen by its scaled advance. Drawing sizes its mask from the
 * measured width, so the two loops must keep choosing glyphs in the same way.
 */
#include "tools/atlas/TextRasteriser.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace atlas {

// The stb info holds pointers into the font's bytes rather than a copy, so both live and die
// together, and data must not change once the info is set up.
struct TextRasteriser::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

namespace {

// Gives one code point per UTF-8 sequence. A byte that cannot start a sequence, or a sequence cut
// off by the end of the string, becomes '?' and moves on by one byte, so the loop always advances.
// The bytes E2 82 at the end of a string therefore give two question marks.
std::vector<int> DecodeUtf8(const std::string& s) {
  std::vector<int> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int cp = '?';
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      // The lead byte gives the high bits and the next byte the low six: C3 A9 becomes (3 << 6) |
      // 0x29 = 0xE9.
      cp = ((c & 0x1f) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3f);
      len = 2;
    } else if ((c >> 4) == 0xe && i + 2 < s.size()) {
      cp = ((c & 0x0f) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3f) << 6) | (static_cast<unsigned char>(s[i + 2]) & 0x3f);
      len = 3;
    } else if ((c >> 3) == 0x1e && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3f) << 12) |
           ((static_cast<unsigned char>(s[i + 2]) & 0x3f) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3f);
      len = 4;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

TextRasteriser::TextRasteriser() = default;
// Defined here, where Font is a complete type, because destroying the unique_ptrs needs its full
// definition.
TextRasteriser::~TextRasteriser() = default;

engine::Status TextRasteriser::AddFont(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::Error{"ATLAS: " + file.generic_string() + ": cannot be read"};
  auto font = std::make_unique<Font>();
  font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Index 0 picks the first font of a collection file, or the whole file when it holds a single
  // font; a negative offset means the data is not recognised as a font.
  const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
    return engine::Error{"ATLAS: " + file.generic_string() + ": not a TrueType font"};
  }
  // Only a font that passed both checks joins the list, so a failure leaves the earlier fonts
  // usable. Moving the pointer does not move the Font, which keeps the addresses inside its info
  // valid.
  fonts_.push_back(std::move(font));
  return {};
}

bool TextRasteriser::HasFonts() const { return !fonts_.empty(); }

namespace {

struct Glyph {
  const stbtt_fontinfo* font = nullptr;
  int index = 0;
  float scale = 0.0f;
};

}  // namespace

int TextRasteriser::Measure(const std::string& utf8, float pixelHeight) const {
  if (fonts_.empty()) return 0;
  float x = 0.0f;
  for (int cp : DecodeUtf8(utf8)) {
    const Font* use = fonts_.front().get();
    int index = 0;
    for (const auto& f : fonts_) {
      index = stbtt_FindGlyphIndex(&f->info, cp);
      if (index != 0) {
        use = f.get();
        break;
      }
    }
    // Glyph 0 means "missing". When no font has the character, the first font's question mark
    // stands in for it.
    if (index == 0) index = stbtt_FindGlyphIndex(&use->info, '?');
    int advance = 0;
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&use->info, index, &advance, &lsb);
    x += static_cast<float>(advance) * stbtt_ScaleForPixelHeight(&use->info, pixelHeight);
  }
  // Rounded up once, after the whole line is summed: two advances of 5.4 give 11 pixels, where
  // rounding them singly would give 12.
  return static_cast<int>(std::ceil(x));
}

TextMask TextRasteriser::Render(const std::string& utf8, float pixelHeight) const {
  TextMask mask;
  if (fonts_.empty()) return mask;
  const stbtt_fontinfo& main = fonts_.front()->info;
  const float mainScale = stbtt_ScaleForPixelHeight(&main, pixelHeight);
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&main, &ascent, &descent, &gap);
  // stb reports descent as a negative number, hence the minus sign below. With ascent 1536,
  // descent -512 and a pixel height of 32, the scale is 1/64, the baseline 24 and the mask height
  // 24 + 8 + 1 = 33.
  mask.baseline = static_cast<int>(std::ceil(static_cast<float>(ascent) * mainScale));
  mask.height = mask.baseline + static_cast<int>(std::ceil(static_cast<float>(-descent) * mainScale)) + 1;
  // Two extra columns, one for each side; the pen starts at 1 to use the left one.
  mask.width = Measure(utf8, pixelHeight) + 2;
  mask.alpha.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);

  float x = 1.0f;
  for (int cp : DecodeUtf8(utf8)) {
    Glyph g{&fonts_.front()->info, 0, mainScale};
    for (const auto& f : fonts_) {
      const int index = stbtt_FindGlyphIndex(&f->info, cp);
      if (index != 0) {
        g = {&f->info, index, stbtt_ScaleForPixelHeight(&f->info, pixelHeight)};
        break;
      }
    }
    if (g.index == 0) g.index = stbtt_FindGlyphIndex(g.font, '?');
    int advance = 0;
    int lsb = 0;
    stbtt_GetGlyphHMetrics(g.font, g.index, &advance, &lsb);
    // The fraction of the pen position goes to stb so that glyphs are drawn at subpixel offsets,
    // and the whole part is added back in ox. At x = 7.25 the shift is 0.25 and the glyph box is
    // placed from column 7.
    const float shift = x - std::floor(x);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(g.font, g.index, g.scale, g.scale, shift, 0.0f, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0;
    const int gh = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still advances below.
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> glyph(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
      stbtt_MakeGlyphBitmapSubpixel(g.font, glyph.data(), gw, gh, gw, g.scale, g.scale, shift, 0.0f, g.index);
      const int ox = static_cast<int>(std::floor(x)) + x0;
      // y0 counts down from the baseline and is negative above it: with a baseline of 24, y0 = -12
      // starts the glyph on row 12.
      const int oy = mask.baseline + y0;
      for (int gy = 0; gy < gh; ++gy) {
        const int my = oy + gy;
        if (my < 0 || my >= mask.height) continue;
        for (int gx = 0; gx < gw; ++gx) {
          const int mx = ox + gx;
          if (mx < 0 || mx >= mask.width) continue;
          unsigned char& dst = mask.alpha[static_cast<std::size_t>(my) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(mx)];
          const unsigned char src = glyph[static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(gx)];
          // Neighbouring glyph boxes may overlap. Keeping the larger coverage stops the empty
          // corner of one box from erasing the ink of another.
          dst = std::max(dst, src);
        }
      }
    }
    x += static_cast<float>(advance) * g.scale;
  }
  return mask;
}

}  // namespace atlas
