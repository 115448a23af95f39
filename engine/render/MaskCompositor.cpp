/*
 * Renders a run of masked quads into one cached texture and returns a quad that draws it. Compose
 * clips the run's bounds to the output, hashes all that it treats as deciding the pixels, and on a
 * cache miss rasterises colour and mask coverage separately before combining them. EndFrame drives
 * the ageing of the cache through frame_, so it has to run once per frame, after the returned
 * quads have been drawn.
 */
#include "engine/render/MaskCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SoftwareRaster.h"

namespace engine {
namespace {

// FNV-1a over the bytes that decide a layer's pixels.
class Hasher {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  // Hashes the raw bytes of v, so it suits types without padding, whose stray bytes could make
  // equal values hash differently.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  // The texture enters by id and version, not by address, so a texture whose version changes leads
  // to a new key and a fresh layer.
  void Quad(const ScreenQuad& q) {
    const std::uint64_t id = q.texture != nullptr ? q.texture->Id() : 0;
    const std::uint64_t version = q.texture != nullptr ? q.texture->Version() : 0;
    Value(id);
    Value(version);
    for (int i = 0; i < 4; ++i) {
      Value(q.pos[i].x);
      Value(q.pos[i].y);
      Value(q.uv[i].x);
      Value(q.uv[i].y);
    }
    Value(q.region);
    Value(q.color.r);
    Value(q.color.g);
    Value(q.color.b);
    Value(q.color.a);
  }
  std::uint64_t Get() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::optional<ScreenQuad> MaskCompositor::Compose(std::span<const ScreenQuad> quads, std::span<const MaskQuad> masks,
                                                  SpriteMaskInteraction interaction, glm::ivec2 output) {
  if (quads.empty() || interaction == SpriteMaskInteraction::None) return std::nullopt;
  // Bounds of the run in whole pixels, inside the output.
  float minX = static_cast<float>(output.x);
  float minY = static_cast<float>(output.y);
  float maxX = 0.0f;
  float maxY = 0.0f;
  for (const ScreenQuad& q : quads) {
    for (const glm::vec2& p : q.pos) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  // Rounds outward so that partly touched edge pixels belong to the layer: x from 10.3 to 20.2
  // gives x0 = 10, x1 = 21 and a width of 11.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int x1 = std::min(output.x, static_cast<int>(std::ceil(maxX)));
  const int y1 = std::min(output.y, static_cast<int>(std::ceil(maxY)));
  if (x0 >= x1 || y0 >= y1) return std::nullopt;
  const int w = x1 - x0;
  const int h = y1 - y0;

  // Order counts in the hash, as it does in drawing. Positions are part of it too, so a run that
  // moves is composed again.
  Hasher hasher;
  hasher.Value(interaction);
  hasher.Value(x0);
  hasher.Value(y0);
  hasher.Value(w);
  hasher.Value(h);
  for (const ScreenQuad& q : quads) hasher.Quad(q);
  for (const MaskQuad& m : masks) {
    hasher.Quad(m.quad);
    hasher.Value(m.alphaAbove);
  }
  const std::uint64_t key = hasher.Get();

  ScreenQuad out;
  out.pos = {glm::vec2(x0, y0), glm::vec2(x1, y0), glm::vec2(x1, y1), glm::vec2(x0, y1)};
  out.uv = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
  out.region = {0, 0, w, h};
  out.pixelAligned = true;

  if (auto it = layers_.find(key); it != layers_.end()) {
    it->second.lastUsed = frame_;
    ++reused_;
    // A cached entry without a texture records a run that turned out wholly hidden.
    if (!it->second.texture) return std::nullopt;
    out.texture = it->second.texture.get();
    return out;
  }

  // Premultiplied while drawing: the source-over formula composes correctly onto it.
  Image layer(w, h);
  // Layer pixel (0, 0) is output pixel (x0, y0). Colour and coverage get the same offset, or the
  // masks would slide against the sprites.
  const glm::vec2 offset(static_cast<float>(x0), static_cast<float>(y0));
  for (const ScreenQuad& q : quads) SoftwareRaster::DrawQuad(layer, q, offset);

  // assign zeroes the shared buffer for this run while reusing its memory.
  coverage_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (const MaskQuad& m : masks) SoftwareRaster::DrawCoverage(coverage_, w, h, m.quad, m.alphaAbove, offset);

  const bool keepCovered = interaction == SpriteMaskInteraction::VisibleInsideMask;
  bool any = false;
  std::uint8_t* px = layer.rgba.data();
  for (std::size_t i = 0; i < coverage_.size(); ++i, px += 4) {
    const bool covered = coverage_[i] != 0;
    // Without masks no pixel is covered, so VisibleInsideMask clears the whole layer and
    // VisibleOutsideMask keeps it all.
    if (covered != keepCovered || px[3] == 0) {
      std::memset(px, 0, 4);
      continue;
    }
    any = true;
    // Back to straight alpha, which is what every backend blends.
    const std::uint32_t a = px[3];
    // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 becomes (16320 + 64) / 128 = 128.
    // Alpha 255 needs no division, and alpha 0 was skipped above.
    if (a < 255) {
      for (int c = 0; c < 3; ++c)
        px[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (px[c] * 255u + a / 2) / a));
    }
  }
  if (!any) {
    layers_[key] = Layer{nullptr, frame_};  // wholly hidden: remember that too
    ++built_;
    return std::nullopt;
  }

  auto texture = std::make_shared<Texture>(std::move(layer), /*transient=*/true);
  // The raw pointer is taken first because the next line moves the shared_ptr away.
  out.texture = texture.get();
  layers_[key] = Layer{std::move(texture), frame_};
  ++built_;
  return out;
}

void MaskCompositor::EndFrame() {
  // Runs before frame_ advances: at the end of frame 6 a layer last used in frame 5 stays and one
  // last used in frame 4 goes.
  std::erase_if(layers_, [&](const auto& entry) { return entry.second.lastUsed + 1 < frame_; });
  ++frame_;
  lastBuilt_ = built_;
  lastReused_ = reused_;
  built_ = 0;
  reused_ = 0;
}

}  // namespace engine
