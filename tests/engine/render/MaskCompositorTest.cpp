/*
 * Renders small scenes and checks single pixels to pin down which renderers a sprite mask clips
 * and when the clipped layers are rebuilt. The mask sits on a container node whose sorting group
 * bounds its reach, and the content's interaction setting picks the side that shows. World
 * positions are in pixels from the screen centre with y up, while image rows count down, so a
 * sprite placed at y 0 ends just above row 15. The caching test keeps one fixture over many
 * frames, because layers are carried from one frame to the next.
 */
#include <gtest/gtest.h>

#include "engine/render/MaskCompositor.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Node;
using engine::SortingGroup;
using engine::SpriteMask;
using engine::SpriteMaskInteraction;
using rendertest::At;
using rendertest::kBackground;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::Px;
using rendertest::RenderFixture;

// A container at the origin: a sorting group whose 10 x 10 mask covers columns 20..29, rows 5..14.
struct Container {
  explicit Container(RenderFixture& fx, const char* name = "Box", glm::vec3 pos = {0.0f, 0.0f, 0.0f}) {
    node = fx.f.scene->CreateNode(name);
    node->SetPosition(pos);
    node->AddComponent<SortingGroup>();
    mask = node->AddComponent<SpriteMask>();
    mask->SetSprite(engine::AssetRef{fx.Solid(rendertest::kWhite, 10, 10)});
  }
  Node* node = nullptr;
  SpriteMask* mask = nullptr;
};

// A 20 x 10 red sprite from column 15 to 34 is half inside the mask; where it is placed and how it
// reacts decide which half shows.
TEST(MaskCompositor, MasksClipOnlyTheRenderersOfTheirGroupThatAskForIt) {
  enum class Place { InContainer, InNestedGroup, InSiblingGroup, AtSceneLevel };
  struct Case {
    const char* name;
    Place place;
    SpriteMaskInteraction interaction;
    Px insideMask;
    Px outsideMask;
  };
  const Case cases[] = {
      {"no interaction: drawn whole", Place::InContainer, SpriteMaskInteraction::None, kRed, kRed},
      {"visible inside", Place::InContainer, SpriteMaskInteraction::VisibleInsideMask, kRed, kBackground},
      {"visible outside", Place::InContainer, SpriteMaskInteraction::VisibleOutsideMask, kBackground, kRed},
      {"a nested group obeys the container's mask", Place::InNestedGroup, SpriteMaskInteraction::VisibleInsideMask,
       kRed, kBackground},
      {"another group without masks: inside shows nothing", Place::InSiblingGroup,
       SpriteMaskInteraction::VisibleInsideMask, kBackground, kBackground},
      {"the container's mask does not reach the scene", Place::AtSceneLevel, SpriteMaskInteraction::VisibleOutsideMask,
       kRed, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case, so no mask or cached layer carries over.
    RenderFixture fx;
    Container box(fx);
    Node* parent = nullptr;
    switch (c.place) {
      case Place::InContainer:
        parent = box.node;
        break;
      case Place::InNestedGroup:
        parent = box.node->CreateChild("Toy");
        parent->AddComponent<SortingGroup>();
        break;
      case Place::InSiblingGroup:
        parent = fx.f.scene->CreateNode("Shelf");
        parent->AddComponent<SortingGroup>();
        break;
      case Place::AtSceneLevel:
        break;
    }
    fx.Rect("Content", kRed, {-5.0f, 0.0f, 0.0f}, 20, 10, parent)->SetMaskInteraction(c.interaction);
    const engine::Image image = fx.Render();
    // 20 and 29 are the first and last columns under the mask, 19 and 30 their outer neighbours,
    // so a shift by one pixel fails.
    for (int x : {20, 25, 29}) EXPECT_EQ(At(image, x, 10), c.insideMask) << "column " << x;
    for (int x : {15, 19, 30, 34}) EXPECT_EQ(At(image, x, 10), c.outsideMask) << "column " << x;
    EXPECT_EQ(At(image, 25, 4), kBackground);
  }
}

TEST(MaskCompositor, KeepsTheOrderAroundMaskedRunsAndTheirTransparency) {
  RenderFixture fx;
  Container box(fx);
  // Back (order 0), masked contents (1, half transparent), front lip (2) over the contents.
  fx.Rect("Back", kGreen, {0.0f, 0.0f, 0.0f}, 10, 10, box.node);
  auto* contents = fx.Rect("Contents", kRed, {-5.0f, 0.0f, 0.0f}, 20, 10, box.node);
  contents->SetSortingOrder(1);
  contents->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  contents->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.5f});
  fx.Rect("Lip", rendertest::kBlue, {0.0f, 0.0f, 0.0f}, 10, 3, box.node)->SetSortingOrder(2);
  const engine::Image image = fx.Render();
  // Half red over green is 127.5 in both channels, hence the tolerance of 1. Applying the opacity
  // twice, in the layer and again on the frame, would leave red near 64. Row 8 is clear of the
  // lip, which covers rows 12 to 14.
  EXPECT_TRUE(rendertest::Near(At(image, 25, 8), Px{128, 127, 0, 255}, 1)) << At(image, 25, 8);
  EXPECT_EQ(At(image, 25, 13), rendertest::kBlue);
  EXPECT_EQ(At(image, 17, 8), kBackground);
}

