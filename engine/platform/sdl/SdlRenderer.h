#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/core/Result.h"
#include "engine/render/RenderBackend.h"

// SDL's own types, declared the way SDL declares them, so that this header needs no SDL include.
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// Frames through SDL's renderer: a window's accelerated one, or a software one on a surface.
// Each texture page is uploaded once (again only when its pixels change) and quads are batched
// into one SDL_RenderGeometry call per run of quads on the same page, so a room of sprites from a
// few atlases costs a few draw calls. Masked layers arrive ready-made from the Renderer and are
// copied exactly (SDL_RenderCopy).
//
// On GL the frames match the software backend to within rounding. SDL's own software renderer
// samples turned and rescaled sprites its own way (from pixel corners; a texel short across a
// turned quad), so those differ there by a texel; upright sprites at their own size match.
class SdlRenderer final : public RenderBackend {
 public:
  /// Draws with a renderer the caller keeps alive (a window's). `present`: EndFrame shows the
  /// frame (SDL_RenderPresent).
  explicit SdlRenderer(SDL_Renderer* renderer, bool present = true);
  /// SDL's software renderer on a surface of its own: needs no display (tests, tools).
  static Result<std::unique_ptr<SdlRenderer>> CreateOffscreen(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  glm::ivec2 OutputSize() const override;
  void BeginFrame(const Color& clear) override;
  void Draw(std::span<const ScreenQuad> quads) override;
  void EndFrame() override;
  /// The frame drawn so far. A presenting renderer's back buffer is gone once presented, so with
  /// SetCaptureOnPresent(true) EndFrame keeps a copy and this returns it.
  Image ReadPixels() override;
  void SetCaptureOnPresent(bool capture) { captureOnPresent_ = capture; }

  /// Linear filtering of scaled sprites; nearest (the default) matches the software backend.
  void SetLinearFiltering(bool linear) { linear_ = linear; }

  /// ReadPixels written as a PNG by our own encoder (no image library to load at start-up).
  Status WritePng(const std::filesystem::path& path);

  SDL_Renderer* Native() const { return renderer_; }
  /// SDL draw calls (geometry batches and copies) of the last frame.
  int LastFrameDrawCalls() const { return lastDrawCalls_; }
  std::size_t CachedTextures() const { return textures_.size(); }

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
    bool transient = false;
  };
  struct Batch;

  SDL_Texture* Upload(const Texture& texture);
  Image ReadBack();
  void Flush();
  void Evict();

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the offscreen target, owned with renderer_
  bool ownsRenderer_ = false;
  bool present_ = true;
  bool captureOnPresent_ = false;
  bool linear_ = false;
  bool snapToPixels_ = false;  // SDL's own software rasteriser
  std::unordered_map<std::uint64_t, Cached> textures_;
  std::unique_ptr<Batch> batch_;
  std::uint64_t frame_ = 0;
  int drawCalls_ = 0;
  int lastDrawCalls_ = 0;
  Image captured_;
};

}  // namespace engine
