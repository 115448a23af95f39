/*
 * Keeps one RGBA image as the frame: BeginFrame fills it, Draw rasterises over it and WritePng
 * saves it.
 */
#include "engine/render/SoftwareBackend.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SoftwareRaster.h"

namespace engine {

// Each side is raised to at least 1 on its own, so 0x720 becomes 1x720.
SoftwareBackend::SoftwareBackend(int width, int height) : frame_(std::max(width, 1), std::max(height, 1)) {
  if (width <= 0 || height <= 0) {
    LogLine() << "RENDER: software target " << width << "x" << height << " is not positive; using " << frame_.width
              << "x" << frame_.height;
  }
}

void SoftwareBackend::Resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogLine() << "RENDER: software target " << width << "x" << height << " is not positive; keeping " << frame_.width
              << "x" << frame_.height;
    return;
  }
  // An unchanged size keeps the image and its pixels; a new size replaces it.
  if (width != frame_.width || height != frame_.height) frame_ = Image(width, height);
}

void SoftwareBackend::BeginFrame(const Color& clear) {
  const Rgba8 c = Rgba8::From(clear);
  frame_.Fill(c.r, c.g, c.b, c.a);
}

void SoftwareBackend::Draw(std::span<const ScreenQuad> quads) { SoftwareRaster::DrawQuads(frame_, quads); }

// Qualified because the member's own name hides the free function.
Status SoftwareBackend::WritePng(const std::filesystem::path& path) const { return engine::WritePng(frame_, path); }

}  // namespace engine
