#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Font.h"

namespace engine {

// The fonts of one engine (engine.Module<Fonts>()): font files by asset key ("fonts/Comfortaa-Bold"
// reads assets/fonts/Comfortaa-Bold.ttf or .otf), read on first use and kept, and their faces by
// pixel size. Characters a font lacks are drawn with the first fallback font that has them.
//
// Drawing text needs a backend (SetBackend; the game installs SDL_ttf's, see SdlFont.h). Without
// one, texts draw nothing and the first one to try logs it once.
class Fonts final : public EngineModule {
 public:
  static constexpr const char* kDefaultFont = "fonts/Comfortaa-Bold";
  static constexpr const char* kDefaultFallback = "fonts/DejaVuSans";

  explicit Fonts(Engine& engine);
  ~Fonts() override;

  void SetBackend(std::unique_ptr<FontBackend> backend);
  FontBackend* Backend() const { return backend_.get(); }

  /// Fonts tried, in order, for characters the text's own font lacks (default: DejaVu Sans).
  void SetFallbacks(std::vector<std::string> keys);
  const std::vector<std::string>& Fallbacks() const { return fallbacks_; }

  /// The face of a font at a pixel size (clamped to 1..512), or null when there is no backend or
  /// the font cannot be read (logged once per key).
  FontFace* Face(const std::string& key, int pixelSize);
  /// The face of `key` followed by the fallbacks' faces that load, at one size; empty when even
  /// the text's own font is missing.
  std::vector<const FontFace*> Chain(const std::string& key, int pixelSize);

  /// Grows with every new backend or fallback list: texts drawn before are drawn again.
  std::uint64_t Generation() const { return generation_; }
  /// How many faces have been opened (each font and size once).
  std::size_t FaceCount() const { return faces_.size(); }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> Bytes(const std::string& key);

  Engine& engine_;
  std::unique_ptr<FontBackend> backend_;
  std::vector<std::string> fallbacks_{kDefaultFallback};
  std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> files_;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
  std::set<std::string> reported_;
  bool reportedNoBackend_ = false;
  std::uint64_t generation_ = 1;
};

}  // namespace engine
