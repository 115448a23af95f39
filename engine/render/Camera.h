#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"

namespace engine {

class Cameras;

// An orthographic camera. It looks along its node's forward axis (+z when unrotated: the game's
// cameras stand at z = -20 in front of every sprite) and sees a box 2 * orthographicSize world
// units tall and aspect times as wide, centred on its node's world position.
//
// Coordinate conventions of every conversion below:
//   screen    pixels, origin at the BOTTOM-LEFT corner of the screen, x right, y up (like world y);
//             (0, 0) is the bottom-left corner and (width, height) the top-right one
//   viewport  0..1 across the screen, (0, 0) bottom-left, (1, 1) top-right
//   z         of a screen or viewport point: the distance in world units in front of the camera
//             (a sprite at world z 0 seen by a camera at z -20 has z 20)
// The node's rotation turns the view; its scale is ignored.
class Camera : public Component {
 public:
  // The tag that makes a camera the main one.
  static constexpr const char* kMainCameraTag = "MainCamera";
  static constexpr float kDefaultOrthographicSize = 5.0f;

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize_)
        .Field("depth", &Camera::depth_)
        .Field("backgroundColor", &Camera::backgroundColor_);
  }

  // The main camera of the current engine: the enabled camera tagged "MainCamera", else the first
  // camera enabled. Null when no camera is enabled.
  static Camera* Main();
  bool IsMain() const;

  /// Half the view height in world units; > 0 (default 5). A value that is not is logged and
  /// replaced by the default.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  /// Drawing order: cameras with a lower depth draw first (default 0).
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  /// What the screen is cleared to before this camera draws (default opaque black).
  const Color& BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

  /// The screen size in pixels that this camera's engine was told (Cameras::SetScreenSize).
  glm::vec2 ScreenSize() const;
  /// Width over height of the screen.
  float Aspect() const;
  /// Half the view width in world units.
  float HalfWidth() const { return orthographicSize_ * Aspect(); }

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  // 2D shorthands on the camera's own plane: the usual way to turn a touch into a world point.
  glm::vec2 ScreenToWorld2D(glm::vec2 screen) const;
  glm::vec2 WorldToScreen2D(glm::vec2 world) const;

  /// World x of a vertical line of the viewport: 0 is the left edge, 1 the right one.
  float ViewportEdgeWorldX(float viewportX) const;

  // An axis-aligned rectangle of the world plane.
  struct WorldRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  };
  /// The part of the world plane the camera sees (the bounding box when the camera is rotated).
  WorldRect VisibleWorldRect() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The module of the engine this camera lives in; the current engine's when it is in no scene.
  Cameras* Module() const;

  float orthographicSize_ = kDefaultOrthographicSize;
  float depth_ = 0.0f;
  Color backgroundColor_{0.0f, 0.0f, 0.0f, 1.0f};
};

// The cameras of one engine and the one screen size they all share (engine.Module<Cameras>()).
class Cameras final : public EngineModule {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;

  explicit Cameras(Engine& engine);

  /// Pixels; both > 0. A size that is not is logged and the previous size kept.
  void SetScreenSize(int width, int height);
  glm::vec2 ScreenSize() const { return screenSize_; }

  /// See Camera::Main. Null when no camera is enabled.
  Camera* Main() const;
  /// Enabled cameras in the order they were enabled.
  std::vector<Camera*> Enabled() const;
  /// Enabled cameras in drawing order: by depth, then the order they were enabled.
  std::vector<Camera*> InDrawOrder() const;

 private:
  friend class Camera;
  void Add(Camera& camera);
  void Remove(Camera& camera);

  glm::vec2 screenSize_{static_cast<float>(kDefaultScreenWidth), static_cast<float>(kDefaultScreenHeight)};
  std::vector<Handle<Camera>> cameras_;
};

// Adds "Camera" to a registry (part of the engine's list of component types).
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace engine
