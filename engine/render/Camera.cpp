/*
 * Converts points between world, viewport and screen for an orthographic view, and keeps each
 * engine's list of enabled cameras. Conversions meet in viewport space: the world side uses the
 * node's axes and the orthographic size, the screen side only scales by the shared screen size. A
 * camera joins the list in OnEnable and leaves it in OnDisable. The main camera and the drawing
 * order are worked out from that list on each call, so they follow changes of tag or depth at
 * once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The size ends up as a divisor in WorldToViewportPoint, so zero, NaN and infinity are refused as
// well as negatives.
bool ValidSize(float size) { return std::isfinite(size) && size > 0.0f; }

// The camera's axes in the world: rotation only, so that a scaled camera node does not zoom.
struct Axes {
  glm::vec3 origin;
  glm::vec3 right;
  glm::vec3 up;
  glm::vec3 forward;
};

// A unit rotation keeps these axes at length one and perpendicular, which is why a plain dot
// product with them gives a distance in world units.
Axes AxesOf(const Node& node) {
  const glm::quat r = node.Rotation();
  return Axes{node.Position(), r * glm::vec3(1.0f, 0.0f, 0.0f), r * glm::vec3(0.0f, 1.0f, 0.0f),
              r * glm::vec3(0.0f, 0.0f, 1.0f)};
}

}  // namespace

// --- Camera ---

Camera* Camera::Main() {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return nullptr;
  const Cameras* cameras = engine->FindModule<Cameras>();
  return cameras == nullptr ? nullptr : cameras->Main();
}

bool Camera::IsMain() const {
  const Cameras* cameras = Module();
  return cameras != nullptr && cameras->Main() == this;
}

Cameras* Camera::Module() const {
  Node* node = GetNode();
  if (node != nullptr && node->GetScene() != nullptr) return &node->GetScene()->GetEngine().Module<Cameras>();
  Engine* engine = Engine::Current();
  return engine == nullptr ? nullptr : &engine->Module<Cameras>();
}

// A bad value leaves the previous size in place. Awake uses the default instead, because there the
// field itself holds the bad value.
void Camera::SetOrthographicSize(float size) {
  if (!ValidSize(size)) {
    LogLine() << "CAMERA: orthographicSize " << size << " is not a positive number; keeping " << orthographicSize_;
    return;
  }
  orthographicSize_ = size;
}

void Camera::Awake() {
  // Authored values arrive straight into the field: check them once here.
  if (!ValidSize(orthographicSize_)) {
    LogLine() << "CAMERA: orthographicSize " << orthographicSize_ << " on '" << node().Path()
              << "' is not a positive number; using " << kDefaultOrthographicSize;
    orthographicSize_ = kDefaultOrthographicSize;
  }
}

void Camera::OnEnable() {
  if (Cameras* cameras = Module()) cameras->Add(*this);
}

void Camera::OnDisable() {
  if (Cameras* cameras = Module()) cameras->Remove(*this);
}

glm::vec2 Camera::ScreenSize() const {
  const Cameras* cameras = Module();
  if (cameras == nullptr) {
    return {static_cast<float>(Cameras::kDefaultScreenWidth), static_cast<float>(Cameras::kDefaultScreenHeight)};
  }
  return cameras->ScreenSize();
}

// The divisor cannot be zero: Cameras::SetScreenSize refuses sizes that are not positive.
float Camera::Aspect() const {
  const glm::vec2 size = ScreenSize();
  return size.x / size.y;
}

// Measures the offset from the camera along each axis, divides by the full view size and moves the
// centre to 0.5. With size 5 on a 1280x720 screen the view is 17.78 by 10 units, so for an
// unrotated camera at (0, 0, -20) the point (4, 2.5, 0) becomes (0.725, 0.75, 20), which is pixel
// (928, 540).
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const Axes axes = AxesOf(node());
  const glm::vec3 d = world - axes.origin;
  const float halfHeight = orthographicSize_;
  const float halfWidth = halfHeight * Aspect();
  return {glm::dot(d, axes.right) / (2.0f * halfWidth) + 0.5f, glm::dot(d, axes.up) / (2.0f * halfHeight) + 0.5f,
          glm::dot(d, axes.forward)};
}

// The exact inverse of WorldToViewportPoint; the two must change together. (0.725, 0.75, 20) from
// the example there leads back to (4, 2.5, 0).
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Axes axes = AxesOf(node());
  const float halfHeight = orthographicSize_;
  const float halfWidth = halfHeight * Aspect();
  return axes.origin + axes.right * ((viewport.x - 0.5f) * 2.0f * halfWidth) +
         axes.up * ((viewport.y - 0.5f) * 2.0f * halfHeight) + axes.forward * viewport.z;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const glm::vec2 size = ScreenSize();
  return {screen.x / size.x, screen.y / size.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const glm::vec2 size = ScreenSize();
  return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Depth 0 puts the point on the camera's own plane. For an unrotated camera x and y are the same
// at every depth, but for one tilted about x or y they are not.
glm::vec2 Camera::ScreenToWorld2D(glm::vec2 screen) const {
  return glm::vec2(ScreenToWorldPoint(glm::vec3(screen, 0.0f)));
}

glm::vec2 Camera::WorldToScreen2D(glm::vec2 world) const {
  return glm::vec2(WorldToScreenPoint(glm::vec3(world, node().Position().z)));
}

// Samples the line at mid-height, which matters when the camera is rolled and x varies along the
// line.
float Camera::ViewportEdgeWorldX(float viewportX) const { return ViewportToWorldPoint({viewportX, 0.5f, 0.0f}).x; }

Camera::WorldRect Camera::VisibleWorldRect() const {
  WorldRect rect;
  bool first = true;
  for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
    const glm::vec2 p(ViewportToWorldPoint(glm::vec3(corner, 0.0f)));
    // The first corner seeds both bounds. Starting from the zeros in WorldRect would stretch the
    // box to the world origin for a camera that stands far from it.
    rect.min = first ? p : glm::min(rect.min, p);
    rect.max = first ? p : glm::max(rect.max, p);
    first = false;
  }
  return rect;
}

// --- Cameras ---

Cameras::Cameras(Engine& engine) { (void)engine; }

void Cameras::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogLine() << "CAMERA: screen size " << width << "x" << height << " is not positive; keeping "
              << static_cast<int>(screenSize_.x) << "x" << static_cast<int>(screenSize_.y);
    return;
  }
  screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

void Cameras::Add(Camera& camera) {
  // Removing first prevents duplicates and puts a re-added camera at the end of the enable order.
  Remove(camera);
  cameras_.emplace_back(&camera);
}

void Cameras::Remove(Camera& camera) {
  // Handles whose camera no longer exists are dropped in the same pass.
  std::erase_if(cameras_, [&](const Handle<Camera>& h) { return h.Get() == &camera || !h; });
}

std::vector<Camera*> Cameras::Enabled() const {
  std::vector<Camera*> out;
  for (const auto& handle : cameras_) {
    Camera* camera = handle.Get();
    // Being listed is not enough: a camera marked for destruction may still have its handle here.
    if (camera != nullptr && camera->IsActiveAndEnabled() && !camera->IsMarkedForDestroy()) out.push_back(camera);
  }
  return out;
}

Camera* Cameras::Main() const {
  const std::vector<Camera*> enabled = Enabled();
  for (Camera* camera : enabled) {
    if (camera->node().CompareTag(Camera::kMainCameraTag)) return camera;
  }
  return enabled.empty() ? nullptr : enabled.front();
}

std::vector<Camera*> Cameras::InDrawOrder() const {
  std::vector<Camera*> out = Enabled();
  // The stable sort keeps cameras of equal depth in enable order: depths 0, -1, 0 draw as second,
  // first, third.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
  return out;
}

void RegisterCameraComponents(ComponentRegistry& registry) { registry.Register<Camera>("Camera"); }

}  // namespace engine
