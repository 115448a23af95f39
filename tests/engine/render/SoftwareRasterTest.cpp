#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/SoftwareRaster.h"

namespace {

using engine::Image;
using engine::Rgba8;
using engine::ScreenQuad;
using engine::SoftwareRaster;

ScreenQuad Solid(std::array<glm::vec2, 4> pos, Rgba8 color) {
  ScreenQuad q;
  q.pos = pos;
  q.color = color;
  return q;
}

glm::vec2 Rotate(glm::vec2 p, glm::vec2 centre, float degrees) {
  const float a = glm::radians(degrees);
  const glm::vec2 d = p - centre;
  return centre + glm::vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// Quads that share edges must cover each pixel exactly once: half-transparent ones show any pixel
// drawn twice (darker) or missed (untouched).
TEST(SoftwareRaster, QuadsThatShareAnEdgeDrawEveryPixelExactlyOnce) {
  struct Case {
    const char* name;
    float degrees;
    glm::vec2 offset;
  };
  const Case cases[] = {
      {"on whole pixels", 0.0f, {0.0f, 0.0f}},
      {"between pixels", 0.0f, {0.37f, 0.61f}},
      {"turned", 23.0f, {0.2f, 0.1f}},
      {"turned a lot", 131.0f, {0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(64, 64);
    image.Fill(0, 0, 0, 255);
    const glm::vec2 centre(32.0f, 32.0f);
    // A 3 x 3 grid of 10-pixel cells around the centre, each drawn as its own quad.
    for (int gy = -1; gy <= 1; ++gy) {
      for (int gx = -1; gx <= 1; ++gx) {
        std::array<glm::vec2, 4> pos{};
        const glm::vec2 base = centre + c.offset + glm::vec2(gx * 10 - 5, gy * 10 - 5);
        const glm::vec2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i) pos[i] = Rotate(base + corners[i], centre, c.degrees);
        SoftwareRaster::DrawQuad(image, Solid(pos, Rgba8{255, 255, 255, 128}));
      }
    }
    // Inside the grid every pixel is one blend of half white over black: 128.
    int inside = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const int v = image.Pixel(x, y)[0];
        ASSERT_TRUE(v == 0 || v == 128) << "pixel " << x << "," << y << " drew " << v;
        inside += v == 128;
      }
    }
    EXPECT_NEAR(inside, 900, 40) << "the grid's area";
  }
}

TEST(SoftwareRaster, ANonParallelQuadIsTwoTrianglesWithoutSeamOrOverlap) {
  Image image(32, 32);
  image.Fill(0, 0, 0, 255);
  const std::array<glm::vec2, 4> kite = {glm::vec2(4, 4), glm::vec2(28, 6), glm::vec2(20, 28), glm::vec2(6, 18)};
  SoftwareRaster::DrawQuad(image, Solid(kite, Rgba8{255, 255, 255, 128}));
  int covered = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int v = image.Pixel(x, y)[0];
      ASSERT_TRUE(v == 0 || v == 128) << x << "," << y << ": " << v;
      covered += v == 128;
    }
  }
  // The kite's area by the shoelace formula is 368.
  EXPECT_NEAR(covered, 368, 20);
}

TEST(SoftwareRaster, SamplesTheNearestTexelAndNeverLeavesTheQuadsRegion) {
  // A 4 x 1 page: the region is the middle two texels (green, blue) between red neighbours.
  auto page = std::make_shared<engine::Texture>(Image(4, 1));
  engine::Image pixels(4, 1);
  const Rgba8 texels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}};
  for (int x = 0; x < 4; ++x) {
    std::uint8_t* p = pixels.Pixel(x, 0);
    p[0] = texels[x].r;
    p[1] = texels[x].g;
    p[2] = texels[x].b;
    p[3] = 255;
  }
  page->Replace(pixels);
  ScreenQuad q;
  q.texture = page.get();
  // Stretched over 20 pixels, with texture coordinates slightly outside the region, as rounding
  // in a long chain of transforms may leave them.
  q.pos = {glm::vec2(0, 0), glm::vec2(20, 0), glm::vec2(20, 4), glm::vec2(0, 4)};
  q.uv = {glm::vec2(0.249f, 0), glm::vec2(0.751f, 0), glm::vec2(0.751f, 1), glm::vec2(0.249f, 1)};
  q.region = {1, 0, 2, 1};
  Image image(20, 4);
  SoftwareRaster::DrawQuad(image, q);
  for (int x = 0; x < 20; ++x) {
    const std::uint8_t* p = image.Pixel(x, 2);
    EXPECT_EQ(p[0], 0) << "no red from the neighbours at column " << x;
    EXPECT_EQ(p[1], x < 10 ? 255 : 0) << x;
    EXPECT_EQ(p[2], x < 10 ? 0 : 255) << x;
  }
}

TEST(SoftwareRaster, CoverageMarksOnlyTexelsAboveTheCutoff) {
  auto page = std::make_shared<engine::Texture>(Image(2, 1));
  engine::Image pixels(2, 1);
  pixels.Pixel(0, 0)[3] = 100;
  pixels.Pixel(1, 0)[3] = 101;
  page->Replace(pixels);
  ScreenQuad q;
  q.texture = page.get();
  q.pos = {glm::vec2(0, 0), glm::vec2(4, 0), glm::vec2(4, 2), glm::vec2(0, 2)};
  q.uv = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
  std::vector<std::uint8_t> coverage(4 * 2, 0);
  SoftwareRaster::DrawCoverage(coverage, 4, 2, q, 100);
  EXPECT_EQ(coverage, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255}));
}

}  // namespace
