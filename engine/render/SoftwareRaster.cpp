/*
 * Fills quads into an RGBA image or an 8-bit coverage buffer on the CPU. RasterQuad moves a quad
 * into the target's pixels and texels, RasterPolygon finds the run of covered pixels in each row,
 * and a callback fills that run: flat colour, textured blend or mask coverage. The callbacks index
 * memory unchecked and rely on RasterPolygon clipping rows and columns to the given size. Colours
 * carry straight alpha, and quads are blended in the order given, so later ones cover earlier
 * ones.
 */
#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// A corner after RasterQuad's conversion: position in the target's pixels, with the offset already
// subtracted.
struct Vtx {
  float x;
  float y;
  float u;  // texels
  float v;
};

// Divides by 255 with rounding and no division, for products of two 8-bit values. 200 * 128 =
// 25600 gives 25728 + 100 = 25828, and shifting by 8 yields 100; 255 * 255 gives exactly 255.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Texel coordinates in 16.16 fixed point, clamped so that the steps along a span cannot overflow:
// starts round down (the texel under the centre), steps to nearest (no drift either way).
inline std::int32_t Fixed(float texels) {
  // The limit maps to 2^30, which fits a signed 32-bit value. 1.25 texels become 81920, and
  // shifting right by 16 gives texel 1 again.
  const float clamped = std::clamp(texels, -16384.0f, 16384.0f);
  return static_cast<std::int32_t>(std::floor(clamped * 65536.0f));
}
inline std::int32_t FixedStep(float texelsPerPixel) {
  const float clamped = std::clamp(texelsPerPixel, -16384.0f, 16384.0f);
  return static_cast<std::int32_t>(std::lround(clamped * 65536.0f));
}

// Calls row(y, xBegin, xEnd, u, v, dudx, dvdx) for every row of pixels whose centres lie inside the
// convex polygon, with the texel coordinates at the first pixel's centre. Texture coordinates are
// affine over the polygon (taken from its first three vertices).
template <class RowFn>
void RasterPolygon(const Vtx* p, int n, int width, int height, RowFn&& row) {
  const float dx1 = p[1].x - p[0].x;
  const float dy1 = p[1].y - p[0].y;
  const float dx2 = p[2].x - p[0].x;
  const float dy2 = p[2].y - p[0].y;
  // Twice the signed area of the first three corners. Its sign depends on the winding, which
  // cancels out in the divisions below, so flipped quads need no special case.
  const float det = dx1 * dy2 - dx2 * dy1;
  if (!(std::fabs(det) > 1e-6f)) return;  // no area (or NaN)
  const float du1 = p[1].u - p[0].u;
  const float du2 = p[2].u - p[0].u;
  const float dv1 = p[1].v - p[0].v;
  const float dv2 = p[2].v - p[0].v;
  // Solves for the texel change per pixel from the two edges leaving corner 0. A 64-texel square
  // drawn 32 pixels wide, with corners (0,0), (32,0), (32,32), has det 1024 and dudx = 64 * 32 /
  // 1024 = 2.
  const float dudx = (du1 * dy2 - du2 * dy1) / det;
  const float dudy = (du2 * dx1 - du1 * dx2) / det;
  const float dvdx = (dv1 * dy2 - dv2 * dy1) / det;
  const float dvdy = (dv2 * dx1 - dv1 * dx2) / det;

  float minY = p[0].y;
  float maxY = p[0].y;
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, p[i].y);
    maxY = std::max(maxY, p[i].y);
  }
  // A row counts when its centre is at or below the top edge and above the bottom one. From 2.0 to
  // 5.0 this gives rows 2 to 4, and a polygon starting at 5.0 begins with row 5, so neighbours
  // neither overlap nor leave a gap.
  const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int y1 = std::min(height, static_cast<int>(std::ceil(maxY - 0.5f)));
  for (int y = y0; y < y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    float xl = std::numeric_limits<float>::infinity();
    float xr = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < n; ++i) {
      const Vtx* a = &p[i];
      const Vtx* b = &p[(i + 1) % n];
      // A level edge has no single crossing and would divide by zero; the edges next to it bound
      // the row.
      if (a->y == b->y) continue;
      // Always interpolate from the upper end, so an edge shared by two polygons gives both the
      // same crossing and the pixel goes to exactly one of them.
      if (a->y > b->y) std::swap(a, b);
      // The lower end is left out so that a corner where one edge ends and the next begins is not
      // counted for both.
      if (yc < a->y || yc >= b->y) continue;
      const float x = a->x + (yc - a->y) * (b->x - a->x) / (b->y - a->y);
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    // Also skips rows that no edge crossed, where the limits are still infinite.
    if (!(xl < xr)) continue;
    const int xb = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
    const int xe = std::min(width, static_cast<int>(std::ceil(xr - 0.5f)));
    if (xb >= xe) continue;
    // Taken at the first pixel after clipping, so a quad cut off by the left border starts at the
    // right texel.
    const float xc = static_cast<float>(xb) + 0.5f;
    const float u = p[0].u + dudx * (xc - p[0].x) + dudy * (yc - p[0].y);
    const float v = p[0].v + dvdx * (xc - p[0].x) + dvdy * (yc - p[0].y);
    row(y, xb, xe, u, v, dudx, dvdx);
  }
}

