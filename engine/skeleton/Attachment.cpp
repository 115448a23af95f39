/*
 * Works out a region's corners in bone space once, at construction, so reading them later costs no
 * trigonometry.
 */
#include "engine/skeleton/Attachment.h"

#include <cmath>
#include <numbers>

namespace engine {

RegionAttachment::RegionAttachment(Params params) : params_(std::move(params)) {
  const float radians = params_.rotation * std::numbers::pi_v<float> / 180.0f;
  const float cosR = std::cos(radians);
  const float sinR = std::sin(radians);
  // Corners are scaled about the region's centre, then turned, then moved: a 2 by 2 region at x 10
  // turned 90 degrees puts its bottom-left corner at (11, -1).
  const float halfW = params_.width * 0.5f * params_.scaleX;
  const float halfH = params_.height * 0.5f * params_.scaleY;
  const std::array<glm::vec2, 4> local = {glm::vec2{-halfW, -halfH}, glm::vec2{halfW, -halfH},
                                          glm::vec2{halfW, halfH}, glm::vec2{-halfW, halfH}};
  for (std::size_t i = 0; i < 4; ++i) {
    corners_[i] = {params_.x + cosR * local[i].x - sinR * local[i].y, params_.y + sinR * local[i].x + cosR * local[i].y};
  }
}

RegionAttachment RegionAttachment::WithSprite(std::string sprite) const {
  Params copy = params_;
  copy.sprite = std::move(sprite);
  return RegionAttachment(std::move(copy));
}

}  // namespace engine
