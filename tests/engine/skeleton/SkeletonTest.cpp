/*
 * Poses the small test figure and checks the results at three levels: bone world transforms, slot
 * state, and the log lines left by bad names. The fixture gives each test its own skeleton in
 * setup pose, so changes made in one test never reach another. Bone setters work on local values,
 * and the tests call UpdateWorldTransform before they read world values. Slot colours, attachments
 * and draw order are read back directly, without that step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/TestFigure.h"

namespace {

using engine::Color;

class SkeletonTest : public testing::Test {
 protected:
  // Members initialise in declaration order, so the data must stay above the skeleton that is
  // built from it.
  std::shared_ptr<const engine::SkeletonData> data = skeletontest::LoadTestFigure();
  engine::Skeleton skeleton{data};

  // The bone name must exist in the figure, since the lookup result is dereferenced at once. The
  // position is the one from the last UpdateWorldTransform.
  glm::vec2 World(const char* bone) { return skeleton.FindBone(bone)->WorldPosition(); }
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST_F(SkeletonTest, WorldTransformsFollowTheParentChain) {
  struct Case {
    const char* name;
    float hipRotation;
    float hipScaleX;
    glm::vec2 skeletonScale;
    glm::vec2 arm;
    glm::vec2 hand;
    float handRotation;
  };
  const Case cases[] = {
      {"setup", 0.0f, 1.0f, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.5f}, 90.0f},
      // The hip turns a quarter: the arm swings above it and now points left.
      {"parent rotated", 90.0f, 1.0f, {1.0f, 1.0f}, {0.0f, 1.5f}, {-0.5f, 1.5f}, 180.0f},
      // A stretched parent moves the child and stretches the child's own offsets across it.
      {"parent scaled", 0.0f, 2.0f, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.5f}, 90.0f},
      // The whole figure mirrored: every x flips, the arm still points up.
      {"figure mirrored", 0.0f, 1.0f, {-1.0f, 1.0f}, {-0.5f, 1.0f}, {-0.5f, 1.5f}, 90.0f},
      {"figure scaled", 0.0f, 1.0f, {2.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.75f}, 90.0f},
  };
  // In the setup case the hip sits at (0, 1), the arm adds 0.5 to the right and the hand 0.5
  // upwards, which gives (0.5, 1) and (0.5, 1.5). With the hip's x scale at 2 only the arm's
  // sideways offset doubles, because the hand's offset runs along the unscaled y.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one skeleton, so each starts from the setup pose and then writes every input
    // it varies, the skeleton's scale included.
    skeleton.SetToSetupPose();
    skeleton.FindBone("hip")->SetRotation(c.hipRotation);
    skeleton.FindBone("hip")->SetScale(c.hipScaleX, 1.0f);
    skeleton.SetScale(c.skeletonScale.x, c.skeletonScale.y);
    skeleton.UpdateWorldTransform();
    ExpectNear(World("arm"), c.arm);
    ExpectNear(World("hand"), c.hand);
    // Angles that differ by full turns are equal: -180 against 180 gives -360, whose remainder is
    // 0.
    EXPECT_NEAR(std::remainder(skeleton.FindBone("hand")->WorldRotation() - c.handRotation, 360.0f), 0.0f, 1e-3f);
  }
}

TEST_F(SkeletonTest, MirroringFlipsEveryBoneAndKeepsTheWorldMatrix) {
  skeleton.FindBone("hip")->SetRotation(30.0f);
  skeleton.FindBone("arm")->SetRotation(-20.0f);
  skeleton.UpdateWorldTransform();
  // The copy keeps the unmirrored pose for comparison after the skeleton is updated again.
  std::vector<engine::Bone> facingRight = skeleton.Bones();
  skeleton.SetScaleX(-1.0f);
  skeleton.UpdateWorldTransform();
  for (std::size_t i = 0; i < facingRight.size(); ++i) {
    const engine::Bone& mirrored = skeleton.Bones()[i];
    SCOPED_TRACE(mirrored.Data().name);
    EXPECT_NEAR(mirrored.WorldX(), -facingRight[i].WorldX(), 1e-5f);
    EXPECT_NEAR(mirrored.WorldY(), facingRight[i].WorldY(), 1e-5f);
    // The mirrored bone's axis points the mirrored way and its y axis is flipped.
    EXPECT_NEAR(mirrored.A(), -facingRight[i].A(), 1e-5f);
    EXPECT_NEAR(mirrored.C(), facingRight[i].C(), 1e-5f);
    // Mirroring turns the determinant negative, and the sign is carried by the y scale. An axis at
    // 30 degrees becomes one at 150 degrees with a positive x scale and a negative y scale.
    EXPECT_LT(mirrored.WorldScaleY(), 0.0f);
    // Rotation, scale and mirror rebuild the same matrix (what bone followers rely on).
    const float r = glm::radians(mirrored.WorldRotation());
    const float sx = mirrored.WorldScaleX();
    const float sy = mirrored.WorldScaleY();
    EXPECT_NEAR(std::cos(r) * sx, mirrored.A(), 1e-5f);
    EXPECT_NEAR(std::sin(r) * sx, mirrored.C(), 1e-5f);
    EXPECT_NEAR(-std::sin(r) * sy, mirrored.B(), 1e-5f);
    EXPECT_NEAR(std::cos(r) * sy, mirrored.D(), 1e-5f);
    // And points go back and forth through the bone.
    const glm::vec2 p{0.3f, -0.7f};
    ExpectNear(mirrored.WorldToLocal(mirrored.LocalToWorld(p)), p);
  }
}

TEST_F(SkeletonTest, SetupPoseResetsColoursAttachmentsAndDrawOrder) {
  skeleton.SetSlotColor("arm", Color{0.1f, 0.2f, 0.3f, 0.4f});
  skeleton.SetSlotColor(0, Color{0.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(skeleton.SetAttachment("eye", "eye_closed"));
  // The list holds slot indices from back to front, so this is the setup order reversed.
  skeleton.SetDrawOrder({3, 2, 1, 0});
  skeleton.FindBone("arm")->SetRotation(5.0f);

  skeleton.SetSlotsToSetupPose();
  // The arm's setup colour is #ff8000, and 0x80 is 128 of 255. The body names no colour in its
  // data and so falls back to the default one.
  EXPECT_EQ(skeleton.FindSlot("arm")->GetColor(), (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
  EXPECT_EQ(skeleton.FindSlot("body")->GetColor(), Color{});
  EXPECT_EQ(skeleton.FindSlot("eye")->Attachment()->Name(), "eye_open");
  EXPECT_EQ(skeleton.DrawOrder(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->Rotation(), 5.0f);  // slots only

  skeleton.SetToSetupPose();
  EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->Rotation(), 90.0f);
}

TEST_F(SkeletonTest, BadSlotAndAttachmentNamesAreLoggedOnceAndChangeNothing) {
  // The capture must exist before the bad calls so that their lines end up in it.
  engine::LogCapture log;
  skeleton.SetSlotColor("tail", Color{0.0f, 0.0f, 0.0f, 1.0f});
  skeleton.SetSlotColor(99, Color{0.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_FALSE(skeleton.SetAttachment("eye", "eye_winking"));
  EXPECT_FALSE(skeleton.SetAttachment("tail", "eye_open"));
  // Each failing call leaves one line, so 'tail' shows up twice: once for the colour and once for
  // the attachment.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "SKELETON: skeletons/TestFigure: no slot 'tail'",
                             "SKELETON: skeletons/TestFigure: no slot with index 99",
                             "SKELETON: skeletons/TestFigure: slot 'eye' has no attachment 'eye_winking'",
                             "SKELETON: skeletons/TestFigure: no slot 'tail'",
                         }));
  EXPECT_EQ(skeleton.FindSlot("eye")->Attachment()->Name(), "eye_open");
  for (const engine::Slot& slot : skeleton.Slots()) EXPECT_EQ(slot.GetColor(), slot.Data().color);
  // "" hides the slot.
  EXPECT_TRUE(skeleton.SetAttachment("eye", ""));
  EXPECT_EQ(skeleton.FindSlot("eye")->Attachment(), nullptr);
}

}  // namespace
