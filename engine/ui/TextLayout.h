#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class FontFace;

// Where a text sits in its rect: vertical (upper, middle, lower) × horizontal (left, centre, right).
enum class TextAnchor : std::int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// UTF-8 to code points and back; a byte that starts no valid sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t codepoint);

// A text broken into lines and placed in a box of whole pixels (origin top-left, y down). Each
// character is drawn by the first face of the chain that has it (the text's own font, then the
// fallbacks; the first face when none has it), so a line may hold runs of several faces sharing one
// baseline. Lines break at '\n' and, with wrapping, before a word that would cross the right edge
// (a word wider than the box breaks between characters). Line spacing multiplies the first face's
// line skip.
class TextLayout {
 public:
  struct Settings {
    glm::ivec2 box{0, 0};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
  };
  struct Run {
    const FontFace* face = nullptr;
    std::string utf8;
    int x = 0;      // the pen's start, from the box's left edge
    int top = 0;    // the top of the face's line (baseline - ascent), from the box's top edge
    int width = 0;  // the pen's advance
    int line = 0;
  };

  static TextLayout Build(std::string_view utf8, std::span<const FontFace* const> faces, const Settings& settings);

  const std::vector<Run>& Runs() const { return runs_; }
  int LineCount() const { return lineCount_; }
  const Settings& GetSettings() const { return settings_; }

  /// Draws the runs in white (coverage in alpha), cut to the box. The image covers only the part of
  /// the box that has runs; `offset` receives where its top-left pixel sits in the box. Empty when
  /// nothing is inside the box.
  Image Rasterize(glm::ivec2& offset) const;

 private:
  std::vector<Run> runs_;
  int lineCount_ = 0;
  Settings settings_;
};

}  // namespace engine
