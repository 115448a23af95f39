/*
 * Checks animation from the bottom up: sampling single key lists, the easing curve between two
 * keys, and whole animations applied to a skeleton. Sampling answers either with a value or with
 * nothing, and nothing means that the property is left as it is. Apply builds on this by adding
 * sampled rotations and translations to the bone's setup values. The tests read local bone values
 * only, so no world transform update is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/TestFigure.h"

namespace {

using engine::Curve;
using engine::CurveType;
using engine::FloatKey;

TEST(Timeline, SamplesKeysAndBetweenThemByEachKeysCurve) {
  // 0 -linear-> 10 -stepped-> 20 -linear-> 50, then held.
  const std::vector<FloatKey> keys = {
      {0.0f, 0.0f, {}}, {1.0f, 10.0f, {CurveType::Stepped}}, {2.0f, 20.0f, {}}, {3.0f, 50.0f, {}}};
  // The curve of the key that starts a stretch shapes it. At 1.5 the stepped key still gives 10,
  // and at 2.5 the value is halfway from 20 to 50, which is 35.
  struct Case {
    float time;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 0.0f},   {0.25f, 2.5f},  {0.5f, 5.0f},   {1.0f, 10.0f},  {1.5f, 10.0f},
      {1.99f, 10.0f}, {2.0f, 20.0f},  {2.5f, 35.0f},  {3.0f, 50.0f},  {9.0f, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t=" << c.time);
    auto value = engine::SampleFloat(keys, c.time);
    // The optional must hold a value before it is dereferenced below.
    ASSERT_TRUE(value.has_value());
    EXPECT_NEAR(*value, c.expected, 1e-5f);
  }
}

TEST(Timeline, LeavesThePropertyAloneBeforeItsFirstKey) {
  const std::vector<FloatKey> keys = {{0.5f, 30.0f, {}}, {1.0f, 60.0f, {}}};
  // No value is different from 0, which would be a real pose. The key's own time already counts,
  // so 0.5 gives 30 while 0.49 gives nothing.
  EXPECT_FALSE(engine::SampleFloat(keys, 0.0f).has_value());
  EXPECT_FALSE(engine::SampleFloat(keys, 0.49f).has_value());
  EXPECT_NEAR(*engine::SampleFloat(keys, 0.5f), 30.0f, 1e-5f);
  EXPECT_FALSE(engine::SampleFloat({}, 0.5f).has_value());

  const std::vector<engine::AttachmentKey> attachment = {{0.25f, "closed"}, {0.5f, "open"}};
  EXPECT_EQ(engine::SampleAttachment(attachment, 0.2f), nullptr);
  EXPECT_EQ(engine::SampleAttachment(attachment, 0.25f)->name, "closed");
  // Names cannot be blended, so an attachment key holds until the next one is reached.
  EXPECT_EQ(engine::SampleAttachment(attachment, 0.49f)->name, "closed");
  EXPECT_EQ(engine::SampleAttachment(attachment, 2.0f)->name, "open");
}

TEST(Timeline, BezierCurvesEaseAndTheStraightOneIsLinear) {
  // Both control points lie on the diagonal, so progress equals the time fraction.
  const Curve straight{CurveType::Bezier, 0.0f, 0.0f, 1.0f, 1.0f};
  const Curve ease{CurveType::Bezier, 0.42f, 0.0f, 0.58f, 1.0f};
  // Starts below any expected progress so that the first comparison passes.
  float previous = -1.0f;
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20.0f;
    SCOPED_TRACE(testing::Message() << "fraction " << t);
    EXPECT_NEAR(straight.Progress(t), t, 1e-4f);
    const float eased = ease.Progress(t);
    EXPECT_GE(eased, previous);  // never goes back
    previous = eased;
  }
  EXPECT_NEAR(ease.Progress(0.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(ease.Progress(1.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(ease.Progress(0.5f), 0.5f, 1e-4f);  // symmetric curve
  EXPECT_LT(ease.Progress(0.2f), 0.2f - 0.05f);   // slow start
  EXPECT_GT(ease.Progress(0.8f), 0.8f + 0.05f);   // slow end

  const std::vector<FloatKey> keys = {{0.0f, 0.0f, ease}, {2.0f, 100.0f, {}}};
  // 0.4 s into a 2 s stretch is fraction 0.2. The slow start keeps the result under 15, where a
  // linear curve would give 20.
  EXPECT_NEAR(*engine::SampleFloat(keys, 0.4f), 100.0f * ease.Progress(0.2f), 1e-3f);
}

TEST(Timeline, AnimationPosesRelativeToTheSetupPoseAndWrapsWhenLooping) {
  auto data = skeletontest::LoadTestFigure();
  engine::Skeleton skeleton(data);
  const engine::Animation* wave = data->FindAnimation("wave");
  ASSERT_NE(wave, nullptr);
  engine::Bone* arm = skeleton.FindBone("arm");

  wave->Apply(skeleton, 0.25f, false);
  EXPECT_NEAR(arm->Rotation(), 90.0f + 20.0f, 1e-4f);  // setup 90 plus half of 40
  // 1.25 s wraps to 0.25 s in this 1 s animation. The result is 110 again and not 130, because
  // Apply starts from the setup angle and does not add to the current one.
  wave->Apply(skeleton, 1.25f, true);
  EXPECT_NEAR(arm->Rotation(), 110.0f, 1e-4f);
  // Without looping the time stops at 1 s, where the last key adds 0 to the setup angle of 90.
  wave->Apply(skeleton, 1.25f, false);  // held at its end
  EXPECT_NEAR(arm->Rotation(), 90.0f, 1e-4f);

  const engine::Animation* walk = data->FindAnimation("walk");
  walk->Apply(skeleton, 0.5f, false);
  EXPECT_NEAR(skeleton.FindBone("hip")->X(), 1.0f, 1e-5f);
  EXPECT_NEAR(skeleton.FindBone("hip")->Y(), 1.0f, 1e-5f);  // setup y kept: the key adds 0

  // 33 is neither the setup angle of 90 nor the 120 that "late" would set, so it survives only if
  // the bone is not written at all.
  arm->SetRotation(33.0f);
  data->FindAnimation("late")->Apply(skeleton, 0.25f, false);
  EXPECT_FLOAT_EQ(arm->Rotation(), 33.0f);  // before "late"'s first key
}

}  // namespace
