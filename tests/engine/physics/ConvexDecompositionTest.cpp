/*
 * Checks the splitting of polygons into convex pieces, the refusal of unusable ones and the convex
 * hull, as plain geometry with no physics world. A split is judged by rules and not by its exact
 * pieces: each must be convex, counter-clockwise and within the vertex limit, and their areas must
 * add up to that of the input. That leaves the way a polygon is cut free to change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/ConvexDecomposition.h"

namespace {

using engine::ShapeLimits2D;
using Polygon = std::vector<glm::vec2>;

// The corners of a regular n-gon, counter-clockwise from (r, 0).
Polygon Circle(int n, float r) {
  Polygon p;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

struct SplitCase {
  const char* name;
  Polygon points;
  std::size_t pieces;  // 0: more than one, any number
};

TEST(ConvexDecomposition, PiecesAreConvexSmallCounterClockwiseAndCoverTheArea) {
  Polygon u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  Polygon uClockwise(u.rbegin(), u.rend());
  Polygon comb;  // 9 teeth along the top
  comb.push_back({0, 0});
  comb.push_back({18, 0});
  // Runs from right to left to stay counter-clockwise: (18, 2), (17, 1), (16, 2) and so on to (1,
  // 1), with the tips at even x.
  for (int i = 17; i >= 0; --i) comb.push_back({static_cast<float>(i + 1), i % 2 == 0 ? 1.0f : 2.0f});
  const std::vector<SplitCase> cases = {
      {"a triangle stays whole", {{0, 0}, {1, 0}, {0, 1}}, 1},
      {"a convex octagon stays whole", Circle(8, 1.0f), 1},
      {"a convex 12-gon is split", Circle(12, 1.0f), 0},
      {"a U", u, 0},
      {"a clockwise U", uClockwise, 0},
      {"a comb", comb, 0},
      {"a square with a point on one side", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 1},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = engine::DecomposePolygon2D(c.points);
    ASSERT_TRUE(result.ok()) << result.error();
    const auto& pieces = result.value();
    if (c.pieces != 0) {
      EXPECT_EQ(pieces.size(), c.pieces);
    } else {
      EXPECT_GT(pieces.size(), 1u);
    }
    float area = 0.0f;
    for (const auto& piece : pieces) {
      ASSERT_GE(piece.size(), 3u);
      EXPECT_LE(static_cast<int>(piece.size()), ShapeLimits2D::kMaxPolygonVertices);
      for (std::size_t i = 0; i < piece.size(); ++i) {
        const glm::vec2 a = piece[i];
        const glm::vec2 b = piece[(i + 1) % piece.size()];
        const glm::vec2 d = piece[(i + 2) % piece.size()];
        const glm::vec2 e1 = b - a;
        const glm::vec2 e2 = d - b;
        // The cross product of two edges in turn is positive for a left turn and 0 on a straight
        // line. The slack leaves room for rounding.
        EXPECT_GE(e1.x * e2.y - e1.y * e2.x, -1e-5f) << "piece turns right at vertex " << i + 1;
      }
      area += engine::SignedArea2D(piece);
    }
    // The clockwise U has a signed area of -7 while its pieces add up to +7, hence the absolute
    // value.
    EXPECT_NEAR(area, std::fabs(engine::SignedArea2D(c.points)), 1e-3f);
  }
}

TEST(ConvexDecomposition, BadPolygonsAreRefusedWithAReason) {
  // Close points are merged before they are counted, so (1, 0) and (1, 0.002) are one. The
  // four-point crossing has a signed area of 0, yet the crossing is the reason given.
  const std::vector<std::pair<Polygon, std::string>> cases = {
      {{}, "has 0 distinct points; a polygon needs at least 3"},
      {{{1, 1}}, "has 1 distinct point; a polygon needs at least 3"},
      {{{0, 0}, {1, 0}, {1, 0.002f}}, "has 2 distinct points; a polygon needs at least 3"},
      {{{0, 0}, {1, 0}, {2, 0}}, "has no area"},
      {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "has edges that cross each other"},
      {{{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "has edges that cross each other"},  // touches its own edge
  };
  for (const auto& [points, reason] : cases) {
    SCOPED_TRACE(reason);
    auto result = engine::DecomposePolygon2D(points);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), reason);
  }
}

TEST(ConvexDecomposition, HullDropsDuplicatesAndPointsOnTheOutline) {
  // Here (0, 0.001) merges with (0, 0), (1, 0) lies on the bottom side and (1, 1) is inside.
  const Polygon hull = engine::ConvexHull2D(Polygon{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 0.001f}});
  // Order is compared too: counter-clockwise from (0, 0).
  EXPECT_EQ(hull, (Polygon{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

}  // namespace