// Splits a quad into what RasterPolygon takes: itself when it is a parallelogram (every sprite under
// an affine transform), else two triangles with their own texture mapping.
template <class RowFn>
void RasterQuad(const ScreenQuad& quad, glm::vec2 offset, int width, int height, RowFn&& row) {
  // Texture coordinates run from 0 to 1 and are scaled to texels here. Without a texture the scale
  // does not matter, as flat fills ignore them.
  const float tw = quad.texture != nullptr ? static_cast<float>(quad.texture->Width()) : 1.0f;
  const float th = quad.texture != nullptr ? static_cast<float>(quad.texture->Height()) : 1.0f;
  Vtx v[4];
  float minX = std::numeric_limits<float>::infinity();
  float maxX = -minX;
  for (int i = 0; i < 4; ++i) {
    v[i] = Vtx{quad.pos[i].x - offset.x, quad.pos[i].y - offset.y, quad.uv[i].x * tw, quad.uv[i].y * th};
    minX = std::min(minX, v[i].x);
    maxX = std::max(maxX, v[i].x);
  }
  // An early exit for the sides only; rows above or below the target are clipped in RasterPolygon.
  if (maxX < 0.0f || minX > static_cast<float>(width)) return;
  // In a parallelogram both diagonals share a midpoint, so corners 0 + 2 equal corners 1 + 3. The
  // texture coordinates must pass as well, because RasterPolygon derives the mapping from three
  // corners and would misplace the fourth.
  const float ex = v[0].x + v[2].x - v[1].x - v[3].x;
  const float ey = v[0].y + v[2].y - v[1].y - v[3].y;
  const float eu = v[0].u + v[2].u - v[1].u - v[3].u;
  const float ev = v[0].v + v[2].v - v[1].v - v[3].v;
  const float kTolerance = 1e-3f;
  if (std::fabs(ex) < kTolerance && std::fabs(ey) < kTolerance && std::fabs(eu) < kTolerance &&
      std::fabs(ev) < kTolerance) {
    RasterPolygon(v, 4, width, height, row);
    return;
  }
  // Both triangles share the diagonal from corner 0 to corner 2. The edge rule gives each pixel on
  // it to one of them, so a translucent quad shows no seam.
  const Vtx a[3] = {v[0], v[1], v[2]};
  const Vtx b[3] = {v[0], v[2], v[3]};
  RasterPolygon(a, 3, width, height, row);
  RasterPolygon(b, 3, width, height, row);
}

// Texel lookup clamped to the quad's region; coordinates are in texels.
struct Sampler {
  const std::uint8_t* pixels = nullptr;
  int stride = 0;  // texels per row
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;

