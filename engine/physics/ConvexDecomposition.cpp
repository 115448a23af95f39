/*
 * Cleans up point loops and turns them into convex counter-clockwise pieces for the physics world.
 * A loop is welded, stripped of flat vertices, checked for crossings and area, and wound
 * counter-clockwise; if it is already small and convex it is returned whole. Otherwise it is cut
 * into triangles by ear clipping, and triangles that share a diagonal are glued together while the
 * result stays convex and within the vertex limit. During the split, pieces are lists of indices
 * into the cleaned loop, so shared corners are matched exactly and not by distance.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }
// Twice the signed area of triangle abc: positive when c lies left of the line a to b, negative
// when right, zero when on it.
float Orient(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) { return Cross(b - a, c - a); }

bool Near(const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 d = a - b;
  return glm::dot(d, d) < ShapeLimits2D::kWeldDistance * ShapeLimits2D::kWeldDistance;
}

// A turn this flat (sine of the angle) counts as a straight line.
constexpr float kFlatSine = 1e-5f;

// The cross product equals both edge lengths times the sine of the turn, so the test does not
// depend on scale. The sine is also near zero for a half turn, which is how spikes are caught, and
// a zero-length edge counts as flat.
bool IsFlat(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  const glm::vec2 e1 = b - a;
  const glm::vec2 e2 = c - b;
  return std::fabs(Cross(e1, e2)) <= kFlatSine * glm::length(e1) * glm::length(e2);
}

// Consecutive near-duplicates (the last point against the first too) become one point.
std::vector<glm::vec2> WeldLoop(std::span<const glm::vec2> points) {
  std::vector<glm::vec2> out;
  out.reserve(points.size());
  for (const glm::vec2& p : points) {
    // Compared with the last point kept, not the last one read, so a long run of tiny steps still
    // yields a point once it has drifted far enough.
    if (out.empty() || !Near(out.back(), p)) out.push_back(p);
  }
  while (out.size() > 1 && Near(out.back(), out.front())) out.pop_back();
  return out;
}

// Vertices on a straight run (or a spike folding back on itself) add nothing but trouble.
void RemoveFlatVertices(std::vector<glm::vec2>& loop) {
  bool removed = true;
  while (removed && loop.size() >= 3) {
    removed = false;
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec2& a = loop[(i + n - 1) % n];
      const glm::vec2& b = loop[i];
      const glm::vec2& c = loop[(i + 1) % n];
      if (IsFlat(a, b, c)) {
        loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        // The erase invalidates n and the references, and gives the neighbours new angles, so the
        // scan starts again from the beginning.
        break;
      }
    }
  }
}

// A bounding box test only. It is valid for a p already known to be on the line through a and b,
// which SegmentsTouch ensures with a zero orientation.
bool OnSegment(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
  const float o1 = Orient(a, b, c);
  const float o2 = Orient(a, b, d);
  const float o3 = Orient(c, d, a);
  const float o4 = Orient(c, d, b);
  // A proper crossing has each segment's ends strictly on opposite sides of the other. The return
  // below adds the cases where an end lies exactly on the other segment.
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a)) ||
         (o4 == 0 && OnSegment(c, d, b));
}

bool HasCrossingEdges(const std::vector<glm::vec2>& loop) {
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share a vertex by construction.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (SegmentsTouch(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n])) return true;
    }
  }
  return false;
}

bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  // Counter-clockwise triangle; points on an edge count as inside so that no diagonal grazes a vertex.
  return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

// Expects counter-clockwise indices, where a right turn means a reflex corner. The small tolerance
// lets nearly straight corners pass.
bool IsConvexLoop(const std::vector<glm::vec2>& pts, const std::vector<int>& poly) {
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2& a = pts[static_cast<std::size_t>(poly[(i + n - 1) % n])];
    const glm::vec2& b = pts[static_cast<std::size_t>(poly[i])];
    const glm::vec2& c = pts[static_cast<std::size_t>(poly[(i + 1) % n])];
    if (Cross(b - a, c - b) < -kFlatSine * glm::length(b - a) * glm::length(c - b)) return false;
  }
  return true;
}

// Glues p1 and p2 along the diagonal u->v of p1 (v->u in p2).
std::vector<int> Glue(const std::vector<int>& p1, const std::vector<int>& p2, int u, int v) {
  auto rotateTo = [](const std::vector<int>& p, int first) {
    std::vector<int> r(p.size());
    const auto at = static_cast<std::size_t>(std::find(p.begin(), p.end(), first) - p.begin());
    for (std::size_t i = 0; i < p.size(); ++i) r[i] = p[(at + i) % p.size()];
    return r;
  };
  // Example: p1 {0, 1, 2} and p2 {0, 2, 3} share u = 2, v = 0. Rotated they are {0, 1, 2} and {2,
  // 3, 0}; dropping both ends of the second, which the first already has, gives {0, 1, 2, 3}.
  std::vector<int> merged = rotateTo(p1, v);        // v ... u
  const std::vector<int> second = rotateTo(p2, u);  // u ... v
  merged.insert(merged.end(), second.begin() + 1, second.end() - 1);
  return merged;
}

// Two counter-clockwise neighbours run along their common edge in opposite directions, so the edge
// a to b of p1 is looked for as b to a in p2.
bool SharedDiagonal(const std::vector<int>& p1, const std::vector<int>& p2, int& u, int& v) {
  for (std::size_t i = 0; i < p1.size(); ++i) {
    const int a = p1[i];
    const int b = p1[(i + 1) % p1.size()];
    for (std::size_t j = 0; j < p2.size(); ++j) {
      if (p2[j] == b && p2[(j + 1) % p2.size()] == a) {
        u = a;
        v = b;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

float SignedArea2D(std::span<const glm::vec2> points) {
  float twice = 0.0f;
  // The modulo closes the loop from the last point to the first; with no points the body is not
  // entered and the area is 0.
  for (std::size_t i = 0; i < points.size(); ++i) twice += Cross(points[i], points[(i + 1) % points.size()]);
  return 0.5f * twice;
}

std::vector<glm::vec2> ConvexHull2D(std::span<const glm::vec2> points) {
  std::vector<glm::vec2> pts;
  pts.reserve(points.size());
  for (const glm::vec2& p : points) {
    // The input is an unordered cloud, so a point is tested against all kept points and not just
    // the previous one.
    if (std::none_of(pts.begin(), pts.end(), [&](const glm::vec2& q) { return Near(p, q); })) pts.push_back(p);
  }
  if (pts.size() < 3) return pts;
  std::sort(pts.begin(), pts.end(),
            [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Monotone chain; popping on "not a left turn" drops collinear points as well.
  std::vector<glm::vec2> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Orient(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain runs back from the second last point. The bound lower = k + 1 stops the
  // popping from eating into the finished lower chain.
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Orient(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain ends by adding the starting point a second time, so the last entry is dropped.
  hull.resize(k - 1);
  std::vector<glm::vec2> loop(hull.begin(), hull.end());
  // The chain drops only turns that are not left at all; corners that are left but flat within
  // tolerance go here.
  RemoveFlatVertices(loop);
  return loop;
}

Result<std::vector<std::vector<glm::vec2>>> DecomposePolygon2D(std::span<const glm::vec2> points) {
  std::vector<glm::vec2> loop = WeldLoop(points);
  if (loop.size() < 3) {
    return Error{"has " + std::to_string(loop.size()) + (loop.size() == 1 ? " distinct point" : " distinct points") +
                 "; a polygon needs at least 3"};
  }
  RemoveFlatVertices(loop);
  if (loop.size() < 3) return Error{"has no area"};
  // Crossing first: a symmetric bow tie has a signed area of zero.
  if (HasCrossingEdges(loop)) return Error{"has edges that cross each other"};
  if (std::fabs(SignedArea2D(loop)) < ShapeLimits2D::kMinArea) return Error{"has no area"};
  // IsConvexLoop, the ear test and InTriangle below all assume counter-clockwise order.
  if (SignedArea2D(loop) < 0.0f) std::reverse(loop.begin(), loop.end());

  std::vector<int> all(loop.size());
  for (std::size_t i = 0; i < loop.size(); ++i) all[i] = static_cast<int>(i);
  if (static_cast<int>(loop.size()) <= ShapeLimits2D::kMaxPolygonVertices && IsConvexLoop(loop, all)) {
    return std::vector<std::vector<glm::vec2>>{loop};
  }

  // Ear clipping into triangles...
  std::vector<std::vector<int>> polys;
  std::vector<int> rest = all;
  while (rest.size() > 3) {
    const std::size_t m = rest.size();
    bool clipped = false;
    for (std::size_t k = 0; k < m && !clipped; ++k) {
      const int ia = rest[(k + m - 1) % m];
      const int ib = rest[k];
      const int ic = rest[(k + 1) % m];
      const glm::vec2& a = loop[static_cast<std::size_t>(ia)];
      const glm::vec2& b = loop[static_cast<std::size_t>(ib)];
      const glm::vec2& c = loop[static_cast<std::size_t>(ic)];
      if (Cross(b - a, c - b) <= 0.0f) continue;  // reflex or flat: not an ear
      bool empty = true;
      for (int iv : rest) {
        if (iv == ia || iv == ib || iv == ic) continue;
        if (InTriangle(loop[static_cast<std::size_t>(iv)], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      polys.push_back({ia, ib, ic});
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
    }
    // A full round without an ear would otherwise loop forever.
    if (!clipped) return Error{"could not be split into convex pieces"};
  }
  polys.push_back(rest);

  // ...then triangles glued back together along diagonals while the result stays convex and small.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < polys.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < polys.size() && !merged; ++j) {
        int u = 0;
        int v = 0;
        if (!SharedDiagonal(polys[i], polys[j], u, v)) continue;
        // The two diagonal ends are in both pieces and count once: two triangles give 3 + 3 - 2 =
        // 4 vertices.
        if (polys[i].size() + polys[j].size() - 2 > static_cast<std::size_t>(ShapeLimits2D::kMaxPolygonVertices))
          continue;
        std::vector<int> glued = Glue(polys[i], polys[j], u, v);
        // Gluing can leave a reflex corner at either end of the diagonal.
        if (!IsConvexLoop(loop, glued)) continue;
        polys[i] = std::move(glued);
        polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(j));
        // Also ends both for loops, since the erase has shifted the indices; the search then
        // restarts.
        merged = true;
      }
    }
  }

  std::vector<std::vector<glm::vec2>> pieces;
  pieces.reserve(polys.size());
  for (const auto& poly : polys) {
    std::vector<glm::vec2> piece;
    piece.reserve(poly.size());
    for (int index : poly) piece.push_back(loop[static_cast<std::size_t>(index)]);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace engine
