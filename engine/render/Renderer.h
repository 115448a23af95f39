#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/MaskCompositor.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/scene/Engine.h"

namespace engine {

class Camera;

// Draws the loaded scenes (engine.Module<Renderer>()). Each frame, in the Render phase, it builds
// the draw list once (see DrawListBuilder for the order and masks), then for every enabled camera
// in depth order projects it to the backend's pixels, applies the global light to lit items,
// composes masked runs into layers (MaskCompositor) and submits plain quads. The first camera's
// background colour clears the frame; later cameras draw over it. Then the screen overlays (the
// interface) draw over everything, in screen space, unlit and unmasked.
//
// With no backend attached the Render phase draws nothing: headless runs pay only for the frames
// they ask for (RenderCameraToImage, WriteScreenshot).
class Renderer final : public EngineModule {
 public:
  struct Stats {
    int items = 0;       // in the draw list
    int quads = 0;       // submitted to the backend
    int culled = 0;      // outside the view
    int maskLayers = 0;  // composed layers drawn (built or reused)
    int cameras = 0;
    int overlayQuads = 0;  // submitted by the overlay pass
  };

  explicit Renderer(Engine& engine);
  ~Renderer() override;

  /// The backend the Render phase draws to each frame (not owned; null detaches).
  void SetBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* Backend() const { return backend_; }

  /// See DrawListBuilder::SetSortingLayers.
  void SetSortingLayers(std::vector<std::string> layers) { builder_.SetSortingLayers(std::move(layers)); }
  const std::vector<std::string>& SortingLayers() const { return builder_.SortingLayers(); }

  /// A whole frame of every enabled camera onto `backend`, begun and ended.
  void RenderFrame(RenderBackend& backend);
  /// One camera's view at width x height pixels with the software backend, cleared to the camera's
  /// background. Works anywhere, headless included. The overlays are not drawn: this is what the
  /// camera sees (photos), not what the screen shows.
  Image RenderCameraToImage(const Camera& camera, int width, int height);
  /// Every enabled camera and the overlays, as RenderFrame, with the software backend.
  Image RenderToImage(int width, int height);

  /// What the last render drew, for tools and tests.
  const DrawList& LastDrawList() const { return drawList_; }
  const Stats& LastStats() const { return stats_; }
  const MaskCompositor& Compositor() const { return compositor_; }

  /// The quads one camera's view makes at `output` pixels, from the current draw list.
  void BuildQuads(const Camera& camera, glm::ivec2 output, std::vector<ScreenQuad>& out);
  /// Rebuilds the draw list from the loaded scenes.
  void BuildDrawList();

  // --- screen overlays ---
  /// Drawn after every camera, in the order added. Not owned: remove it before it goes.
  void AddOverlay(ScreenOverlay& overlay);
  void RemoveOverlay(const ScreenOverlay& overlay);
  /// Rebuilds the overlay list (its items in screen pixels) from the overlays.
  void BuildOverlayList();
  /// What the last frame's overlays drew, in screen pixels.
  const DrawList& LastOverlayList() const { return overlayList_; }

 private:
  void DrawCamera(const Camera& camera, RenderBackend& backend);
  void DrawOverlays(RenderBackend& backend);

  Engine& engine_;
  std::uint64_t hook_ = 0;
  RenderBackend* backend_ = nullptr;
  DrawListBuilder builder_;
  DrawList drawList_;
  MaskCompositor compositor_;
  std::vector<ScreenOverlay*> overlays_;
  DrawList overlayList_;
  std::vector<ScreenQuad> quads_;
  std::vector<ScreenQuad> run_;
  std::vector<std::vector<MaskQuad>> maskQuads_;
  std::vector<std::uint8_t> maskProjected_;
  Stats stats_;
};

/// Renders the current frame of every camera with the software backend at the screen size the
/// cameras were told (Cameras::SetScreenSize) and writes it as a PNG. An error when no camera is
/// enabled or the file cannot be written.
Status WriteScreenshot(Engine& engine, const std::filesystem::path& path);

}  // namespace engine
