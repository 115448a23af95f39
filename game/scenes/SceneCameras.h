#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "game/world/CameraBounds.h"

namespace engine {
class Input;
}  // namespace engine

// Finger pan of a scene that is a wide picture (the map): one finger drags the picture sideways,
// the spot first touched staying under the finger, and the view never leaves the picture's edges
// (the same rule as the rooms, CameraBounds). A pan does not start on an interface button, except
// on elements marked PanThrough (the map's buildings), and never with two fingers.
class CameraMove : public engine::Component {
 public:
  // The map's camera stands here; the rooms' cameras stand at -20.
  static constexpr float kCameraZ = -10.0f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("mainCamera", &CameraMove::mainCamera)
        .Field("minPosX", &CameraMove::minPosX)
        .Field("maxPosX", &CameraMove::maxPosX)
        .Field("cameraSpeed", &CameraMove::cameraSpeed);
  }

  engine::Handle<engine::Camera> mainCamera;  // the main camera when not authored
  float minPosX = -10.0f;                     // world x of the picture's left and right edges
  float maxPosX = 10.0f;
  glm::vec3 touchStart{0.0f};  // world point where the current pan began (code)
  float cameraSpeed = 15.0f;
  float borderThresholdLR = 0.0f;  // derived when the camera is measured (code)
  float minXMoveCam = 0.0f;
  float maxXMoveCam = 0.0f;

  void FixedPosCamera();
  // Whether a pan is under way (the finger went down on the picture and is still held alone).
  bool IsPanning() const { return panning_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Camera* SceneCamera();
  bool Measure();
  bool PressMayPan(const engine::Input& input) const;

  bool measured_ = false;
  bool panning_ = false;
  glm::vec2 measuredScreen_{0.0f};
};

// Marks an interface element a finger pan may start on: once the finger moves past the drag
// threshold the element's own press (a building's button) is cancelled, so panning the map from a
// building does not open it.
class PanThrough : public engine::Component, public engine::PointerHandler {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& /*t*/) {}
  bool HandlesDrag() const override { return true; }
};

// Edge scrolling: while the primary pointer is held beyond a band around the camera, this node
// moves that way at cameraSpeed, in x and in y; nothing is clamped.
class CameraController : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("cameraSpeed", &CameraController::cameraSpeed)
        .Field("borderThresholdLR", &CameraController::borderThresholdLR)
        .Field("borderThresholdTB", &CameraController::borderThresholdTB);
  }

  float cameraSpeed = 5.0f;  // world units per second
  float borderThresholdLR = 0.1f;
  float borderThresholdTB = 0.1f;

 protected:
  void Update() override;
};

// Smooth follow: after every other update this node closes the fraction smoothSpeed x frame time
// (at most all) of its distance to the followed node + offset, on all three axes.
class CameraFollow : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("objectToFollow", &CameraFollow::objectToFollow)
        .Field("smoothSpeed", &CameraFollow::smoothSpeed)
        .Field("offset", &CameraFollow::offset);
  }

  engine::Handle<engine::Node> objectToFollow;
  float smoothSpeed = 5.0f;
  glm::vec3 offset{0.0f};

 protected:
  void LateUpdate() override;
};