  explicit Sampler(const ScreenQuad& quad) {
    const Texture& t = *quad.texture;
    pixels = t.Pixels().rgba.data();
    stride = t.Width();
    glm::ivec4 r = quad.region;
    // A region without area means the whole texture.
    if (r.z <= 0 || r.w <= 0) r = {0, 0, t.Width(), t.Height()};
    minX = std::clamp(r.x, 0, t.Width() - 1);
    // The limits are inclusive: x = 10 with width 16 allows texels 10 to 25. Using minX as the
    // lower bound keeps the range from turning inside out when the region leaves the texture.
    maxX = std::clamp(r.x + r.z - 1, minX, t.Width() - 1);
    minY = std::clamp(r.y, 0, t.Height() - 1);
    maxY = std::clamp(r.y + r.w - 1, minY, t.Height() - 1);
  }
  // Truncation is floor here: values below the region's first texel were clamped already.
  int X(float u) const {
    if (u <= static_cast<float>(minX)) return minX;
    if (u >= static_cast<float>(maxX)) return maxX;
    return static_cast<int>(u);
  }
  int Y(float v) const {
    if (v <= static_cast<float>(minY)) return minY;
    if (v >= static_cast<float>(maxY)) return maxY;
    return static_cast<int>(v);
  }
  const std::uint8_t* At(int x, int y) const {
    return pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x)) * 4;
  }
};

// One row of a textured quad in 16.16 texel coordinates.
struct Span {
  std::int32_t u;
  std::int32_t v;
  std::int32_t du;
  std::int32_t dv;
  int count;
};

// Declared ahead because TexturedSpan calls it with built-in types, which are looked up where the
// template is defined.
inline void Blend(std::uint8_t* d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a);

// The flags move per-span choices out of the pixel loop. White drops the tint multiplication and
// demands a tint of 255 in all four channels; OneRow reads a single texel row and demands dv = 0.
template <bool White, bool OneRow>
void TexturedSpan(std::uint8_t* d, const Sampler& s, const Span& span, Rgba8 tint) {
  const std::size_t stride = static_cast<std::size_t>(s.stride) * 4;
  const std::uint8_t* row = s.pixels + static_cast<std::size_t>(std::clamp(span.v >> 16, s.minY, s.maxY)) * stride;
  std::int32_t fu = span.u;
  std::int32_t fv = span.v;
  for (int i = 0; i < span.count; ++i, d += 4, fu += span.du) {
    const std::size_t tx = static_cast<std::size_t>(std::clamp(fu >> 16, s.minX, s.maxX));
    const std::uint8_t* t;
    if constexpr (OneRow) {
      t = row + tx * 4;
    } else {
      t = s.pixels + static_cast<std::size_t>(std::clamp(fv >> 16, s.minY, s.maxY)) * stride + tx * 4;
      fv += span.dv;
    }
    if constexpr (White) {
      const std::uint32_t a = t[3];
      if (a == 255) {
        // An opaque texel replaces the pixel, alpha included, so four bytes can be copied without
        // blending.
        std::memcpy(d, t, 4);
      } else if (a != 0) {
        Blend(d, t[0], t[1], t[2], a);
      }
    } else {
      const std::uint32_t a = Div255(t[3] * std::uint32_t{tint.a});
      // Skipping is fine for the stepping: fv has already moved on, and the loop header advances d
      // and fu.
      if (a == 0) continue;
      Blend(d, Div255(t[0] * std::uint32_t{tint.r}), Div255(t[1] * std::uint32_t{tint.g}),
            Div255(t[2] * std::uint32_t{tint.b}), a);
    }
  }
}

// Source over destination. Red 200 at alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255,
// rounded to 150. The alpha line keeps an opaque target opaque: 128 + 127 = 255.
inline void Blend(std::uint8_t* d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  if (a == 255) {
    d[0] = static_cast<std::uint8_t>(r);
    d[1] = static_cast<std::uint8_t>(g);
    d[2] = static_cast<std::uint8_t>(b);
    d[3] = 255;
    return;
  }
  const std::uint32_t ia = 255 - a;
  d[0] = static_cast<std::uint8_t>(Div255(r * a + d[0] * ia));
  d[1] = static_cast<std::uint8_t>(Div255(g * a + d[1] * ia));
  d[2] = static_cast<std::uint8_t>(Div255(b * a + d[2] * ia));
  d[3] = static_cast<std::uint8_t>(a + Div255(d[3] * ia));
}

}  // namespace

