#pragma once

#include <filesystem>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws frames into an RGBA image in memory with SoftwareRaster: no window, no SDL, the same pixels
// on every machine. Used for screenshots, tests and headless runs.
class SoftwareBackend final : public RenderBackend {
 public:
  SoftwareBackend(int width, int height);

  /// Both > 0; a size that is not is logged and the previous kept.
  void Resize(int width, int height);

  glm::ivec2 OutputSize() const override { return {frame_.width, frame_.height}; }
  void BeginFrame(const Color& clear) override;
  void Draw(std::span<const ScreenQuad> quads) override;
  void EndFrame() override {}
  Image ReadPixels() override { return frame_; }

  /// The frame without a copy.
  const Image& Frame() const { return frame_; }
  Status WritePng(const std::filesystem::path& path) const;

 private:
  Image frame_;
};

}  // namespace engine
