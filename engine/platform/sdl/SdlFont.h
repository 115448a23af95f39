#pragma once

#include <memory>

#include "engine/core/Result.h"
#include "engine/ui/Font.h"

namespace engine {

class Engine;

// Text through SDL_ttf: faces opened from font files in memory, runs drawn blended in white. It needs
// no window or display, so headless runs and tests draw the same text as the game. No SDL type is
// visible here.
class SdlFontBackend final : public FontBackend {
 public:
  /// Starts SDL_ttf; fails with a clear error when it cannot.
  static Result<std::unique_ptr<SdlFontBackend>> Create();
  ~SdlFontBackend() override;

  Result<std::unique_ptr<FontFace>> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                         int pixelSize) override;

 private:
  SdlFontBackend() = default;
};

/// Makes SDL_ttf the engine's font backend (Fonts::SetBackend). On failure logs one line and returns
/// the error; texts then draw nothing.
Status InstallSdlFonts(Engine& engine);

}  // namespace engine
