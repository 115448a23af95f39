/*
 * Turns the scenes' draw items into screen quads and hands them to a backend. A frame builds the
 * draw list once; then each camera projects it, drops what cannot be seen, tints lit items and
 * gathers consecutive masked items into runs that the compositor merges into layers. Overlay items
 * follow through a plain scale from screen to output pixels. The draw list, quad buffers and
 * statistics are members that the next render overwrites, so BuildQuads needs a current
 * BuildDrawList, and results must be read before another render.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// World to output pixels for an orthographic camera (output origin top-left, y down). The same
// mapping as Camera::WorldToScreenPoint, at any output size.
struct Projection {
  glm::vec3 origin{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float sx = 1.0f;
  float sy = 1.0f;
  float width = 1.0f;
  float height = 1.0f;

  // The half width follows from the output's aspect, so sx and sy come out equal and nothing is
  // stretched. With size 5 at 1920x1080, both are 108 pixels per unit, and a point 1 right and 2
  // up of the camera lands at (1068, 324).
  Projection(const Camera& camera, glm::ivec2 output) {
    const Node& node = camera.node();
    const glm::quat r = node.Rotation();
    origin = node.Position();
    right = r * glm::vec3(1.0f, 0.0f, 0.0f);
    up = r * glm::vec3(0.0f, 1.0f, 0.0f);
    width = static_cast<float>(output.x);
    height = static_cast<float>(output.y);
    const float halfHeight = camera.OrthographicSize();
    const float halfWidth = halfHeight * width / height;
    sx = width / (2.0f * halfWidth);
    sy = height / (2.0f * halfHeight);
  }

  glm::vec2 operator()(const glm::vec3& p) const {
    const glm::vec3 d = p - origin;
    return {glm::dot(d, right) * sx + 0.5f * width, 0.5f * height - glm::dot(d, up) * sy};
  }
};

// Shared by items and mask shapes. It leaves the colour to the caller, and on false the quad is
// only partly written and must be dropped.
bool Project(const Projection& proj, const DrawItem& item, ScreenQuad& q) {
  for (std::size_t i = 0; i < 4; ++i) {
    q.pos[i] = proj(item.corners[i]);
    if (!std::isfinite(q.pos[i].x) || !std::isfinite(q.pos[i].y)) return false;
  }
  q.texture = item.texture;
  q.uv = item.uvs;
  q.region = item.region;
  q.pixelAligned = false;
  return true;
}

// Tests the bounding box, so a turned quad near a corner may pass without touching a pixel. A box
// that merely touches an edge of the output counts as outside.
bool Visible(const ScreenQuad& q, float width, float height) {
  float minX = q.pos[0].x;
  float maxX = minX;
  float minY = q.pos[0].y;
  float maxY = minY;
  for (std::size_t i = 1; i < 4; ++i) {
    minX = std::min(minX, q.pos[i].x);
    maxX = std::max(maxX, q.pos[i].x);
    minY = std::min(minY, q.pos[i].y);
    maxY = std::max(maxY, q.pos[i].y);
  }
  return maxX > 0.0f && maxY > 0.0f && minX < width && minY < height;
}

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
  // The backend is looked up when the hook runs, so SetBackend takes effect at the next Render
  // phase. The hook captures this, which is why the destructor has to remove it.
  hook_ = engine_.AddHook(FramePhase::Render, [this] {
    if (backend_ != nullptr) RenderFrame(*backend_);
  });
}

Renderer::~Renderer() { engine_.RemoveHook(hook_); }

void Renderer::BuildDrawList() { builder_.Build(engine_, engine_.Module<Sprites>(), drawList_); }

void Renderer::BuildQuads(const Camera& camera, glm::ivec2 output, std::vector<ScreenQuad>& out) {
  const Projection proj(camera, output);
  const float width = static_cast<float>(output.x);
  const float height = static_cast<float>(output.y);
  const std::optional<Color> light = drawList_.light;

  // Resizing keeps the inner vectors' storage for reuse, while the flags go back to 0 because
  // quads projected for another camera or output size would be wrong here.
  maskQuads_.resize(drawList_.maskSets.size());
  maskProjected_.assign(drawList_.maskSets.size(), 0);
  // Projects a mask set the first time a run needs it, then returns the stored quads for later
  // runs of the same view.
  auto masksOf = [&](std::int32_t set) -> const std::vector<MaskQuad>& {
    auto& quads = maskQuads_[static_cast<std::size_t>(set)];
    if (maskProjected_[static_cast<std::size_t>(set)] == 0) {
      maskProjected_[static_cast<std::size_t>(set)] = 1;
      quads.clear();
      for (const MaskShape& shape : drawList_.maskSets[static_cast<std::size_t>(set)]) {
        MaskQuad m;
        if (!Project(proj, shape.quad, m.quad)) continue;
        m.alphaAbove = Rgba8::Channel(shape.alphaCutoff);
        quads.push_back(m);
      }
    }
    return quads;
  };

  // Masked items are held back in run_ until the set or the interaction changes. Starting at -1
  // makes the first one open a run, since items with a negative set take the unmasked path.
  std::int32_t runSet = -1;
  SpriteMaskInteraction runInteraction = SpriteMaskInteraction::None;
  run_.clear();
  auto flush = [&] {
    if (run_.empty()) return;
    // A run can compose to nothing, in which case no quad is added; the run is emptied either way.
    if (auto layer = compositor_.Compose(run_, masksOf(runSet), runInteraction, output)) {
      out.push_back(*layer);
      ++stats_.maskLayers;
    }
    run_.clear();
  };

  for (std::size_t i = 0; i < drawList_.items.size(); ++i) {
    const DrawItem& item = drawList_.items[i];
    ScreenQuad q;
    if (!Project(proj, item, q) || !Visible(q, width, height)) {
      // Items with a corner that is not finite are counted here too, not just those outside the
      // view.
      ++stats_.culled;
      continue;
    }
    Color c = item.color;
    // The light scales red, green and blue but leaves alpha alone, so it cannot fade an item.
    if (item.lit && light) {
      c.r *= light->r;
      c.g *= light->g;
      c.b *= light->b;
    }
    q.color = Rgba8::From(c);
    // Judged after rounding to 8 bits. Such an item is not counted as culled and does not end the
    // current run.
    if (q.color.a == 0) continue;

    const std::int32_t set = drawList_.itemMaskSet[i];
    const SpriteMaskInteraction interaction = item.maskInteraction;
    if (interaction == SpriteMaskInteraction::None || set < 0) {
      // The pending run lies behind this item, so its layer must go out first. For masked A and B,
      // plain C, then masked D, the output is layer AB, C, layer D.
      flush();
      // Asking to be inside a mask where there is none hides the item; outside, it shows whole.
      if (interaction != SpriteMaskInteraction::VisibleInsideMask) out.push_back(q);
      continue;
    }
    if (set != runSet || interaction != runInteraction) {
      flush();
      runSet = set;
      runInteraction = interaction;
    }
    run_.push_back(q);
  }
  // No later item is left to push out the last run.
  flush();
}

void Renderer::DrawCamera(const Camera& camera, RenderBackend& backend) {
  // One buffer serves all cameras and the overlay pass, so a backend must be done with the quads
  // when Draw returns.
  quads_.clear();
  BuildQuads(camera, backend.OutputSize(), quads_);
  stats_.quads += static_cast<int>(quads_.size());
  ++stats_.cameras;
  backend.Draw(quads_);
}

void Renderer::AddOverlay(ScreenOverlay& overlay) {
  // Adding an overlay again keeps its first place in the order, so it is not drawn twice.
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end()) overlays_.push_back(&overlay);
}

void Renderer::RemoveOverlay(const ScreenOverlay& overlay) { std::erase(overlays_, &overlay); }

void Renderer::BuildOverlayList() {
  overlayList_.Clear();
  if (overlays_.empty()) return;
  RenderContext context{engine_.Module<Sprites>()};
  const glm::vec2 screen = engine_.Module<Cameras>().ScreenSize();
  for (ScreenOverlay* overlay : overlays_) overlay->CollectOverlayItems(context, screen, overlayList_.items);
}

void Renderer::DrawOverlays(RenderBackend& backend) {
  BuildOverlayList();
  if (overlayList_.items.empty()) return;
  // Screen pixels (y up) to output pixels (y down): the same picture at any output size.
  const glm::ivec2 output = backend.OutputSize();
  const glm::vec2 screen = engine_.Module<Cameras>().ScreenSize();
  const float width = static_cast<float>(output.x);
  const float height = static_cast<float>(output.y);
  const float sx = width / screen.x;
  const float sy = height / screen.y;
  quads_.clear();
  for (const DrawItem& item : overlayList_.items) {
    ScreenQuad q;
    bool finite = true;
    for (std::size_t i = 0; i < 4; ++i) {
      // With a 1920x1080 screen and a 960x540 output, both scales are 0.5 and the corner (100,
      // 1080) at the top lands at (50, 0).
      q.pos[i] = glm::vec2(item.corners[i].x * sx, height - item.corners[i].y * sy);
      finite = finite && std::isfinite(q.pos[i].x) && std::isfinite(q.pos[i].y);
    }
    if (!finite || !Visible(q, width, height)) continue;
    q.texture = item.texture;
    q.uv = item.uvs;
    q.region = item.region;
    q.color = Rgba8::From(item.color);
    if (q.color.a == 0) continue;
    quads_.push_back(q);
  }
  stats_.overlayQuads = static_cast<int>(quads_.size());
  backend.Draw(quads_);
}

void Renderer::RenderFrame(RenderBackend& backend) {
  // Reset before any pass, because the cameras add to the counts rather than set them.
  stats_ = Stats{};
  BuildDrawList();
  stats_.items = static_cast<int>(drawList_.items.size());
  const std::vector<Camera*> cameras = engine_.Module<Cameras>().InDrawOrder();
  // Without a camera the frame is cleared to opaque black, and the overlays are still drawn.
  backend.BeginFrame(cameras.empty() ? Color{0.0f, 0.0f, 0.0f, 1.0f} : cameras.front()->BackgroundColor());
  for (const Camera* camera : cameras) DrawCamera(*camera, backend);
  DrawOverlays(backend);
  backend.EndFrame();
  // Runs once after all cameras, not after each, so the compositor sees the whole frame as one.
  compositor_.EndFrame();
}

Image Renderer::RenderCameraToImage(const Camera& camera, int width, int height) {
  SoftwareBackend backend(width, height);
  stats_ = Stats{};
  // Replaces the list and statistics that LastDrawList and LastStats report, even when called
  // between two regular frames.
  BuildDrawList();
  stats_.items = static_cast<int>(drawList_.items.size());
  backend.BeginFrame(camera.BackgroundColor());
  DrawCamera(camera, backend);
  backend.EndFrame();
  compositor_.EndFrame();
  return backend.ReadPixels();
}

Image Renderer::RenderToImage(int width, int height) {
  SoftwareBackend backend(width, height);
  // The local backend is passed straight in, so the one attached with SetBackend is not touched.
  RenderFrame(backend);
  return backend.ReadPixels();
}

Status WriteScreenshot(Engine& engine, const std::filesystem::path& path) {
  Cameras& cameras = engine.Module<Cameras>();
  // Checked before drawing, since RenderFrame accepts having no camera and would yield a black
  // picture instead of an error.
  if (cameras.InDrawOrder().empty()) {
    return Error{Concat("RENDER: no enabled camera to take the screenshot '", path.string(), "' with")};
  }
  const glm::vec2 size = cameras.ScreenSize();
  SoftwareBackend backend(static_cast<int>(size.x), static_cast<int>(size.y));
  engine.Module<Renderer>().RenderFrame(backend);
  return backend.WritePng(path);
}

}  // namespace engine
