/*
 * Packs numbered test sprites with PackSprites and checks the placements and page pixels that come
 * back. The sprites carry their own id and coordinates in their colours, so reading a page at a
 * placement tells which source pixel landed there. Inputs go in as pointers beside a parallel list
 * of names, and placement i answers to input i. The tests cover layout and page limits, the border
 * copied from edge pixels, sprites too big for a page, and repeatable results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/atlas/AtlasPacker.h"

namespace {

using atlas::Image;
using atlas::PackOptions;
using atlas::PackSprites;

// A sprite whose every pixel says which sprite and where: r = id, g = x, b = y, a = 255.
Image Numbered(int id, int w, int h) {
  // Coordinates are stored modulo 256, so column 299 of a 300 px wide sprite holds 43. A test that
  // compares such a sprite must cast the expected coordinate the same way.
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.At(x, y);
      p[0] = static_cast<std::uint8_t>(id);
      p[1] = static_cast<std::uint8_t>(x);
      p[2] = static_cast<std::uint8_t>(y);
      p[3] = 255;
    }
  }
  return img;
}

struct Sizes {
  const char* name;
  std::vector<std::pair<int, int>> sizes;
  int pageSize;
  int extrude;
  int spacing;
  std::size_t minPages;
};

// Clearing the lowest set bit of a power of two leaves zero: 64 & 63 is 0, while 96 & 95 is 64.
// The v > 0 test is needed because 0 would pass the bit test too.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

TEST(AtlasPacker, PlacesEverySpriteWithItsBorderWithoutOverlapsAndWithinItsPage) {
  // The last number is a lower bound on pages. A 26 px square with its 1 px border takes 28, so
  // two with a 2 px gap take 58 of 64 and three would need 88; a page holds 4, and 40 squares need
  // 10 pages. The 60 px sprite takes 60 + 2 + 2 = 64, which leaves no room for the 10 px one.
  const Sizes cases[] = {
      {"one sprite", {{10, 20}}, 2048, 2, 2, 1},
      {"mixed sizes", {{64, 128}, {128, 64}, {1, 1}, {300, 20}, {20, 300}, {50, 50}, {50, 50}, {7, 93}}, 2048, 2, 2, 1},
      {"many equal squares over several small pages", std::vector<std::pair<int, int>>(40, {26, 26}), 64, 1, 2, 10},
      {"a sprite that fills a page exactly", {{60, 60}, {10, 10}}, 64, 1, 2, 2},
      {"no border at all", {{16, 16}, {16, 16}, {16, 16}, {16, 16}}, 32, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Image> images;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      images.push_back(Numbered(static_cast<int>(i + 1), c.sizes[i].first, c.sizes[i].second));
      names.push_back("s" + std::to_string(i));
    }
    // The pointers are taken once images is complete, because a push_back that reallocates the
    // vector would leave earlier ones dangling.
    std::vector<const Image*> inputs;
    for (const auto& img : images) inputs.push_back(&img);
    auto packed = PackSprites(inputs, names, PackOptions{c.pageSize, c.extrude, c.spacing});
    ASSERT_TRUE(packed) << packed.error();
    ASSERT_EQ(packed->placements.size(), images.size());
    EXPECT_GE(packed->pages.size(), c.minPages);
    for (const auto& page : packed->pages) {
      EXPECT_LE(page.width, c.pageSize);
      EXPECT_LE(page.height, c.pageSize);
      EXPECT_TRUE(IsPowerOfTwo(page.width) && IsPowerOfTwo(page.height)) << page.width << " x " << page.height;
    }
    const int e = c.extrude;
    for (std::size_t i = 0; i < images.size(); ++i) {
      const auto& a = packed->placements[i];
      ASSERT_LT(static_cast<std::size_t>(a.page), packed->pages.size());
      const Image& page = packed->pages[static_cast<std::size_t>(a.page)];
      EXPECT_EQ(a.w, images[i].width);
      EXPECT_EQ(a.h, images[i].height);
      // The extruded border is inside the page too.
      EXPECT_GE(a.x - e, 0);
      EXPECT_GE(a.y - e, 0);
      EXPECT_LE(a.x + a.w + e, page.width);
      EXPECT_LE(a.y + a.h + e, page.height);
      // Starting at i + 1 compares each pair once, and a gap along one axis is enough. With 26 px
      // squares, extrude 1 and spacing 2, a sprite at x = 1 reaches 1 + 26 + 1 + 2 = 30, so a
      // neighbour to its right starts at x = 31 or later.
      for (std::size_t j = i + 1; j < images.size(); ++j) {
        const auto& b = packed->placements[j];
        if (a.page != b.page) continue;
        // Borders plus spacing never meet: the gap between extruded edges is at least `spacing`.
        const bool apart = a.x + a.w + e + c.spacing <= b.x - e || b.x + b.w + e + c.spacing <= a.x - e ||
                           a.y + a.h + e + c.spacing <= b.y - e || b.y + b.h + e + c.spacing <= a.y - e;
        EXPECT_TRUE(apart) << names[i] << " and " << names[j];
      }
      // The page holds exactly the sprite's pixels at its region.
      for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
          const std::uint8_t* p = page.At(a.x + x, a.y + y);
          ASSERT_EQ(p[0], static_cast<std::uint8_t>(i + 1));
          ASSERT_EQ(p[1], static_cast<std::uint8_t>(x));
          ASSERT_EQ(p[2], static_cast<std::uint8_t>(y));
        }
      }
    }
  }
}

TEST(AtlasPacker, ExtrudesEdgePixelsIntoTheBorderAndLeavesTheSpacingClear) {
  Image sprite = Numbered(9, 4, 3);
  std::vector<const Image*> inputs{&sprite, &sprite};
  auto packed = PackSprites(inputs, {"a", "b"}, PackOptions{64, 2, 3});
  ASSERT_TRUE(packed) << packed.error();
  const auto& p = packed->placements[0];
  const Image& page = packed->pages[0];
  // The expected source pixel is the offset clamped to the sprite: (5, 4) on the 4 x 3 sprite
  // becomes (3, 2).
  struct Probe {
    int dx;
    int dy;
    int sx;
    int sy;
  };
  // Page offsets from the sprite's top-left and the sprite pixel that must be found there.
  const Probe probes[] = {
      {-1, 0, 0, 0}, {-2, 0, 0, 0},    // left edge repeated twice
      {-2, -2, 0, 0},                  // top-left corner
      {4, 1, 3, 1},  {5, 1, 3, 1},     // right edge
      {5, 4, 3, 2},                    // bottom-right corner
      {1, -1, 1, 0}, {2, 4, 2, 2},     // top and bottom edges
  };
  for (const auto& probe : probes) {
    SCOPED_TRACE(std::to_string(probe.dx) + "," + std::to_string(probe.dy));
    const std::uint8_t* px = page.At(p.x + probe.dx, p.y + probe.dy);
    EXPECT_EQ(px[0], 9);
    EXPECT_EQ(px[1], probe.sx);
    EXPECT_EQ(px[2], probe.sy);
    EXPECT_EQ(px[3], 255);
  }
  // Beyond the extrusion of both sprites, the spacing stays transparent.
  const auto& q = packed->placements[1];
  int clear = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      // Half-open bounds of the sprite plus its 2 px border: 4 + 2 = 6 across and 3 + 2 = 5 down.
      const bool nearA = x >= p.x - 2 && x < p.x + 6 && y >= p.y - 2 && y < p.y + 5;
      const bool nearB = x >= q.x - 2 && x < q.x + 6 && y >= q.y - 2 && y < q.y + 5;
      if (nearA || nearB) continue;
      EXPECT_EQ(page.At(x, y)[3], 0) << x << "," << y;
      ++clear;
    }
  }
  // Without this count the loop would also pass if it had skipped the whole page.
  EXPECT_GT(clear, 0);
}

TEST(AtlasPacker, ASpriteBiggerThanAPageIsAnErrorNamingIt) {
  struct Case {
    const char* name;
    int w;
    int h;
    bool fits;
  };
  // A 64 px page with 2 px extrusion on both sides and 2 px spacing leaves 58 px.
  const Case cases[] = {{"fits exactly", 58, 58, true}, {"one pixel too wide", 59, 10, false}, {"one pixel too high", 10, 59, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image big = Numbered(1, c.w, c.h);
    Image small = Numbered(2, 4, 4);
    // The small sprite fits and comes first, so the error has to pick out the culprit, not just
    // the first input.
    auto packed = PackSprites({&small, &big}, {"art/objects/Small.svg", "art/objects/Huge.svg"}, PackOptions{64, 2, 2});
    if (c.fits) {
      EXPECT_TRUE(packed) << packed.error();
      continue;
    }
    ASSERT_FALSE(packed);
    EXPECT_EQ(packed.error().rfind("ATLAS: art/objects/Huge.svg: ", 0), 0u) << packed.error();
    EXPECT_NE(packed.error().find("bigger than a page"), std::string::npos);
  }
}

TEST(AtlasPacker, TheSameInputPacksTheSameWay) {
  std::vector<Image> images;
  // Sizes run from 5 to 44 px. The steps 7 and 13 share no factor with 40, so no two widths are
  // equal and no two heights are.
  for (int i = 0; i < 30; ++i) images.push_back(Numbered(i, 5 + (i * 7) % 40, 5 + (i * 13) % 40));
  std::vector<const Image*> inputs;
  std::vector<std::string> names;
  for (const auto& img : images) {
    inputs.push_back(&img);
    // The shared name gives the packer nothing to order the sprites by.
    names.push_back("n");
  }
  auto first = PackSprites(inputs, names, PackOptions{128, 2, 2});
  auto second = PackSprites(inputs, names, PackOptions{128, 2, 2});
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->pages.size(), second->pages.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(first->placements[i].page, second->placements[i].page);
    EXPECT_EQ(first->placements[i].x, second->placements[i].x);
    EXPECT_EQ(first->placements[i].y, second->placements[i].y);
  }
  for (std::size_t p = 0; p < first->pages.size(); ++p) EXPECT_EQ(first->pages[p].rgba, second->pages[p].rgba);
}

}  // namespace
