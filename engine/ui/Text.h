#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A text drawn in its rect, in one colour. It is rasterised at the screen's pixel size (the font
// size and the rect scaled by the canvas) into a texture of its own, which is made again only when
// the text, the font, the size, the rect's pixel size or the layout settings change; a new colour,
// alpha, position or node scale reuses it. Whatever falls outside the rect is cut off.
//
// Texts are not raycast targets unless asked: a title or a button's label does not catch touches
// itself.
class Text : public Graphic {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    Graphic::Describe(t);
    t.Field("text", &Text::text_)
        .Field("font", &Text::font_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Field("wrap", &Text::wrap_)
        .Field("lineSpacing", &Text::lineSpacing_);
  }

  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const AssetRef& Font() const { return font_; }
  void SetFont(AssetRef font) { font_ = std::move(font); }
  /// Pixels per em at the canvas's reference resolution.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

  /// How many times the texture has been made: for tests and the profiler.
  int RasterCount() const { return rasterCount_; }
  /// The layout of the last rasterisation (in screen pixels).
  const TextLayout& LastLayout() const { return layout_; }

  void Populate(const UiDrawContext& context, float alpha, std::vector<DrawItem>& out) override;

 private:
  struct CacheKey {
    std::string text;
    std::string font;
    int pixelSize = 0;
    glm::ivec2 box{0, 0};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    std::uint64_t fontsGeneration = 0;  // a new backend or fallbacks draw again
  };
  void Rasterize(Fonts& fonts, const CacheKey& key);

  std::string text_;
  AssetRef font_{Fonts::kDefaultFont};
  float fontSize_ = 32.0f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;

  CacheKey cached_;
  bool hasCache_ = false;
  std::shared_ptr<Texture> texture_;
  glm::ivec2 textureOffset_{0, 0};
  TextLayout layout_;
  int rasterCount_ = 0;
};

}  // namespace engine
