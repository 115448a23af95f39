/*
 * Checks EaseValue against one table of curves and their expected values halfway. Each curve is
 * tested at both ends, at its midpoint and with progress outside the valid range, and a value that
 * is no known curve must act as linear. A new curve needs only a table row to get all the shared
 * checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

struct EaseCase {
  Ease ease;
  const char* name;
  float half;  // value at t = 0.5, from the curves' textbook formulas
};

const float kPi = 3.14159265358979f;

const std::vector<EaseCase>& Cases() {
  // An Out curve is its In curve turned around, so their midpoints add up to 1: 0.25 and 0.75 for
  // Quad. The InOut curves join two halves at 0.5. InBack comes to about -0.088, so results
  // between the ends may leave the range 0 to 1.
  static const std::vector<EaseCase> cases = {
      {Ease::Linear, "Linear", 0.5f},
      {Ease::InSine, "InSine", 1.0f - std::cos(kPi / 4.0f)},
      {Ease::OutSine, "OutSine", std::sin(kPi / 4.0f)},
      {Ease::InOutSine, "InOutSine", 0.5f},
      {Ease::InQuad, "InQuad", 0.25f},
      {Ease::OutQuad, "OutQuad", 0.75f},
      {Ease::InOutQuad, "InOutQuad", 0.5f},
      {Ease::InCubic, "InCubic", 0.125f},
      {Ease::OutCubic, "OutCubic", 0.875f},
      {Ease::InOutCubic, "InOutCubic", 0.5f},
      {Ease::InQuart, "InQuart", 0.0625f},
      {Ease::OutQuart, "OutQuart", 0.9375f},
      {Ease::InOutQuart, "InOutQuart", 0.5f},
      {Ease::InQuint, "InQuint", 0.03125f},
      {Ease::OutQuint, "OutQuint", 0.96875f},
      {Ease::InOutQuint, "InOutQuint", 0.5f},
      {Ease::InExpo, "InExpo", 0.03125f},
      {Ease::OutExpo, "OutExpo", 0.96875f},
      {Ease::InOutExpo, "InOutExpo", 0.5f},
      {Ease::InCirc, "InCirc", 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, "OutCirc", std::sqrt(0.75f)},
      {Ease::InOutCirc, "InOutCirc", 0.5f},
      // Back overshoots by s = 1.70158: (s+1)t^3 - s t^2 and its mirror.
      {Ease::InBack, "InBack", 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBack, "OutBack", 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {Ease::InOutBack, "InOutBack", 0.5f},
      // Elastic with period 0.3: 1 + 2^-5 sin((0.5 - 0.075) 2 pi / 0.3) = 1 + 2^-5 sin(150 degrees).
      {Ease::OutElastic, "OutElastic", 1.015625f},
      {Ease::InElastic, "InElastic", -0.015625f},
      // Bounce: second arc, 7.5625 (t - 1.5/2.75)^2 + 0.75.
      {Ease::OutBounce, "OutBounce", 0.765625f},
      {Ease::InBounce, "InBounce", 0.234375f},
      {Ease::InOutBounce, "InOutBounce", 0.5f},
  };
  return cases;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  for (const EaseCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The ends are compared exactly. A bare exponential 2^(10(t - 1)) gives about 0.001 at t = 0
    // and would fail here.
    EXPECT_EQ(engine::EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::EaseValue(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.half, 1e-5f);
  }
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
  for (const EaseCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::EaseValue(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(engine::EaseValue(c.ease, 1.5f), 1.0f);
    // NaN compares false with everything, so a clamp made only of "below 0" and "above 1" tests
    // would let it through. The expected result is the start value.
    EXPECT_EQ(engine::EaseValue(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  }
}

// Linear hands the progress back unchanged, so the comparison can be exact.
TEST(Ease, AnUnknownValueFromDataIsLinear) { EXPECT_EQ(engine::EaseValue(static_cast<Ease>(99), 0.3f), 0.3f); }

}  // namespace
