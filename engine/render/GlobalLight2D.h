#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// The light of the whole world: every lit item (everything but the interface) is multiplied by
// colour times intensity. The first enabled light in tree order counts; with none the world is
// drawn as authored. The result is clamped per channel, so a light can tint and darken but not
// make a texel brighter than full.
class GlobalLight2D : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("color", &GlobalLight2D::color_).Field("intensity", &GlobalLight2D::intensity_);
  }

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }

  // Colour times intensity (alpha 1): what lit items are multiplied by.
  Color Tint() const {
    const float i = intensity_ > 0.0f ? intensity_ : 0.0f;
    return Color{color_.r * i, color_.g * i, color_.b * i, 1.0f};
  }

 private:
  Color color_;
  float intensity_ = 1.0f;
};

}  // namespace engine
