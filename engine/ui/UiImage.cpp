/*
 * Turns an image component into textured quads for drawing and decides whether a touch lands on
 * its visible pixels. Populate picks the sprite and colour, then emits one quad for a simple
 * image, up to nine for a sliced one, or the covered part for a filled one. Drawing and hit
 * testing share CurrentSprite and DrawRect, so simple and filled images are touched in the same
 * rect they are drawn in. Rects and sprite fractions run upwards in y while texture rows run
 * downwards, and SpriteUv and HitTest each flip between the two.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"

namespace engine {
namespace {

// Texture coordinates of a point of the sprite given as fractions of it from its bottom-left corner.
glm::vec2 SpriteUv(const Sprite* sprite, glm::vec2 fraction) {
  if (sprite == nullptr || sprite->texture == nullptr) return {0.0f, 0.0f};
  const float w = static_cast<float>(sprite->texture->Width());
  const float h = static_cast<float>(sprite->texture->Height());
  // A sprite of 30 x 40 at (10, 20) in a 100 x 100 texture maps fraction (0, 0) to (0.1, 0.6) and
  // (1, 1) to (0.4, 0.2).
  return {(static_cast<float>(sprite->x) + fraction.x * static_cast<float>(sprite->width)) / w,
          (static_cast<float>(sprite->y) + (1.0f - fraction.y) * static_cast<float>(sprite->height)) / h};
}

// The corners go round from bottom-left through bottom-right and top-right to top-left.
UiUvs SpriteUvs(const Sprite* sprite, glm::vec2 from, glm::vec2 to) {
  return {SpriteUv(sprite, from), SpriteUv(sprite, {to.x, from.y}), SpriteUv(sprite, to),
          SpriteUv(sprite, {from.x, to.y})};
}

glm::ivec4 Region(const Sprite* sprite) {
  if (sprite == nullptr) return {0, 0, 0, 0};
  return {sprite->x, sprite->y, sprite->width, sprite->height};
}

const Texture* TextureOf(const Sprite* sprite) { return sprite == nullptr ? nullptr : sprite->texture.get(); }

}  // namespace

// Negative borders become 0, since they would push the cuts outside the sprite.
void UiImage::SetBorder(glm::vec2 leftBottom, glm::vec2 rightTop) {
  borderMin_ = glm::max(leftBottom, glm::vec2(0.0f));
  borderMax_ = glm::max(rightTop, glm::vec2(0.0f));
}

// The field table binds fillAmount_ itself, so a value can arrive without this clamp;
// PopulateFilled therefore checks the range again.
void UiImage::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

const Sprite* UiImage::CurrentSprite(Sprites& sprites) const {
  const AssetRef& key = override_.Empty() ? sprite_ : override_;
  return key.Empty() ? nullptr : sprites.Find(key.key);
}

UiRect UiImage::DrawRect(const Sprite* sprite) const {
  UiRect r = Rect().LaidOutRect();
  if (!preserveAspect_ || sprite == nullptr || sprite->width <= 0 || sprite->height <= 0) return r;
  const glm::vec2 size = r.Size();
  // Written as a negated test so that NaN sizes leave here too, before the divisions below.
  if (!(size.x > 0.0f && size.y > 0.0f)) return r;
  const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
  glm::vec2 fit = size;
  // A square sprite in a 200 x 100 rect has aspect 1 against the rect's 2, so the width shrinks to
  // 100 and 50 units stay empty on each side.
  if (size.x / size.y > aspect) {
    fit.x = size.y * aspect;
  } else {
    fit.y = size.x / aspect;
  }
  const glm::vec2 center = r.Center();
  return UiRect{center - fit * 0.5f, center + fit * 0.5f};
}

void UiImage::Populate(const UiDrawContext& context, float alpha, std::vector<DrawItem>& out) {
  const bool named = !(override_.Empty() ? sprite_ : override_).Empty();
  const Sprite* sprite = CurrentSprite(context.sprites);
  // A key that finds no sprite draws nothing, whereas an image with no key goes on and draws as
  // plain colour.
  if (named && sprite == nullptr) return;  // Sprites has said so once
  const Color color = DrawColor(alpha);
  if (!(color.a > 0.0f)) return;
  switch (type_) {
    case UiImageType::Sliced:
      // Without a sprite or any border there is nothing to slice, so the image falls through to
      // the single quad below.
      if (sprite != nullptr && (borderMin_ != glm::vec2(0.0f) || borderMax_ != glm::vec2(0.0f))) {
        PopulateSliced(*sprite, color, out);
        return;
      }
      break;
    case UiImageType::Filled:
      PopulateFilled(sprite, color, out);
      return;
    case UiImageType::Simple:
      break;
  }
  out.push_back(
      Quad(DrawRect(sprite), SpriteUvs(sprite, {0.0f, 0.0f}, {1.0f, 1.0f}), TextureOf(sprite), Region(sprite), color));
}

void UiImage::PopulateSliced(const Sprite& sprite, const Color& color, std::vector<DrawItem>& out) const {
  const UiRect r = Rect().LaidOutRect();
  const glm::vec2 size = r.Size();
  // At least 1, as the borders are divided by this size further down.
  const glm::vec2 spriteSize(static_cast<float>(std::max(sprite.width, 1)),
                             static_cast<float>(std::max(sprite.height, 1)));
  glm::vec2 low = borderMin_ * borderScale_;
  glm::vec2 high = borderMax_ * borderScale_;
  // Too small a rect for its borders shrinks them evenly rather than overlapping them.
  for (int axis = 0; axis < 2; ++axis) {
    // Each axis shrinks on its own. In a 420 x 30 rect with borders of 24, the height needs 48, so
    // the factor is 0.625 and both vertical borders become 15, while the horizontal ones stay 24.
    const float sum = low[axis] + high[axis];
    if (sum > size[axis] && sum > 0.0f) {
      const float f = std::max(size[axis], 0.0f) / sum;
      low[axis] *= f;
      high[axis] *= f;
    }
  }
  const float xs[4] = {r.min.x, r.min.x + low.x, r.max.x - high.x, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + low.y, r.max.y - high.y, r.max.y};
  // The cuts in the sprite use the unscaled borders: borderScale and shrinking change the drawn
  // size of a corner, not which pixels it shows. A 64-pixel sprite with borders of 24 is cut at
  // 0.375 and 0.625.
  const float fx[4] = {0.0f, borderMin_.x / spriteSize.x, 1.0f - borderMax_.x / spriteSize.x, 1.0f};
  const float fy[4] = {0.0f, borderMin_.y / spriteSize.y, 1.0f - borderMax_.y / spriteSize.y, 1.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      // Pieces with no width or height are dropped, such as the middle row when shrunken borders
      // meet.
      if (!(xs[i + 1] > xs[i]) || !(ys[j + 1] > ys[j])) continue;
      const UiRect cell{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
      out.push_back(Quad(cell, SpriteUvs(&sprite, {fx[i], fy[j]}, {fx[i + 1], fy[j + 1]}), sprite.texture.get(),
                         Region(&sprite), color));
    }
  }
}

void UiImage::PopulateFilled(const Sprite* sprite, const Color& color, std::vector<DrawItem>& out) const {
  if (!(fillAmount_ > 0.0f)) return;
  const UiRect r = DrawRect(sprite);
  const float a = std::min(fillAmount_, 1.0f);
  const Texture* texture = TextureOf(sprite);
  const glm::ivec4 region = Region(sprite);

  if (fillMethod_ == UiFillMethod::Horizontal || fillMethod_ == UiFillMethod::Vertical) {
    const int axis = fillMethod_ == UiFillMethod::Horizontal ? 0 : 1;
    // The same fractions cut both the rect and the sprite, so the picture is uncovered rather than
    // squeezed. An amount of 0.6 from origin 1 spans 0.4 to 1.
    glm::vec2 from(0.0f);
    glm::vec2 to(1.0f);
    if (fillOrigin_ == 1) {
      from[axis] = 1.0f - a;
    } else {
      to[axis] = a;
    }
    const UiRect part{r.min + r.Size() * from, r.min + r.Size() * to};
    out.push_back(Quad(part, SpriteUvs(sprite, from, to), texture, region, color));
    return;
  }

  // Radial: the sweep runs in the rect's own square space (the rect mapped to -1..1 both ways), one
  // quarter of the amount per quadrant, so the corners sit half-way through each quarter.
  static constexpr glm::vec2 kStarts[4] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};
  // The origin is a plain integer, so it is clamped before it indexes the four start directions.
  glm::vec2 d0 = kStarts[std::clamp(fillOrigin_, 0, 3)];
  const glm::vec2 center = r.Center();
  const glm::vec2 half = r.Size() * 0.5f;
  const auto emit = [&](glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3) {
    const glm::vec2 n[4] = {p0, p1, p2, p3};
    // Quad supplies the texture, region and colour here; its corners and texture coordinates are
    // all replaced in the loop.
    DrawItem item = Quad(UiRect{}, {}, texture, region, color);
    const glm::mat3& m = Rect().LaidOutToScreen();
    for (std::size_t i = 0; i < 4; ++i) {
      item.corners[i] = glm::vec3(ui_math::Apply(m, center + n[i] * half), 0.0f);
      // Maps -1..1 to the sprite's 0..1, so the top middle (0, 1) reads at (0.5, 1).
      item.uvs[i] = SpriteUv(sprite, (n[i] + 1.0f) * 0.5f);
    }
    out.push_back(item);
  };
  for (int q = 0; q < 4; ++q) {
    // A quarter turn from d0: clockwise, up (0, 1) leads to right (1, 0).
    const glm::vec2 d1 = fillClockwise_ ? glm::vec2(d0.y, -d0.x) : glm::vec2(-d0.y, d0.x);
    // An amount of 0.6 gives 2.4 quarters: two full quadrants, then one with s = 0.4, and the loop
    // ends at the fourth.
    const float s = std::clamp(a * 4.0f - static_cast<float>(q), 0.0f, 1.0f);
    if (s <= 0.0f) break;
    const float theta = s * 1.5707963f;
    if (s >= 1.0f) {
      emit({0.0f, 0.0f}, d0, d0 + d1, d1);
    } else if (s <= 0.5f) {
      // Up to the quadrant's corner the sweep's end slides along the side that d0 touches. With s
      // = 0.4 the angle is 36 degrees and p is d0 + 0.727 d1; repeating p makes the quad a
      // triangle.
      const glm::vec2 p = d0 + std::tan(theta) * d1;
      emit({0.0f, 0.0f}, d0, p, p);
    } else {
      // Past the corner it slides along the side that d1 touches. Both formulas give d0 + d1 at s
      // = 0.5, so the shape grows without a jump.
      const glm::vec2 p = d0 / std::tan(theta) + d1;
      emit({0.0f, 0.0f}, d0, d0 + d1, p);
    }
    d0 = d1;
  }
}

bool UiImage::HitTest(Sprites& sprites, glm::vec2 local) const {
  // Answers true without looking at the point.
  if (!(alphaHitThreshold_ > 0.0f) || type_ == UiImageType::Sliced) return true;
  const Sprite* sprite = CurrentSprite(sprites);
  if (sprite == nullptr || sprite->texture == nullptr || sprite->width <= 0 || sprite->height <= 0) return true;
  const UiRect r = DrawRect(sprite);
  const glm::vec2 size = r.Size();
  // Points in the bands left empty by preserveAspect miss.
  if (!r.Contains(local) || !(size.x > 0.0f && size.y > 0.0f)) return false;
  const glm::vec2 f = (local - r.min) / size;
  // The right edge itself gives a fraction of 1, which would be one pixel too far without the
  // clamp.
  const int tx =
      sprite->x + std::clamp(static_cast<int>(f.x * static_cast<float>(sprite->width)), 0, sprite->width - 1);
  const int ty = sprite->y +
                 std::clamp(static_cast<int>((1.0f - f.y) * static_cast<float>(sprite->height)), 0, sprite->height - 1);
  const Image& pixels = sprite->texture->Pixels();
  // Keeps the read inside the stored pixels when the sprite's region reaches beyond them.
  if (tx < 0 || ty < 0 || tx >= pixels.width || ty >= pixels.height) return false;
  // Alpha is scaled to 0..1 first, so a threshold of 0.5 needs a byte of at least 128.
  return static_cast<float>(pixels.Pixel(tx, ty)[3]) / 255.0f >= alphaHitThreshold_;
}

}  // namespace engine