void SoftwareRaster::DrawQuad(Image& target, const ScreenQuad& quad, glm::vec2 offset) {
  // The offset is the target's top-left corner in the quad's space: with (100, 40), a corner at
  // (110, 45) is drawn at (10, 5).
  if (target.Empty() || quad.color.a == 0) return;
  std::uint8_t* frame = target.rgba.data();
  const std::size_t pitch = static_cast<std::size_t>(target.width) * 4;
  const std::uint32_t cr = quad.color.r;
  const std::uint32_t cg = quad.color.g;
  const std::uint32_t cb = quad.color.b;
  const std::uint32_t ca = quad.color.a;

  if (quad.texture == nullptr || quad.texture->Pixels().Empty()) {
    // A texture without pixels draws nothing, unlike a null texture, which means a flat fill.
    // Sampler needs this check first, since its limits assume at least one texel.
    if (quad.texture != nullptr) return;
    RasterQuad(quad, offset, target.width, target.height, [&](int y, int xb, int xe, float, float, float, float) {
      std::uint8_t* d = frame + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(xb) * 4;
      for (int x = xb; x < xe; ++x, d += 4) Blend(d, cr, cg, cb, ca);
    });
    return;
  }

  const Sampler s(quad);
  const bool white = cr == 255 && cg == 255 && cb == 255 && ca == 255;
  const Rgba8 tint = quad.color;
  RasterQuad(quad, offset, target.width, target.height,
             [&](int y, int xb, int xe, float u, float v, float dudx, float dvdx) {
               std::uint8_t* d = frame + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(xb) * 4;
               // The row callback gets floats; from here on the span steps in integers, so the
               // inner loop needs no float conversion per pixel.
               const Span span{Fixed(u), Fixed(v), FixedStep(dudx), FixedStep(dvdx), xe - xb};
               // Most quads are upright: one texel row per pixel row.
               if (span.dv == 0) {
                 if (white) {
                   TexturedSpan<true, true>(d, s, span, tint);
                 } else {
                   TexturedSpan<false, true>(d, s, span, tint);
                 }
               } else if (white) {
                 TexturedSpan<true, false>(d, s, span, tint);
               } else {
                 TexturedSpan<false, false>(d, s, span, tint);
               }
             });
}

void SoftwareRaster::DrawQuads(Image& target, std::span<const ScreenQuad> quads) {
  for (const ScreenQuad& q : quads) DrawQuad(target, q);
}

void SoftwareRaster::DrawCoverage(std::vector<std::uint8_t>& coverage, int width, int height, const ScreenQuad& quad,
                                  std::uint8_t alphaAbove, glm::vec2 offset) {
  // A buffer too small for the stated size is left untouched, as the writes below are not checked.
  if (coverage.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
  std::uint8_t* cov = coverage.data();
  const std::size_t pitch = static_cast<std::size_t>(width);
  if (quad.texture == nullptr || quad.texture->Pixels().Empty()) {
    if (quad.texture != nullptr) return;
    RasterQuad(quad, offset, width, height, [&](int y, int xb, int xe, float, float, float, float) {
      // Coverage is only ever raised to 255 here, so drawing several mask quads into one buffer
      // yields their union. The quad's colour and alpha play no part.
      std::fill(cov + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(xb),
                cov + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(xe), std::uint8_t{255});
    });
    return;
  }
  const Sampler s(quad);
  RasterQuad(quad, offset, width, height, [&](int y, int xb, int xe, float u, float v, float dudx, float dvdx) {
    std::uint8_t* c = cov + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(xb);
    for (int i = 0; i < xe - xb; ++i) {
      const float fi = static_cast<float>(i);
      // The comparison is strict: with alphaAbove 127 a texel of 128 counts and one of 127 does
      // not, and with 255 none can. Positions are computed from the start of the row, so rounding
      // errors do not add up along it.
      if (s.At(s.X(u + dudx * fi), s.Y(v + dvdx * fi))[3] > alphaAbove) c[i] = 255;
    }
  });
}

}  // namespace engine
