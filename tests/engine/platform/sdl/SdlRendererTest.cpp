/*
 * Draws scenes through the SDL renderer into an offscreen target and checks them by reading back
 * pixels, counters or a written PNG. One scene is drawn twice from the same fixture, by SDL and by
 * the software backend, and the two images are compared pixel by pixel. The quads of that frame
 * are built once more to find where the two may sample differently, which decides how strictly a
 * pixel is judged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using rendertest::RenderFixture;

// Yields null after recording the error as a test failure, so a caller has to stop with ASSERT_NE
// before using the pointer.
std::unique_ptr<engine::SdlRenderer> Offscreen(int w, int h) {
  auto made = engine::SdlRenderer::CreateOffscreen(w, h);
  EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error());
  return made.ok() ? std::move(*made) : nullptr;
}

// Where SDL's software renderer samples textures its own way: it stretches from the left edge of
// each pixel rather than its centre, and its triangles map a texture range a texel short. Those are
// the textured quads that are turned or drawn at another size than their texels.
std::vector<std::uint8_t> ResampledPixels(const std::vector<engine::ScreenQuad>& quads, int width, int height) {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (const engine::ScreenQuad& q : quads) {
    if (q.texture == nullptr || q.pixelAligned) continue;
    const glm::vec2 a = q.pos[0];
    const glm::vec2 b = q.pos[1];
    const glm::vec2 d = q.pos[3];
    // Corners 1 and 3 are the neighbours of corner 0. Either edge may be the horizontal one, so a
    // quarter turn still counts as axis aligned.
    const bool axisAligned = (a.y == b.y && a.x == d.x) || (a.x == b.x && a.y == d.y);
    const bool sameSize = std::abs(glm::length(b - a) - static_cast<float>(q.region.z)) < 1e-3f &&
                          std::abs(glm::length(d - a) - static_cast<float>(q.region.w)) < 1e-3f;
    if (axisAligned && sameSize) continue;
    glm::vec2 lo = q.pos[0];
    glm::vec2 hi = q.pos[0];
    for (const glm::vec2& p : q.pos) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // The bounding box is marked with a pixel to spare on each side, then clipped to the image:
    // lo.y 10.4 and hi.y 20.6 give rows 9 to 21. For a turned quad this takes in corners it
    // doesn't touch.
    for (int y = std::max(0, static_cast<int>(lo.y) - 1); y < std::min(height, static_cast<int>(hi.y) + 2); ++y) {
      for (int x = std::max(0, static_cast<int>(lo.x) - 1); x < std::min(width, static_cast<int>(hi.x) + 2); ++x) {
        mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 1;
      }
    }
  }
  return mask;
}

// SDL's renderer draws the same frame as the software backend: the same order, masks, light,
// blending and flips. Pixels of resampled quads (see above) may take a neighbouring texel; every
// other pixel must match.
TEST(SdlRenderer, DrawsTheSmallSceneLikeTheSoftwareBackend) {
  RenderFixture fx(rendertest::kGoldenWidth, rendertest::kGoldenHeight);
  rendertest::BuildGoldenScene(fx);
  auto sdl = Offscreen(fx.width, fx.height);
  ASSERT_NE(sdl, nullptr);
  engine::SoftwareBackend software(fx.width, fx.height);

  fx.renderer().RenderFrame(*sdl);
  const engine::Image fromSdl = sdl->ReadPixels();
  fx.renderer().RenderFrame(software);
  const engine::Image& ours = software.Frame();
  std::vector<engine::ScreenQuad> quads;
  fx.renderer().BuildQuads(*fx.camera, {fx.width, fx.height}, quads);
  const std::vector<std::uint8_t> resampled = ResampledPixels(quads, fx.width, fx.height);

  int exactPixels = 0;
  int exactMisses = 0;
  int resampledPixels = 0;
  int resampledMisses = 0;
  for (int y = 0; y < fx.height; ++y) {
    for (int x = 0; x < fx.width; ++x) {
      const bool loose = resampled[static_cast<std::size_t>(y * fx.width + x)] != 0;
      bool matched = false;
      // A loose pixel may match anything in the 3 by 3 block around it, an exact one only itself.
      // The search ends at the first match.
      const int radius = loose ? 1 : 0;
      for (int dy = -radius; dy <= radius && !matched; ++dy) {
        for (int dx = -radius; dx <= radius && !matched; ++dx) {
          const int ox = std::clamp(x + dx, 0, fx.width - 1);
          const int oy = std::clamp(y + dy, 0, fx.height - 1);
          matched = rendertest::Near(rendertest::At(fromSdl, x, y), rendertest::At(ours, ox, oy), 3);
        }
      }
      (loose ? resampledPixels : exactPixels) += 1;
      if (!matched) (loose ? resampledMisses : exactMisses) += 1;
    }
  }
  // Keeps the mask from excusing too much of the picture: over half the pixels have to be in the
  // exact group.
  EXPECT_GT(exactPixels, fx.width * fx.height / 2);
  EXPECT_EQ(exactMisses, 0) << "of " << exactPixels << " pixels sampled one to one";
  // Integer division, so 104 resampled pixels allow 20 misses and none allow none.
  EXPECT_LE(resampledMisses, resampledPixels / 5) << "of " << resampledPixels << " resampled pixels";
  if (exactMisses != 0 || resampledMisses > resampledPixels / 5) {
    const auto dir = std::filesystem::path(::testing::TempDir());
    (void)engine::WritePng(fromSdl, dir / "SmallScene.sdl.png");
    (void)engine::WritePng(ours, dir / "SmallScene.software.png");
    ADD_FAILURE() << "images written to " << dir;
  }
}

TEST(SdlRenderer, BatchesQuadsOfOnePageAndUploadsEachPageOnce) {
  RenderFixture fx(64, 64);
  // Forty sprites cut from one page, and one on a page of its own drawn in the middle of them.
  engine::Image page(8, 8);
  page.Fill(255, 255, 255, 255);
  auto shared = std::make_shared<engine::Texture>(page);
  for (int i = 0; i < 2; ++i) {
    engine::Sprite sprite;
    sprite.texture = shared;
    sprite.x = 4 * i;
    sprite.width = 4;
    sprite.height = 8;
    sprite.pixelsPerUnit = 1.0f;
    fx.sprites().AddSprite(i == 0 ? "Left" : "Right", sprite);
  }
  for (int i = 0; i < 40; ++i) {
    auto* r = fx.f.scene->CreateNode("Item")->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::AssetRef{i % 2 == 0 ? "Left" : "Right"});
    r->SetSortingOrder(i < 20 ? 0 : 2);
    r->node().SetPosition({static_cast<float>(i % 8) * 6.0f - 24.0f, static_cast<float>(i / 8) * 9.0f - 24.0f, 0.0f});
  }
  fx.Rect("Between", rendertest::kRed, {0.0f, 0.0f, 0.0f}, 3, 3)->SetSortingOrder(1);

  auto sdl = Offscreen(64, 64);
  ASSERT_NE(sdl, nullptr);
  // Three frames, because the draw calls are counted for the last one alone, while a page cached
  // anew in each frame would push the cache past two textures.
  for (int frame = 0; frame < 3; ++frame) fx.renderer().RenderFrame(*sdl);
  EXPECT_EQ(sdl->LastFrameDrawCalls(), 3) << "the page's quads, the red one, the page's again";
  EXPECT_EQ(sdl->CachedTextures(), 2u);

  // New pixels on a page reach the screen.
  page.Fill(0, 255, 0, 255);
  // The Texture object stays the same, so the renderer has to notice the new content under a page
  // it has already cached.
  shared->Replace(page);
  fx.renderer().RenderFrame(*sdl);
  const engine::Image image = sdl->ReadPixels();
  // The first item sits at (-24, -24): 24 left of centre column 32 is column 8, and row 55 is the
  // last one above 32 + 24 = 56.
  EXPECT_EQ(rendertest::At(image, 8, 55), (rendertest::Px{0, 255, 0, 255}));
}

TEST(SdlRenderer, WritesWhatItDrewAsAPng) {
  RenderFixture fx;
  fx.Rect("Red", rendertest::kRed, {-20.0f, -15.0f, 0.0f}, 20, 30);
  auto sdl = Offscreen(fx.width, fx.height);
  ASSERT_NE(sdl, nullptr);
  fx.renderer().RenderFrame(*sdl);
  testsupport::TempDir dir;
  ASSERT_TRUE(sdl->WritePng(dir.Path() / "frame.png").ok());
  auto read = engine::ReadPng(dir.Path() / "frame.png");
  ASSERT_TRUE(read.ok()) << read.error();
  // The rect covers the left half, columns 0 to 19 of 40, so one probe falls in it and one well
  // outside.
  EXPECT_EQ(rendertest::At(*read, 5, 5), rendertest::kRed);
  EXPECT_EQ(rendertest::At(*read, 35, 5), rendertest::kBackground);
}

}  // namespace
