#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Image.h"

namespace engine {

// One font file at one pixel size, as a rasteriser gives it. All lengths are whole pixels; text is
// UTF-8. The interface decides where every run of text goes (wrapping, alignment, which face draws
// which character); a face only measures and draws runs.
class FontFace {
 public:
  virtual ~FontFace() = default;

  virtual bool HasGlyph(char32_t codepoint) const = 0;
  /// Above the baseline.
  virtual int Ascent() const = 0;
  /// Below the baseline, as a positive number.
  virtual int Descent() const = 0;
  /// Baseline to baseline of two lines.
  virtual int LineSkip() const = 0;
  /// How far the pen moves over the run.
  virtual int Measure(std::string_view utf8) const = 0;
  /// The run in white, coverage in alpha: Measure(run) wide, Ascent() + Descent() tall (or close to
  /// it), with the baseline Ascent() rows from the top. Empty for an empty run.
  virtual Image Render(std::string_view utf8) const = 0;
};

// Opens faces from font files (SDL_ttf in the game; tests may bring their own).
class FontBackend {
 public:
  virtual ~FontBackend() = default;
  /// A face of the file `bytes` at `pixelSize` pixels per em. The face may keep the bytes.
  virtual Result<std::unique_ptr<FontFace>> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                 int pixelSize) = 0;
};

}  // namespace engine
