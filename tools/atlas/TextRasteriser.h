#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace atlas {

// A coverage mask of rendered text: one byte per pixel, rows top to bottom.
struct TextMask {
  int width = 0;
  int height = 0;
  int baseline = 0;  // pixels from the top to the baseline
  std::vector<unsigned char> alpha;
};

// Draws single lines of text with TrueType fonts: the first font that has a glyph draws it, so a
// fallback font fills what the main font lacks.
class TextRasteriser {
 public:
  TextRasteriser();
  ~TextRasteriser();
  TextRasteriser(const TextRasteriser&) = delete;
  TextRasteriser& operator=(const TextRasteriser&) = delete;

  // Fonts are tried in the order they are added.
  engine::Status AddFont(const std::filesystem::path& file);
  bool HasFonts() const;

  // Width in pixels of a line at a pixel height (ascent to descent).
  int Measure(const std::string& utf8, float pixelHeight) const;
  TextMask Render(const std::string& utf8, float pixelHeight) const;

 private:
  struct Font;
  std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace atlas
