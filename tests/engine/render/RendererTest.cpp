/*
 * Checks the renderer by the pixels it produces: a test places coloured shapes in a fresh fixture,
 * renders them and reads single pixels whose owner can be worked out by hand. The fixture maps one
 * world unit to one pixel, so positions in the scene translate directly into columns and rows.
 * Where pixels cannot tell the whole story, the tests also read the captured log, the last draw
 * list or the camera count. Most render straight to an image, while the last two go through the
 * engine's render phase with an attached backend and through a PNG file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Node;
using engine::SortingGroup;
using engine::SpriteMask;
using engine::SpriteMaskInteraction;
using engine::SpriteRenderer;
using rendertest::At;
using rendertest::kBackground;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::kWhite;
using rendertest::Px;
using rendertest::RenderFixture;

// Two overlapping squares, red made first (earlier in tree order) and blue second; each case sets
// them up differently and names the one that must show where they overlap.
TEST(Renderer, DrawsOverlapsByLayerThenOrderThenDepthThenTreeOrder) {
  // The setup runs once both squares exist, and the expected colour is that of the pixel they
  // share.
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer& red, SpriteRenderer& blue)> setup;
    Px expected;
  };
  const Case cases[] = {
      {"tree order breaks a full tie: later on top", [](SpriteRenderer&, SpriteRenderer&) {}, kBlue},
      {"higher order wins over tree order", [](SpriteRenderer& red, SpriteRenderer&) { red.SetSortingOrder(1); }, kRed},
      {"lower order loses even when later", [](SpriteRenderer&, SpriteRenderer& blue) { blue.SetSortingOrder(-1); },
       kRed},
      {"a later layer wins over any order",
       [](SpriteRenderer& red, SpriteRenderer& blue) {
         // The orders favour blue by 100, so red can only win if the layer is compared before the
         // order.
         red.SetSortingLayerName("Front");
         red.SetSortingOrder(-50);
         blue.SetSortingOrder(50);
       },
       kRed},
      {"an earlier layer loses", [](SpriteRenderer&, SpriteRenderer& blue) { blue.SetSortingLayerName("Back"); }, kRed},
      {"nearer (smaller z) wins over tree order",
       [](SpriteRenderer& red, SpriteRenderer& blue) {
         // The camera looks from z = -20, so red at -1 is nearer than blue at 3. Red would lose a
         // tie, which leaves depth as the only reason for it to win.
         red.node().SetPosition({-5.0f, -5.0f, -1.0f});
         blue.node().SetPosition({0.0f, 0.0f, 3.0f});
       },
       kRed},
      {"order wins over depth",
       [](SpriteRenderer& red, SpriteRenderer& blue) {
         // Depth favours blue by 18 units here, and a lead of 1 in order must still beat it.
         red.node().SetPosition({-5.0f, -5.0f, 9.0f});
         red.SetSortingOrder(1);
         blue.node().SetPosition({0.0f, 0.0f, -9.0f});
       },
       kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case keeps the layers, orders and positions of one setup out of the
    // next.
    RenderFixture fx;
    fx.renderer().SetSortingLayers({"Back", "Default", "Front"});
    // Red covers columns 15..24 and rows 10..19, blue columns 20..29 and rows 5..14, so they share
    // columns 20..24 and rows 10..14.
    SpriteRenderer* red = fx.Rect("Red", kRed, {-5.0f, -5.0f, 0.0f}, 10, 10);
    SpriteRenderer* blue = fx.Rect("Blue", kBlue, {0.0f, 0.0f, 0.0f}, 10, 10);
    c.setup(*red, *blue);
    const engine::Image image = fx.Render();
    EXPECT_EQ(At(image, 22, 12), c.expected) << "overlap";
    // These two pixels prove that both squares were drawn, so the overlap's colour comes from
    // sorting and not from a missing square.
    EXPECT_EQ(At(image, 16, 18), kRed) << "red alone";
    EXPECT_EQ(At(image, 28, 8), kBlue) << "blue alone";
  }
}

TEST(Renderer, SortingLayersPutDefaultFirstUnlessPlacedAndLogUnknownNamesOnce) {
  RenderFixture fx;
  fx.renderer().SetSortingLayers({"Floor", "Default", "Interface"});
  EXPECT_EQ(fx.renderer().SortingLayers(), (std::vector<std::string>{"Floor", "Default", "Interface"}));
  // A repeated name is kept once, and Default is put in front because the list does not place it.
  fx.renderer().SetSortingLayers({"Interface", "Interface"});
  EXPECT_EQ(fx.renderer().SortingLayers(), (std::vector<std::string>{"Default", "Interface"}));

  // An unknown layer draws as Default: the later blue still wins a tie with the red.
  engine::LogCapture log;
  fx.Rect("Red", kRed, {-5.0f, -5.0f, 0.0f}, 10, 10)->SetSortingLayerName("Nowhere");
  fx.Rect("Blue", kBlue, {0.0f, 0.0f, 0.0f}, 10, 10);
  // Three renders but one log line: the warning is given once for the name, not once per frame. If
  // the unknown layer ranked above Default, red would show here.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At(fx.Render(), 22, 12), kBlue);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("RENDER: unknown sorting layer 'Nowhere'"), std::string::npos);
}

// A group is one item outside and a sorted list inside, recursively.
TEST(Renderer, SortingGroupsDrawTheirSubtreeAsOneItemSortedInside) {
  RenderFixture fx;
  Node* group = fx.f.scene->CreateNode("Group");
  group->AddComponent<SortingGroup>()->SetSortingOrder(0);
  // Inside: red has a very high order but the green outside (order 5) still covers it.
  fx.Rect("InRed", kRed, {-15.0f, 0.0f, 0.0f}, 10, 10, group)->SetSortingOrder(100);
  // Green shares columns 10..14 and rows 5..9 with the group's red. Outside, its order 5 meets the
  // group's 0, never the 100 within.
  fx.Rect("OutGreen", kGreen, {-10.0f, 5.0f, 0.0f}, 10, 10)->SetSortingOrder(5);
  // Inside, order still rules: the earlier blue (order 1) covers the later white (order 0).
  fx.Rect("InBlue", kBlue, {0.0f, 0.0f, 0.0f}, 6, 6, group)->SetSortingOrder(1);
  // White comes later in the tree, so it would cover the blue if the orders were ignored.
  fx.Rect("InWhite", kWhite, {3.0f, 3.0f, 0.0f}, 6, 6, group)->SetSortingOrder(0);
  // A nested group at order 2 with a sprite of order -100 inside: above the blue (order 1).
  Node* nested = group->CreateChild("Nested");
  nested->AddComponent<SortingGroup>()->SetSortingOrder(2);
  // The -100 has nothing to compare with inside its own group. Its parent group sees only the
  // nested group's 2.
  fx.Rect("NestedRed", kRed, {4.0f, -2.0f, 0.0f}, 6, 6, nested)->SetSortingOrder(-100);

  const engine::Image image = fx.Render();
  // Each pair of shapes is sampled where it overlaps, and most shapes also where they stand alone,
  // so a shape that was not drawn cannot pass for one that was sorted below.
  EXPECT_EQ(At(image, 12, 7), kGreen) << "the outside item covers the whole group";
  EXPECT_EQ(At(image, 7, 12), kRed) << "the group's red shows where nothing covers it";
  EXPECT_EQ(At(image, 24, 10), kBlue) << "order inside the group";
  EXPECT_EQ(At(image, 27, 9), kWhite);
  EXPECT_EQ(At(image, 25, 13), kRed) << "a nested group sorts by its own order";
  EXPECT_EQ(At(image, 25, 16), kRed);
  EXPECT_EQ(At(image, 21, 12), kBlue);

  // Disabling the group dissolves it: the red (order 100) now comes up above the green.
  group->GetComponent<SortingGroup>()->SetEnabled(false);
  // With the group dissolved, 100 is compared with green's 5 directly, so the same pixel changes
  // colour.
  EXPECT_EQ(At(fx.Render(), 12, 7), kRed);
}

TEST(Renderer, SortingGroupsSortByTheirNodesDepthAmongOtherItems) {
  RenderFixture fx;
  Node* near = fx.f.scene->CreateNode("NearGroup");
  // Only this z of -1 can put the red in front: the orders are equal, and the blue square comes
  // later in the tree and would win a tie.
  near->SetPosition({0.0f, 0.0f, -1.0f});
  near->AddComponent<SortingGroup>();
  // The child's own z says "far", but inside a group only the group's z counts outside it.
  fx.Rect("Child", kRed, {0.0f, 0.0f, 50.0f}, 10, 10, near);
  fx.Rect("Far", kBlue, {5.0f, 5.0f, 2.0f}, 10, 10);
  // The squares share columns 25..29 and rows 5..9. If the child's world z of 49 counted, blue at
  // 2 would cover it.
  EXPECT_EQ(At(fx.Render(), 27, 7), kRed);
}

TEST(Renderer, SkipsInactiveNodesDisabledRenderersAndClearAlpha) {
  RenderFixture fx;
  SpriteRenderer* hidden = fx.Rect("Hidden", kRed, {-10.0f, 0.0f, 0.0f}, 5, 5);
  Node* parent = fx.f.scene->CreateNode("Parent");
  fx.Rect("Child", kGreen, {0.0f, 0.0f, 0.0f}, 5, 5, parent);
  SpriteRenderer* clear = fx.Rect("Clear", kBlue, {10.0f, 0.0f, 0.0f}, 5, 5);
  hidden->SetEnabled(false);
  // The child and its renderer stay enabled themselves; the inactive parent alone must hide them.
  parent->SetActive(false);
  clear->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
  const engine::Image image = fx.Render();
  for (int x : {12, 22, 32}) EXPECT_EQ(At(image, x, 12), kBackground) << "column " << x;
  // The pixels alone could not tell a skipped item from one blended with zero alpha. The empty
  // list shows that nothing was submitted.
  EXPECT_EQ(fx.renderer().LastDrawList().items.size(), 0u);
}

// A 2 x 2 texel sprite (top-left red, top-right green, bottom-left blue, bottom-right white) at 10
// pixels per texel, centred on the origin; each case places it and names the colour of each quarter
// of the image it covers.
TEST(Renderer, FlipsScalesAndRotationsMoveTexelsWhereExpected) {
  // The four colours are given as seen in the image, after flips, rotation and scale have been
  // applied.
  struct Case {
    const char* name;
    bool flipX;
    bool flipY;
    glm::vec3 euler;
    glm::vec3 scale;
    Px topLeft, topRight, bottomLeft, bottomRight;
  };
  const glm::vec3 one(1.0f);
  // In the anticlockwise quarter turn the top right green moves to the top left and the bottom
  // right white to the top right. The cases turned by 180 about y show the sprite from behind, so
  // they also need back faces to be drawn.
  const Case cases[] = {
      {"as drawn", false, false, {0, 0, 0}, one, kRed, kGreen, kBlue, kWhite},
      {"flipX", true, false, {0, 0, 0}, one, kGreen, kRed, kWhite, kBlue},
      {"flipY", false, true, {0, 0, 0}, one, kBlue, kWhite, kRed, kGreen},
      {"both flips", true, true, {0, 0, 0}, one, kWhite, kBlue, kGreen, kRed},
      {"negative x scale", false, false, {0, 0, 0}, {-1, 1, 1}, kGreen, kRed, kWhite, kBlue},
      {"facing right (y = 180)", false, false, {0, 180, 0}, one, kGreen, kRed, kWhite, kBlue},
      {"flipX facing right is as drawn", true, false, {0, 180, 0}, one, kRed, kGreen, kBlue, kWhite},
      {"quarter turn anticlockwise", false, false, {0, 0, 90}, one, kGreen, kWhite, kRed, kBlue},
      {"half turn", false, false, {0, 0, 180}, one, kWhite, kBlue, kGreen, kRed},
      {"quarter turn clockwise", false, false, {0, 0, -90}, one, kBlue, kRed, kWhite, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFixture fx;
    engine::Image texels(2, 2);
    const Px colours[4] = {kRed, kGreen, kBlue, kWhite};
    for (int i = 0; i < 4; ++i) {
      // Row 0 is the top of an image, so i = 0 and 1 fill the upper two texels and 2 and 3 the
      // lower two.
      std::uint8_t* p = texels.Pixel(i % 2, i / 2);
      p[0] = static_cast<std::uint8_t>(colours[i].r);
      p[1] = static_cast<std::uint8_t>(colours[i].g);
      p[2] = static_cast<std::uint8_t>(colours[i].b);
      p[3] = 255;
    }
    // At 0.1 pixels per unit a texel is 10 units wide, which makes the sprite 20 x 20 pixels in
    // this view.
    fx.sprites().AddImageSprite("Quarters", texels, 0.1f);
    Node* node = fx.f.scene->CreateNode("Quarters");
    node->SetLocal({0.0f, 0.0f, 0.0f}, c.euler, c.scale);
    auto* r = node->AddComponent<SpriteRenderer>();
    r->SetSprite(engine::AssetRef{"Quarters"});
    r->SetFlipX(c.flipX);
    r->SetFlipY(c.flipY);
    const engine::Image image = fx.Render();
    // The sprite covers columns 10..29 and rows 5..24.
    EXPECT_EQ(At(image, 15, 10), c.topLeft);
    EXPECT_EQ(At(image, 24, 10), c.topRight);
    EXPECT_EQ(At(image, 15, 19), c.bottomLeft);
    EXPECT_EQ(At(image, 24, 19), c.bottomRight);
    // One pixel beyond each of the four sides must be background, which catches a sprite that is
    // shifted or too large even when its quarters look right.
    EXPECT_EQ(At(image, 9, 10), kBackground);
    EXPECT_EQ(At(image, 30, 19), kBackground);
    EXPECT_EQ(At(image, 15, 4), kBackground);
    EXPECT_EQ(At(image, 24, 25), kBackground);
  }
}

TEST(Renderer, ThePivotSitsAtTheNodeAndFlipsMirrorAboutIt) {
  RenderFixture fx;
  // 10 x 4 pixels with the pivot a quarter from the left and at the bottom.
  fx.sprites().AddSolidSprite("Plank", 10, 4, engine::Color{1, 0, 0, 1}, 1.0f, {0.25f, 0.0f});
  // A quarter of 10 is 2.5, so the sprite reaches 2.5 units left of its node and 7.5 right.
  Node* node = fx.f.scene->CreateNode("Plank");
  node->SetPosition({0.0f, 0.0f, 0.0f});
  auto* r = node->AddComponent<SpriteRenderer>();
  r->SetSprite(engine::AssetRef{"Plank"});
  engine::Image image = fx.Render();
  // World x -2.5 .. 7.5 is pixels 17.5 .. 27.5, whose centres are in columns 17..26; y 0..4 is
  // rows 11..14.
  EXPECT_EQ(At(image, 17, 14), kRed);
  // Both side edges fall exactly on pixel centres. The centre on the left edge is covered and the
  // one on the right edge is not, so the width stays 10 columns and not 11.
  EXPECT_EQ(At(image, 26, 11), kRed);
  EXPECT_EQ(At(image, 16, 14), kBackground);
  EXPECT_EQ(At(image, 27, 14), kBackground);
  EXPECT_EQ(At(image, 22, 15), kBackground);
  r->SetFlipX(true);  // now x -7.5 .. 2.5: columns 12..21
  image = fx.Render();
  // Mirroring about the sprite's middle would leave it in columns 17..26 and fail here.
  EXPECT_EQ(At(image, 12, 12), kRed);
  EXPECT_EQ(At(image, 21, 12), kRed);
  EXPECT_EQ(At(image, 11, 12), kBackground);
  EXPECT_EQ(At(image, 22, 12), kBackground);
}

TEST(Renderer, ColourMultipliesTexelsAndAlphaBlendsSourceOver) {
  RenderFixture fx;
  // All three share order and depth, so tree order matters: the white must be made first for the
  // glass to blend over it.
  fx.Rect("Under", kWhite, {-10.0f, -5.0f, 0.0f}, 20, 10);
  fx.Rect("Tinted", kWhite, {-10.0f, -5.0f, 0.0f}, 10, 10)->SetColor(engine::Color{1.0f, 0.5f, 0.0f, 1.0f});
  fx.Rect("Glass", kBlue, {0.0f, -5.0f, 0.0f}, 10, 10)->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.5f});
  const engine::Image image = fx.Render();
  // Half of 255 is 127.5, which may round either way, hence the tolerance of 1.
  EXPECT_TRUE(rendertest::Near(At(image, 15, 15), Px{255, 128, 0, 255}, 1)) << At(image, 15, 15);
  // Half blue over white.
  EXPECT_TRUE(rendertest::Near(At(image, 25, 15), Px{127, 127, 255, 255}, 1)) << At(image, 25, 15);
}

// An item that asks not to be lit, as the interface layer's will.
class UnlitSquare : public engine::Component, public engine::Renderable {
 public:
  // The interface returns a reference, so the name has to live in a member and not in a temporary.
  const std::string& SortingLayerName() const override { return layer_; }
  std::int32_t SortingOrder() const override { return 0; }
  void CollectDrawItems(engine::RenderContext&, std::vector<engine::DrawItem>& out) const override {
    engine::DrawItem item;
    const glm::vec3 p = node().Position();
    // The corners run anticlockwise from the bottom left, 4 units to a side, starting at the
    // node's world position.
    item.corners = {p, p + glm::vec3(4, 0, 0), p + glm::vec3(4, 4, 0), p + glm::vec3(0, 4, 0)};
    item.lit = false;
    // The list is shared with other renderables, so an item is appended and the rest is left
    // alone.
    out.push_back(item);
  }

 private:
  std::string layer_ = "Default";
};

TEST(Renderer, TheGlobalLightTintsLitItemsOnly) {
  RenderFixture fx;
  fx.Rect("Wall", kWhite, {-10.0f, 0.0f, 0.0f}, 5, 5);
  Node* ui = fx.f.scene->CreateNode("Interface");
  ui->SetPosition({5.0f, 0.0f, 0.0f});
  ui->AddComponent<UnlitSquare>();
  Node* lightNode = fx.f.scene->CreateNode("Light");
  auto* light = lightNode->AddComponent<engine::GlobalLight2D>();
  light->SetColor(engine::Color{1.0f, 0.5f, 0.25f, 1.0f});
  light->SetIntensity(0.8f);

  engine::Image image = fx.Render();
  // White times colour times intensity: 255 x 1 x 0.8 is 204, 255 x 0.5 x 0.8 is 102 and 255 x
  // 0.25 x 0.8 is 51.
  EXPECT_TRUE(rendertest::Near(At(image, 12, 12), Px{204, 102, 51, 255}, 1)) << At(image, 12, 12);
  EXPECT_EQ(At(image, 27, 12), kWhite) << "not lit: drawn as is";

  light->SetEnabled(false);
  // Without an enabled light, lit items keep their own colour and do not turn black.
  EXPECT_EQ(At(fx.Render(), 12, 12), kWhite);
}

TEST(Renderer, AMissingSpriteDrawsNothingAndIsLoggedOncePerKey) {
  RenderFixture fx;
  engine::LogCapture log;
  for (const char* name : {"A", "B"}) {
    auto* r = fx.f.scene->CreateNode(name)->AddComponent<SpriteRenderer>();
    // Both nodes use the same missing key, so they must share one log line.
    r->SetSprite(engine::AssetRef{"Nowhere/Toothbrush"});
  }
  fx.f.scene->CreateNode("C")->AddComponent<SpriteRenderer>()->SetSprite(engine::AssetRef{"Sock"});
  // A renderer that was never given a sprite is not an error and adds no line.
  fx.f.scene->CreateNode("NoSprite")->AddComponent<SpriteRenderer>();
  fx.Rect("Visible", kRed, {5.0f, 0.0f, 0.0f}, 5, 5);
  for (int i = 0; i < 3; ++i) {
    const engine::Image image = fx.Render();
    EXPECT_EQ(At(image, 27, 12), kRed);
    EXPECT_EQ(At(image, 5, 5), kBackground);
  }
  std::vector<std::string> lines = log.Lines();
  // Three renders with three broken nodes give two lines, one for each key. The size is asserted
  // before the lines are indexed.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("RENDER: no sprite 'Nowhere/Toothbrush'"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("RENDER: no sprite 'Sock'"), std::string::npos) << lines[1];

  // Once it exists, the key draws.
  fx.sprites().AddSolidSprite("Sock", 3, 3, engine::Color{0, 1, 0, 1}, 1.0f, {0.0f, 0.0f});
  // The node was not touched since its failed lookups, so a miss must not be remembered as final.
  // The sprite covers columns 20..22 and rows 12..14.
  EXPECT_EQ(At(fx.Render(), 20, 14), kGreen);
}

TEST(Renderer, TheRenderPhaseDrawsEveryCameraIntoTheAttachedBackend) {
  RenderFixture fx;
  // The red fills the first camera's whole view, so any pixel the second camera changes is easy to
  // see.
  fx.Rect("Red", kRed, {-20.0f, -15.0f, 0.0f}, 40, 30);
  // A second camera with a higher depth looks elsewhere and draws over the first.
  Node* second = fx.f.scene->CreateNode("Overlay");
  second->SetPosition({100.0f, 0.0f, -20.0f});
  auto* overlay = second->AddComponent<engine::Camera>();
  // Half of the 30 pixel height keeps one unit to a pixel, so blue lands in columns 20..24 and
  // rows 10..14.
  overlay->SetOrthographicSize(15.0f);
  overlay->SetDepth(1.0f);
  fx.Rect("Blue", kBlue, {100.0f, 0.0f, 0.0f}, 5, 5);

  engine::SoftwareBackend backend(40, 30);
  fx.renderer().SetBackend(&backend);
  fx.f.engine.Frame();
  // The backend is a local made after the fixture and is destroyed before it, so it is detached
  // while both still exist.
  fx.renderer().SetBackend(nullptr);
  // Red here shows that the second camera did not clear away the first one's picture.
  EXPECT_EQ(At(backend.Frame(), 5, 5), kRed);
  EXPECT_EQ(At(backend.Frame(), 22, 12), kBlue);
  EXPECT_EQ(fx.renderer().LastStats().cameras, 2);

  // Detached: frames draw nothing more.
  fx.f.scene->Find("Blue")->SetActive(false);
  fx.f.engine.Frame();
  EXPECT_EQ(At(backend.Frame(), 22, 12), kBlue);
}

TEST(Renderer, WriteScreenshotRendersAtTheScreenSizeOrSaysWhyNot) {
  RenderFixture fx;
  fx.Rect("Red", kRed, {0.0f, 0.0f, 0.0f}, 5, 5);
  testsupport::TempDir dir;
  // The test does not create the shots folder, so writing the file has to do that.
  const auto path = dir.Path() / "shots" / "frame.png";
  ASSERT_TRUE(engine::WriteScreenshot(fx.f.engine, path).ok());
  auto read = engine::ReadPng(path);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->width, RenderFixture::kWidth);
  EXPECT_EQ(read->height, RenderFixture::kHeight);
  // PNG is lossless, so the file must match a direct render byte for byte. That holds because the
  // fixture set the screen to the same size it renders at.
  EXPECT_EQ(read->rgba, fx.Render().rgba);

  // This is the scene's only camera, so nothing is left to render from and the call must return an
  // error with its reason.
  fx.camera->SetEnabled(false);
  const engine::Status none = engine::WriteScreenshot(fx.f.engine, dir.Path() / "none.png");
  ASSERT_FALSE(none.ok());
  EXPECT_NE(none.error().find("RENDER: no enabled camera"), std::string::npos);
}

}  // namespace
