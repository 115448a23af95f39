#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

enum class UiImageType : std::int32_t {
  Simple = 0,  // the sprite stretched over the rect
  Sliced = 1,  // nine pieces: corners at their own size, edges and centre stretched
  Filled = 2,  // part of the sprite, as much as the fill amount says (progress bars, timers)
};

enum class UiFillMethod : std::int32_t {
  Horizontal = 0,  // origin 0: from the left, 1: from the right
  Vertical = 1,    // origin 0: from the bottom, 1: from the top
  Radial360 = 2,   // around the centre; origin 0: from the top, 1: right, 2: bottom, 3: left
};

// A sprite (or a plain colour when it names none) drawn in its rect. Named apart from the pixel
// buffer engine::Image. Sliced borders are in sprite pixels (left and bottom in borderMin, right
// and top in borderMax) and draw at borderScale canvas units per sprite pixel, shrunk evenly when
// the rect is too small for them.
class UiImage : public Graphic {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    Graphic::Describe(t);
    t.Field("sprite", &UiImage::sprite_)
        .Field("type", &UiImage::type_)
        .Field("preserveAspect", &UiImage::preserveAspect_)
        .Field("borderMin", &UiImage::borderMin_)
        .Field("borderMax", &UiImage::borderMax_)
        .Field("borderScale", &UiImage::borderScale_)
        .Field("fillCenter", &UiImage::fillCenter_)
        .Field("fillMethod", &UiImage::fillMethod_)
        .Field("fillOrigin", &UiImage::fillOrigin_)
        .Field("fillAmount", &UiImage::fillAmount_)
        .Field("fillClockwise", &UiImage::fillClockwise_)
        .Field("alphaHitThreshold", &UiImage::alphaHitThreshold_);
  }

  const AssetRef& SpriteKey() const { return sprite_; }
  void SetSprite(AssetRef sprite) { sprite_ = std::move(sprite); }
  /// Drawn instead of the sprite while set (a button's pressed look); empty clears it.
  const AssetRef& OverrideSprite() const { return override_; }
  void SetOverrideSprite(AssetRef sprite) { override_ = std::move(sprite); }

  UiImageType Type() const { return type_; }
  void SetType(UiImageType type) { type_ = type; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  /// Sliced borders in sprite pixels: (left, bottom) and (right, top).
  void SetBorder(glm::vec2 leftBottom, glm::vec2 rightTop);
  glm::vec2 BorderMin() const { return borderMin_; }
  glm::vec2 BorderMax() const { return borderMax_; }
  float BorderScale() const { return borderScale_; }
  void SetBorderScale(float scale) { borderScale_ = scale; }
  bool FillCenter() const { return fillCenter_; }
  void SetFillCenter(bool fill) { fillCenter_ = fill; }

  UiFillMethod FillMethod() const { return fillMethod_; }
  void SetFillMethod(UiFillMethod method) { fillMethod_ = method; }
  std::int32_t FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(std::int32_t origin) { fillOrigin_ = origin; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

  /// Touches count only where the sprite's alpha is above this (0: the whole rect). Simple and
  /// filled images only; a round button uses it to ignore its corners.
  float AlphaHitThreshold() const { return alphaHitThreshold_; }
  void SetAlphaHitThreshold(float threshold) { alphaHitThreshold_ = threshold; }

  void Populate(const UiDrawContext& context, float alpha, std::vector<DrawItem>& out) override;
  bool HitTest(Sprites& sprites, glm::vec2 local) const override;

 private:
  const Sprite* CurrentSprite(Sprites& sprites) const;
  // The part of the rect a simple or filled image covers (smaller with preserveAspect).
  UiRect DrawRect(const Sprite* sprite) const;
  void PopulateSliced(const Sprite& sprite, const Color& color, std::vector<DrawItem>& out) const;
  void PopulateFilled(const Sprite* sprite, const Color& color, std::vector<DrawItem>& out) const;

  AssetRef sprite_;
  AssetRef override_;
  UiImageType type_ = UiImageType::Simple;
  bool preserveAspect_ = false;
  glm::vec2 borderMin_{0.0f};
  glm::vec2 borderMax_{0.0f};
  float borderScale_ = 1.0f;
  bool fillCenter_ = true;
  UiFillMethod fillMethod_ = UiFillMethod::Horizontal;
  std::int32_t fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  float alphaHitThreshold_ = 0.0f;
};

}  // namespace engine
