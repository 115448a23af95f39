/*
 * Checks how sprites are looked up by key, drawn from a shared atlas page, and dropped when their
 * atlas goes. The fixture writes one PNG page and one manifest into a temporary folder and points
 * the engine's asset root there, so the tests load real files. Tests of lookups, drawing and
 * reference counts go through the engine's Sprites module, while those of page pixels and broken
 * manifests call SpriteAtlas::Parse directly. The manifest holds two bad entries on purpose, so
 * loading it writes two log lines that a test counting lines has to allow for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using rendertest::At;
using rendertest::kBackground;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::RenderFixture;

// An 8 x 4 page: red in columns 0..3, green in 4..7 of rows 0..1, blue below.
engine::Image Page() {
  engine::Image page(8, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = page.Pixel(x, y);
      const rendertest::Px c = y >= 2 ? kBlue : (x < 4 ? kRed : kGreen);
      p[0] = static_cast<std::uint8_t>(c.r);
      p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b);
      p[3] = 255;
    }
  }
  return page;
}

class SpritesTest : public ::testing::Test {
 protected:
  // The page and the manifest need only the folder, so they are written first; the asset root can
  // be set only once the RenderFixture, which owns the engine, exists. That is why fx_ starts null
  // and is filled in the body.
  SpritesTest() : fx_(nullptr) {
    EXPECT_TRUE(engine::WritePng(Page(), dir_.Path() / "atlases" / "props.png").ok());
    // Red names no scale and takes the atlas's 0.5 pixels per unit, so 4 x 2 pixels become 8 x 4
    // world units; Green's own value of 1 keeps it at 4 x 2. OffThePage would need columns 6..9 of
    // a page whose last column is 7.
    dir_.Write("atlases/Props.json", R"({"format": 1, "pages": ["props.png"], "pixelsPerUnit": 0.5,
      "sprites": {
        "Red": {"x": 0, "y": 0, "w": 4, "h": 2, "pivot": [0, 0]},
        "Green": {"page": 0, "x": 4, "y": 0, "w": 4, "h": 2, "pivot": [0, 0], "pixelsPerUnit": 1},
        "OffThePage": {"x": 6, "y": 0, "w": 4, "h": 2},
        "NoSize": {"x": 0, "y": 0}
      }})");
    fx_ = std::make_unique<RenderFixture>();
    fx_->f.engine.SetAssetRoot(dir_.Path());
  }

  // Declared before fx_, so the folder is still there while the engine shuts down: members are
  // destroyed in reverse order.
  testsupport::TempDir dir_;
  std::unique_ptr<RenderFixture> fx_;
};

TEST_F(SpritesTest, AtlasSpritesResolveByNameByAtlasNameAndByAtlasKey) {
  engine::LogCapture log;
  engine::Sprites& sprites = fx_->sprites();
  ASSERT_TRUE(sprites.LoadAtlasNow("atlases/Props").ok());
  // The two bad entries are left out, one line each; the good ones stay.
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("'OffThePage' region 6,0 4x2 is not inside its 8x4 page"));
  EXPECT_TRUE(log.Contains("'NoSize' needs integer x, y, w, h"));

  const engine::Sprite* red = sprites.Find("Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(sprites.Find("Props/Red"), red);
  EXPECT_EQ(sprites.Find("atlases/Props/Red"), red);
  EXPECT_EQ(red->WorldSize(), glm::vec2(8.0f, 4.0f)) << "the atlas's pixels per unit";
  EXPECT_EQ(sprites.Find("Green")->WorldSize(), glm::vec2(4.0f, 2.0f)) << "the sprite's own";
  // Drops the two lines from loading, so the count below covers only the two failed lookups.
  log.Clear();
  EXPECT_EQ(sprites.Find("Other/Red"), nullptr) << "the atlas name, when given, must match";
  EXPECT_EQ(sprites.Find("OffThePage"), nullptr);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SpritesTest, ASpriteDrawsOnlyItsOwnRegionOfThePage) {
  ASSERT_TRUE(fx_->sprites().LoadAtlasNow("atlases/Props").ok());
  for (const char* key : {"Red", "Green"}) {
    auto* r = fx_->f.scene->CreateNode(key)->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::AssetRef{key});
  }
  fx_->f.scene->Find("Green")->SetPosition({-12.0f, 0.0f, 0.0f});
  const engine::Image image = fx_->Render();
  // Red: 8 x 4 world units at the origin (columns 20..27, rows 11..14), nothing of its neighbours.
  for (int x = 20; x < 28; ++x) {
    // Each texel covers 2 x 2 pixels here. Sampling past the region would show green at column 27
    // or blue at row 14, the sides where Red's neighbours lie on the page.
    for (int y = 11; y < 15; ++y) ASSERT_EQ(At(image, x, y), kRed) << x << "," << y;
  }
  EXPECT_EQ(At(image, 28, 12), kBackground);
  EXPECT_EQ(At(image, 20, 10), kBackground);
  // Green: 4 x 2 at x = -12 (columns 8..11, rows 13..14).
  EXPECT_EQ(At(image, 8, 13), kGreen);
  EXPECT_EQ(At(image, 11, 14), kGreen);
  EXPECT_EQ(At(image, 12, 14), kBackground);
  EXPECT_EQ(At(image, 8, 12), kBackground);
}

TEST_F(SpritesTest, SpritesOfAnAtlasStillLoadingAreNotReportedMissing) {
  engine::LogCapture log;
  engine::Sprites& sprites = fx_->sprites();
  sprites.LoadAtlas("atlases/Props");
  EXPECT_TRUE(sprites.IsLoading());
  auto* r = fx_->f.scene->CreateNode("Red")->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(engine::AssetRef{"Red"});
  fx_->Render();  // may or may not have arrived: either way, no complaint
  // WaitAll has to come before Frame: it lets the background work finish, and the frame then
  // delivers the result. The other way round, the frame could pass with nothing to deliver.
  fx_->f.engine.Assets().WaitAll();
  fx_->f.engine.Frame();  // completions arrive on the main thread during a frame
  EXPECT_FALSE(sprites.IsLoading());
  EXPECT_EQ(At(fx_->Render(), 21, 12), kRed);
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("no sprite"), std::string::npos) << line;
}

TEST_F(SpritesTest, UnloadingAnAtlasStopsItsSpritesAndLoadsAreShared) {
  engine::Sprites& sprites = fx_->sprites();
  ASSERT_TRUE(sprites.LoadAtlasNow("atlases/Props").ok());
  ASSERT_TRUE(sprites.LoadAtlasNow("atlases/Props").ok());
  EXPECT_EQ(sprites.AtlasCount(), 1u);
  // Two loads hold one reference between them, so the single UnloadAtlas below is enough to bring
  // the count to 0. Loading takes the asset key, unloading here the atlas name.
  EXPECT_EQ(fx_->f.engine.Assets().RefCount<engine::SpriteAtlas>("atlases/Props"), 1);
  sprites.UnloadAtlas("Props");
  EXPECT_EQ(sprites.AtlasCount(), 0u);
  EXPECT_EQ(sprites.TryFind("Red"), nullptr);
  EXPECT_EQ(fx_->f.engine.Assets().RefCount<engine::SpriteAtlas>("atlases/Props"), 0);
}

// A page's pixels are read from its file when first wanted, not when the atlas loads: after it is
// let go (a window holds its own copy) it reads the file again; a file that no longer decodes
// draws as nothing, said once.
TEST_F(SpritesTest, APageIsDecodedWhenFirstWantedAndAgainAfterItLetsItsPixelsGo) {
  const std::filesystem::path file = dir_.Path() / "atlases" / "props.png";
  auto atlas = engine::SpriteAtlas::Parse(R"({"format": 1, "pages": ["props.png"], "sprites": {}})",
                                          dir_.Path() / "atlases", "Props");
  ASSERT_TRUE(atlas.ok()) << atlas.error();
  const engine::Texture& page = *(*atlas)->Pages().at(0);
  EXPECT_EQ(page.Width(), 8);
  EXPECT_EQ(page.Height(), 4);
  // Gives -1 for an empty image, so a failed read fails the comparison instead of indexing pixels
  // that are not there.
  auto redAt = [](const engine::Image& image, int x, int y) { return image.Empty() ? -1 : image.Pixel(x, y)[0]; };

  // The file is rewritten after Parse with 7 where Page has 255; reading 255 would mean that the
  // pixels were decoded along with the manifest.
  engine::Image changed = Page();
  changed.Pixel(0, 0)[0] = 7;
  ASSERT_TRUE(engine::WritePng(changed, file).ok());
  EXPECT_EQ(redAt(page.Pixels(), 0, 0), 7) << "read when first wanted";

  changed.Pixel(0, 0)[0] = 9;
  ASSERT_TRUE(engine::WritePng(changed, file).ok());
  EXPECT_EQ(redAt(page.Pixels(), 0, 0), 7) << "kept until let go";
  page.ReleasePixels();
  EXPECT_EQ(redAt(page.Pixels(), 0, 0), 9) << "read again after it was let go";

  dir_.Write("atlases/props.png", "not a picture");
  // Without this release the page would go on serving the 9 it holds and never meet the broken
  // file.
  page.ReleasePixels();
  engine::LogCapture log;
  EXPECT_TRUE(page.Pixels().Empty());
  page.ReleasePixels();
  EXPECT_TRUE(page.Pixels().Empty());
  EXPECT_EQ(log.Lines().size(), 1u) << "said once, not tried again";

  // A page made from pixels in memory keeps them.
  engine::Texture held(Page());
  held.ReleasePixels();
  EXPECT_EQ(held.Pixels().width, 8);
}

TEST_F(SpritesTest, BrokenManifestsFailWithTheReason) {
  struct Case {
    const char* name;
    const char* json;
    const char* reason;
  };
  // Props.json is a file the fixture did write, so that case gets past reading and fails on the
  // content, unlike nope.png.
  const Case cases[] = {
      {"not JSON", "{", "invalid JSON"},
      {"wrong format", R"({"format": 2, "pages": ["props.png"], "sprites": {}})", "\"format\" must be 1"},
      {"no pages", R"({"format": 1, "pages": [], "sprites": {}})", "\"pages\" must be a non-empty array"},
      {"missing page", R"({"format": 1, "pages": ["nope.png"], "sprites": {}})", "cannot read"},
      {"page that is not a PNG", R"({"format": 1, "pages": ["Props.json"], "sprites": {}})", "not a PNG file"},
      {"page outside the folder", R"({"format": 1, "pages": ["../props.png"], "sprites": {}})",
       "is not inside the atlas's folder"},
      {"bad pixels per unit", R"({"format": 1, "pages": ["props.png"], "pixelsPerUnit": 0, "sprites": {}})",
       "\"pixelsPerUnit\" must be a positive number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto atlas = engine::SpriteAtlas::Parse(c.json, dir_.Path() / "atlases", "Broken");
    ASSERT_FALSE(atlas.ok());
    EXPECT_NE(atlas.error().find("RENDER: atlas 'Broken'"), std::string::npos) << atlas.error();
    EXPECT_NE(atlas.error().find(c.reason), std::string::npos) << atlas.error();
  }
  // Through the asset manager: one line that says why, and no atlas.
  engine::LogCapture log;
  dir_.Write("atlases/Broken.json", "{");
  const engine::Status loaded = fx_->sprites().LoadAtlasNow("atlases/Broken");
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find("invalid JSON"), std::string::npos) << loaded.error();
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(fx_->sprites().AtlasCount(), 0u);
}

}  // namespace

namespace {

// Catalogues pair sprites with content by name (a skin's icon is the sprite named like it).
TEST_F(SpritesTest, NamesListsTheSpritesOfAtlasesAndOfMemoryOnce) {
  engine::Sprites& sprites = fx_->sprites();
  ASSERT_TRUE(sprites.LoadAtlasNow("atlases/Props").ok());
  sprites.AddSolidSprite("Made", 2, 2, engine::Color{});
  // The name now has two sources. It is listed once, and after the unload it stays because the
  // sprite made in memory remains.
  sprites.AddSolidSprite("Red", 2, 2, engine::Color{});  // also in the atlas
  EXPECT_EQ(sprites.Names(), (std::vector<std::string>{"Green", "Made", "Red"}));
  sprites.UnloadAtlas("Props");
  EXPECT_EQ(sprites.Names(), (std::vector<std::string>{"Made", "Red"}));
}

}  // namespace
