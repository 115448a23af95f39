/*
 * Turns a posed skeleton into coloured quads and then into draw items, and checks order, corner
 * positions, colours and sprite data. The fixture poses the test figure once, so a test that
 * changes only the skin, colours or draw order can build straight away. A change to the figure's
 * scale needs its world transforms updated before the next build. Building takes the node's matrix
 * as an argument, so no scene is needed, and an engine appears just where sprites must be looked
 * up.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Sprites.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "tests/engine/skeleton/TestFigure.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Color;

class SkeletonGeometryTest : public testing::Test {
 protected:
  // The members below are already constructed when this body runs. Build reads the bones' world
  // transforms, so they are computed here first.
  SkeletonGeometryTest() { skeleton.UpdateWorldTransform(); }

  std::vector<std::string> SpritesDrawn() const {
    std::vector<std::string> out;
    for (const auto& quad : geometry.Quads()) out.push_back(quad.attachment->Sprite());
    return out;
  }

  // The order of declaration matters: the skeleton is initialised from the data.
  std::shared_ptr<const engine::SkeletonData> data = skeletontest::LoadTestFigure();
  engine::Skeleton skeleton{data};
  engine::SkeletonGeometry geometry;
};

// Corners are compared index by index, so the same rectangle listed from another starting corner
// fails.
void ExpectCorners(const std::array<glm::vec3, 4>& actual, const std::array<glm::vec3, 4>& expected) {
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "corner " << i);
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f);
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f);
  }
}

TEST_F(SkeletonGeometryTest, QuadsFollowTheDrawOrderAndSkipHiddenSlots) {
  geometry.Build(skeleton, glm::mat4(1.0f));
  // No hat: the default skin has none for the hat slot.
  EXPECT_EQ(SpritesDrawn(), (std::vector<std::string>{"figure/body", "figure/arm", "figure/eye_open"}));

  skeleton.SetSkin(data->FindSkin("Hat/Red"));
  // The numbers are slot indices: hat 3, eye 2, arm 1, body 0. Reversing them puts the hat first,
  // and the transparent eye drops out, leaving hat, arm, body.
  skeleton.SetDrawOrder({3, 2, 1, 0});
  skeleton.SetSlotColor("eye", Color{1.0f, 1.0f, 1.0f, 0.0f});  // transparent: not drawn
  geometry.Build(skeleton, glm::mat4(1.0f));
  EXPECT_EQ(SpritesDrawn(), (std::vector<std::string>{"hats/red", "figure/arm", "figure/body"}));
}

TEST_F(SkeletonGeometryTest, CornersArePlacedByTheBoneTheFigureAndTheNode) {
  // The arm bone stands at (0.5, 1) pointing up; its sprite lies along it from 0 to 0.5, 0.1 wide.
  const std::array<glm::vec3, 4> upright = {glm::vec3{0.55f, 1.0f, 0.0f}, glm::vec3{0.55f, 1.5f, 0.0f},
                                            glm::vec3{0.45f, 1.5f, 0.0f}, glm::vec3{0.45f, 1.0f, 0.0f}};
  struct Case {
    const char* name;
    float scaleX;
    glm::mat4 node;
    std::array<glm::vec3, 4> expected;
  };
  // The corner (0.55, 1, 0) moves to (0.55 + 10, 1 - 2, 0 + 3) = (10.55, -1, 3). Mirroring the
  // figure or turning the node negates x but keeps the corner order.
  const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, -2.0f, 3.0f));
  const Case cases[] = {
      {"as authored", 1.0f, glm::mat4(1.0f), upright},
      {"mirrored figure", -1.0f, glm::mat4(1.0f),
       {glm::vec3{-0.55f, 1.0f, 0.0f}, glm::vec3{-0.55f, 1.5f, 0.0f}, glm::vec3{-0.45f, 1.5f, 0.0f}, glm::vec3{-0.45f, 1.0f, 0.0f}}},
      {"moved node", 1.0f, moved,
       {glm::vec3{10.55f, -1.0f, 3.0f}, glm::vec3{10.55f, -0.5f, 3.0f}, glm::vec3{10.45f, -0.5f, 3.0f}, glm::vec3{10.45f, -1.0f, 3.0f}}},
      {"node turned to face right", 1.0f, glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0)),
       {glm::vec3{-0.55f, 1.0f, 0.0f}, glm::vec3{-0.55f, 1.5f, 0.0f}, glm::vec3{-0.45f, 1.5f, 0.0f}, glm::vec3{-0.45f, 1.0f, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skeleton.SetScaleX(c.scaleX);
    // The mirror is part of the bones' world transforms, so skipping this update would build the
    // previous case's pose.
    skeleton.UpdateWorldTransform();
    geometry.Build(skeleton, c.node);
    ASSERT_EQ(geometry.Quads().size(), 3u);
    EXPECT_EQ(geometry.Quads()[1].slotIndex, 1);
    ExpectCorners(geometry.Quads()[1].corners, c.expected);
  }
}

TEST_F(SkeletonGeometryTest, ColoursMultiplyFigureSlotAndAttachment) {
  skeleton.SetColor(Color{0.5f, 1.0f, 1.0f, 0.5f});
  // Setting the slot's colour replaces the authored one, whose blue is 0. Blue can therefore come
  // out as 1 * 0.25 and green as 1 * 0.5, while red and alpha take their 0.5 from the figure.
  skeleton.SetSlotColor("arm", Color{1.0f, 0.5f, 0.25f, 1.0f});
  geometry.Build(skeleton, glm::mat4(1.0f));
  const Color& arm = geometry.Quads()[1].color;
  EXPECT_FLOAT_EQ(arm.r, 0.5f);
  EXPECT_FLOAT_EQ(arm.g, 0.5f);
  EXPECT_FLOAT_EQ(arm.b, 0.25f);
  EXPECT_FLOAT_EQ(arm.a, 0.5f);
}

TEST_F(SkeletonGeometryTest, DrawItemsUseTheSpritesRegionsAndSkipUnknownSprites) {
  testsupport::EngineFixture f;
  auto& sprites = f.engine.Module<engine::Sprites>();
  const engine::Sprite& body = sprites.AddSolidSprite("figure/body", 6, 10, Color{1, 0, 0, 1});
  sprites.AddSolidSprite("figure/arm", 5, 1, Color{0, 1, 0, 1});
  geometry.Build(skeleton, glm::mat4(1.0f));
  std::vector<engine::DrawItem> items;
  geometry.AppendDrawItems(sprites, engine::SpriteMaskInteraction::VisibleInsideMask, false, items);
  // Three quads give two items, so item indices need not match quad indices once a sprite is
  // skipped.
  ASSERT_EQ(items.size(), 2u);  // the eye's sprite is not there
  EXPECT_EQ(items[0].texture, body.texture.get());
  EXPECT_EQ(items[0].uvs, body.Uvs());
  EXPECT_EQ(items[0].region, glm::ivec4(body.x, body.y, body.width, body.height));
  EXPECT_EQ(items[0].corners, geometry.Quads()[0].corners);
  EXPECT_EQ(items[1].maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_FALSE(items[1].lit);
}

}  // namespace
