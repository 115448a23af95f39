/*
 * Draws a text as one textured quad and keeps the texture between frames. Populate works out the
 * size in screen pixels, compares everything the texture depends on with the stored key, and calls
 * Rasterize on a difference. Rasterize lays the text out and stores the texture with its offset in
 * the box; Populate then turns both back into canvas units and applies the colour.
 */
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

Text::Text() { SetRaycastTarget(false); }

void Text::Populate(const UiDrawContext& context, float alpha, std::vector<DrawItem>& out) {
  const UiRect r = Rect().LaidOutRect();
  // The scale is divided by below, so zero or less falls back to 1.
  const float scale = context.scale > 0.0f ? context.scale : 1.0f;
  // Font size 32 at scale 1.5 is rasterised at 48 pixels; scale changes too small to alter the
  // rounded sizes reuse the texture.
  const int pixelSize = static_cast<int>(std::lround(fontSize_ * scale));
  const glm::ivec2 box(static_cast<int>(std::lround(r.Size().x * scale)),
                       static_cast<int>(std::lround(r.Size().y * scale)));
  // Compared field by field: the usual frame changes nothing and should copy nothing.
  const bool same = hasCache_ && cached_.pixelSize == pixelSize && cached_.box == box &&
                    cached_.alignment == alignment_ && cached_.wrap == wrap_ && cached_.lineSpacing == lineSpacing_ &&
                    cached_.fontsGeneration == context.fonts.Generation() && cached_.text == text_ &&
                    cached_.font == font_.key;
  if (!same) {
    CacheKey key;
    key.text = text_;
    key.font = font_.key;
    key.pixelSize = pixelSize;
    key.box = box;
    key.alignment = alignment_;
    key.wrap = wrap_;
    key.lineSpacing = lineSpacing_;
    key.fontsGeneration = context.fonts.Generation();
    Rasterize(context.fonts, key);
  }
  if (texture_ == nullptr) return;
  const Color color = DrawColor(alpha);
  // Tested after the cache step, so a text faded out entirely still has its texture ready when it
  // fades in.
  if (!(color.a > 0.0f)) return;

  // The texture sits where the layout put it in the box, at one texel per screen pixel.
  const glm::vec2 size(static_cast<float>(texture_->Width()) / scale, static_cast<float>(texture_->Height()) / scale);
  const float left = r.min.x + static_cast<float>(textureOffset_.x) / scale;
  // The offset counts pixels down from the box's top, while the rect's y goes up: with the top at
  // 50, an offset of 30 at scale 1.5 gives 30.
  const float top = r.max.y - static_cast<float>(textureOffset_.y) / scale;
  const UiRect local{{left, top - size.y}, {left + size.x, top}};
  DrawItem item =
      Quad(local, UiUvs{glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 0.0f)},
           texture_.get(), glm::ivec4(0, 0, texture_->Width(), texture_->Height()), color);
  // Drawn at exactly its own size, it goes on whole pixels, so that every texel lands on one pixel.
  const glm::mat3& m = Rect().LaidOutToScreen();
  const float drawnWidth = item.corners[1].x - item.corners[0].x;
  const float drawnHeight = item.corners[3].y - item.corners[0].y;
  // Quarter turns count as axis-aligned but fail the width test, as corners 0 and 1 then share
  // their x; mirrored texts fail with a negative size.
  if (ui_math::IsAxisAligned(m) && std::fabs(drawnWidth - static_cast<float>(texture_->Width())) < 0.01f &&
      std::fabs(drawnHeight - static_cast<float>(texture_->Height())) < 0.01f) {
    // All corners get the same shift, so the size stays exact: a corner at 10.4 moves the quad by
    // -0.4.
    const glm::vec3 shift(std::round(item.corners[0].x) - item.corners[0].x,
                          std::round(item.corners[0].y) - item.corners[0].y, 0.0f);
    for (glm::vec3& c : item.corners) c += shift;
  }
  out.push_back(item);
}

void Text::Rasterize(Fonts& fonts, const CacheKey& key) {
  // Stored before the early returns, so a text that yields no texture is remembered too and not
  // tried again each frame. A new fonts generation changes the key and gives it another try.
  cached_ = key;
  hasCache_ = true;
  ++rasterCount_;
  layout_ = TextLayout();
  if (key.text.empty() || key.box.x <= 0 || key.box.y <= 0 || key.pixelSize <= 0) {
    texture_.reset();
    return;
  }
  const std::vector<const FontFace*> chain = fonts.Chain(key.font, key.pixelSize);
  if (chain.empty()) {
    texture_.reset();
    return;
  }
  TextLayout::Settings settings;
  settings.box = key.box;
  settings.alignment = key.alignment;
  settings.wrap = key.wrap;
  settings.lineSpacing = key.lineSpacing;
  layout_ = TextLayout::Build(key.text, chain, settings);
  Image image = layout_.Rasterize(textureOffset_);
  if (image.Empty()) {
    texture_.reset();
  } else if (texture_ != nullptr) {
    texture_->Replace(std::move(image));
  } else {
    texture_ = std::make_shared<Texture>(std::move(image));
  }
}

}  // namespace engine