TEST(MaskCompositor, MaskTexelsCoverOnlyAboveTheAlphaCutoff) {
  RenderFixture fx;
  // Ten columns of rising alpha: 0, 28, 56, ... 252.
  engine::Image ramp(10, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) ramp.Pixel(x, y)[3] = static_cast<std::uint8_t>(x * 28);
  }
  fx.sprites().AddImageSprite("Ramp", ramp, 1.0f, {0.0f, 0.0f});
  Container box(fx);
  box.mask->SetSprite(engine::AssetRef{"Ramp"});
  box.mask->SetAlphaCutoff(0.5f);  // 128: columns with alpha 140 and up cover
  fx.Rect("Content", kRed, {0.0f, 0.0f, 0.0f}, 10, 10, box.node)
      ->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  const engine::Image image = fx.Render();
  for (int column = 0; column < 10; ++column) {
    // 112 in column 4 stays below the cutoff and 140 in column 5 passes it, so the red starts at
    // screen column 25.
    const bool covered = column * 28 > 128;
    EXPECT_EQ(At(image, 20 + column, 10), covered ? kRed : kBackground) << "mask column " << column;
  }
}

TEST(MaskCompositor, ReusesAnUnchangedLayerAndRebuildsItWhenAnythingMoves) {
  RenderFixture fx;
  Container box(fx);
  auto* content = fx.Rect("Content", kRed, {-5.0f, 0.0f, 0.0f}, 20, 10, box.node);
  content->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  // Its counters describe the latest frame alone, so they are read right after the Render they
  // belong to.
  const engine::MaskCompositor& compositor = fx.renderer().Compositor();

  EXPECT_EQ(At(fx.Render(), 25, 10), kRed);
  EXPECT_EQ(compositor.LastFrameBuilt(), 1);
  EXPECT_EQ(At(fx.Render(), 25, 10), kRed);
  EXPECT_EQ(compositor.LastFrameBuilt(), 0);
  EXPECT_EQ(compositor.LastFrameReused(), 1);

  // The content moves down by 6: its top rows inside the mask are now empty.
  content->node().SetLocalPosition({-5.0f, -6.0f, 0.0f});
  engine::Image image = fx.Render();
  EXPECT_EQ(compositor.LastFrameBuilt(), 1);
  // The content now spans rows 11 to 20 and the mask still ends at row 14, leaving rows 11 to 14.
  EXPECT_EQ(At(image, 25, 6), kBackground);
  EXPECT_EQ(At(image, 25, 14), kRed);

  // The mask moves with its container: the content now shows further right.
  box.node->SetPosition({4.0f, 0.0f, 0.0f});
  // The local x goes from -5 to -9 to cancel the container's move by 4, so the content stays on
  // columns 15 to 34 while the mask shifts to 24 to 33.
  content->node().SetLocalPosition({-9.0f, -6.0f, 0.0f});
  image = fx.Render();
  EXPECT_EQ(At(image, 22, 14), kBackground);
  EXPECT_EQ(At(image, 33, 14), kRed);

  // A new colour is a new layer as well.
  content->SetColor(engine::Color{0.5f, 1.0f, 1.0f, 1.0f});
  // The colour multiplies the texels: 0.5 x 255 rounds up to 128.
  EXPECT_EQ(At(fx.Render(), 33, 14), (Px{128, 0, 0, 255}));

  // Layers that are no longer drawn are let go.
  content->SetEnabled(false);
  // Two frames, so a layer may outlive the first frame that doesn't draw it but must be gone after
  // the second.
  fx.Render();
  fx.Render();
  EXPECT_EQ(compositor.CachedLayers(), 0u);
}

}  // namespace
