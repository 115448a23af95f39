#pragma once

#include <cstdint>

namespace engine {

/// Easing curves for tweens: how the progress 0..1 of a tween maps to the share of the change
/// applied. Back and Elastic overshoot (values beyond 0..1 in between).
enum class Ease : std::int32_t {
  Linear = 0,
  InSine = 1,
  OutSine = 2,
  InOutSine = 3,
  InQuad = 4,
  OutQuad = 5,
  InOutQuad = 6,
  InCubic = 7,
  OutCubic = 8,
  InOutCubic = 9,
  InQuart = 10,
  OutQuart = 11,
  InOutQuart = 12,
  InQuint = 13,
  OutQuint = 14,
  InOutQuint = 15,
  InExpo = 16,
  OutExpo = 17,
  InOutExpo = 18,
  InCirc = 19,
  OutCirc = 20,
  InOutCirc = 21,
  InBack = 22,
  OutBack = 23,
  InOutBack = 24,
  InElastic = 25,
  OutElastic = 26,
  InOutElastic = 27,
  InBounce = 28,
  OutBounce = 29,
  InOutBounce = 30,
};

/// The eased share for a progress t: exactly 0 at t <= 0 and exactly 1 at t >= 1, so that a
/// finished tween lands on its end values whatever the curve.
float EaseValue(Ease ease, float t);

}  // namespace engine
