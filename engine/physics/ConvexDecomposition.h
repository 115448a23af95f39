#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// Geometry limits shared by shape validation and the physics world.
struct ShapeLimits2D {
  /// Points closer than this (world units) are one point; also the shortest allowed edge.
  static constexpr float kWeldDistance = 0.005f;
  /// Smallest area of a polygon piece, in square world units.
  static constexpr float kMinArea = kWeldDistance * kWeldDistance;
  /// Smallest circle radius, in world units.
  static constexpr float kMinRadius = 0.5f * kWeldDistance;
  /// Most vertices of one convex piece (the physics library's limit).
  static constexpr int kMaxPolygonVertices = 8;
};

/// Convex hull of `points`, counter-clockwise, with welded duplicates and collinear points
/// removed. Fewer than 3 points back means the points have no area.
std::vector<glm::vec2> ConvexHull2D(std::span<const glm::vec2> points);

/// Signed area (positive when counter-clockwise).
float SignedArea2D(std::span<const glm::vec2> points);

/// Splits a simple polygon (either winding) into convex pieces of at most kMaxPolygonVertices
/// vertices, each counter-clockwise. Errors (one readable phrase, no prefix) for fewer than 3
/// distinct points, no area, or edges that cross.
Result<std::vector<std::vector<glm::vec2>>> DecomposePolygon2D(std::span<const glm::vec2> points);

}  // namespace engine
