#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

// A textured rectangle drawn at a slot's bone: a sprite of an atlas placed in the bone's space.
// Immutable once made; skins share attachments, so copies of a skin cost no pixel data.
class RegionAttachment {
 public:
  struct Params {
    std::string name;    // the name skins and timelines use for it
    std::string sprite;  // sprite key in the atlases
    float x = 0.0f;      // offset from the bone, in the bone's space (world units)
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, anticlockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 1.0f;  // world units
    float height = 1.0f;
    Color color;         // multiplied with the slot colour
  };

  explicit RegionAttachment(Params params);

  const std::string& Name() const { return params_.name; }
  const std::string& Sprite() const { return params_.sprite; }
  const Params& GetParams() const { return params_; }
  const Color& GetColor() const { return params_.color; }

  // Corners in the bone's space: bottom-left, bottom-right, top-right, top-left of the sprite.
  const std::array<glm::vec2, 4>& Corners() const { return corners_; }

  // The same placement showing another sprite (the repacker points copies at packed regions).
  RegionAttachment WithSprite(std::string sprite) const;

 private:
  Params params_;
  std::array<glm::vec2, 4> corners_{};
};

}  // namespace engine
