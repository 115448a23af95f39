/*
 * Opens fonts held in memory with SDL_ttf, measures UTF-8 text and draws it into RGBA images.
 * SDL_ttf counts its starts, so the backend and each face take one start and give it back when
 * destroyed; the library stays up until the last of them is gone. A face also shares ownership of
 * the font bytes, because SDL_ttf keeps reading them after opening. Failures to start or open come
 * back as errors, while a failed measure or drawing gives 0 or an empty image.
 */
#include "engine/platform/sdl/SdlFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Fonts.h"

namespace engine {
namespace {

// Each face holds its own reference on the library, so faces and the backend may go in any order.
class SdlFontFace final : public FontFace {
 public:
  SdlFontFace(TTF_Font* font, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
      : font_(font), bytes_(std::move(bytes)) {}
  // The font closes while the library is still up and bytes_ still alive, since members are
  // released after this body. TTF_Quit pairs with the TTF_Init in SdlFontBackend::Open.
  ~SdlFontFace() override {
    TTF_CloseFont(font_);
    TTF_Quit();
  }
  SdlFontFace(const SdlFontFace&) = delete;
  SdlFontFace& operator=(const SdlFontFace&) = delete;

  bool HasGlyph(char32_t codepoint) const override {
    return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(codepoint)) != 0;
  }
  int Ascent() const override { return TTF_FontAscent(font_); }
  // SDL_ttf reports the descent as a negative number, so -5 becomes 5 pixels below the baseline.
  int Descent() const override { return -TTF_FontDescent(font_); }
  int LineSkip() const override { return TTF_FontLineSkip(font_); }

  int Measure(std::string_view utf8) const override {
    if (utf8.empty()) return 0;
    // A string_view need not end in a zero byte, which SDL_ttf needs, hence the copy.
    const std::string text(utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  Image Render(std::string_view utf8) const override {
    if (utf8.empty()) return Image();
    const std::string text(utf8);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr) return Image();
    // RGBA32 fixes the byte order on every platform, so alpha is byte 3 of each pixel below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr) return Image();
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are stepped by pitch, as SDL may pad them beyond width * 4 bytes.
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        std::uint8_t* p = image.Pixel(x, y);
        // Colour stays white even where nothing is drawn; only alpha carries the glyph's shape.
        p[0] = p[1] = p[2] = 255;
        p[3] = row[x * 4 + 3];
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
  }

 private:
  TTF_Font* font_;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;  // SDL_ttf reads the file from here
};

}  // namespace

Result<std::unique_ptr<SdlFontBackend>> SdlFontBackend::Create() {
  if (TTF_Init() != 0) return Error{Concat("UI: SDL_ttf cannot start: ", TTF_GetError())};
  return std::unique_ptr<SdlFontBackend>(new SdlFontBackend());
}

SdlFontBackend::~SdlFontBackend() { TTF_Quit(); }

Result<std::unique_ptr<FontFace>> SdlFontBackend::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                       int pixelSize) {
  if (bytes == nullptr || bytes->empty()) return Error{"UI: empty font file"};
  if (TTF_Init() != 0) return Error{Concat("UI: SDL_ttf cannot start: ", TTF_GetError())};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, /*freesrc=*/1, pixelSize) : nullptr;
  if (font == nullptr) {
    std::string why = TTF_GetError();
    // Gives back the start taken above, after the error text has been copied.
    TTF_Quit();
    return Error{Concat("UI: SDL_ttf cannot open the font at ", pixelSize, " pixels: ", why)};
  }
  return std::unique_ptr<FontFace>(std::make_unique<SdlFontFace>(font, std::move(bytes)));
}

Status InstallSdlFonts(Engine& engine) {
  auto backend = SdlFontBackend::Create();
  if (!backend.ok()) {
    LogLine() << backend.error();
    return Error{backend.error()};
  }
  engine.Module<Fonts>().SetBackend(std::move(backend.value()));
  return {};
}

}  // namespace engine
