#include "game/scenes/SceneCameras.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interaction/PrimaryPointer.h"

namespace {

engine::Engine& EngineOf(const engine::Component& c) { return c.node().GetScene()->GetEngine(); }

}  // namespace

// --- CameraMove ---

engine::Camera* CameraMove::SceneCamera() {
  if (engine::Camera* camera = mainCamera.Get()) return camera;
  engine::Camera* camera = engine::Camera::Main();
  if (camera != nullptr) mainCamera = camera;
  return camera;
}

bool CameraMove::Measure() {
  engine::Camera* camera = SceneCamera();
  if (camera == nullptr) return false;
  const CameraBounds bounds = CameraBounds::Measure(*camera, minPosX, maxPosX);
  borderThresholdLR = bounds.borderThresholdLR;
  minXMoveCam = bounds.minXMoveCam;
  maxXMoveCam = bounds.maxXMoveCam;
  measured_ = true;
  measuredScreen_ = camera->ScreenSize();
  FixedPosCamera();
  return true;
}

void CameraMove::FixedPosCamera() {
  if (!measured_ && !Measure()) return;
  engine::Camera* camera = SceneCamera();
  if (camera == nullptr) return;
  glm::vec3 p = camera->node().Position();
  p.x = CameraBounds{borderThresholdLR, minXMoveCam, maxXMoveCam}.Clamp(p.x);
  p.z = kCameraZ;
  camera->node().SetPosition(p);
}

void CameraMove::Start() {
  if (!measured_) Measure();
}

bool CameraMove::PressMayPan(const engine::Input& input) const {
  if (!IsPressOverInterface(input)) return true;
  const engine::EventSystem* events = EngineOf(*this).FindModule<engine::EventSystem>();
  const engine::Component* target = events != nullptr ? events->PressTarget(0) : nullptr;
  if (target == nullptr) return false;
  for (const engine::Node* n = &target->node(); n != nullptr; n = n->Parent()) {
    if (n->GetComponent<PanThrough>() != nullptr) return true;
  }
  return false;
}

void CameraMove::Update() {
  engine::Camera* camera = SceneCamera();
  if (camera == nullptr) return;
  // A window made wider or narrower shows more or less of the picture: the bounds follow.
  if (!measured_ || camera->ScreenSize() != measuredScreen_) Measure();
  engine::Input* input = EngineOf(*this).FindModule<engine::Input>();
  if (input == nullptr) return;
  if (!input->IsDown(0) || input->TouchCount() > 1) {
    // Lifting the finger ends the pan; a second finger ends it too, and it does not come back
    // when that finger lifts.
    panning_ = false;
    return;
  }
  const glm::vec2 screen = PrimaryPointerScreen(*input);
  if (input->WasPressedThisFrame(0)) {
    panning_ = input->TouchCount() == 1 && PressMayPan(*input);
    if (panning_) touchStart = glm::vec3(camera->ScreenToWorld2D(screen), 0.0f);
    return;
  }
  if (!panning_) return;
  // The world point is taken through the camera as it stands, so the spot first touched stays
  // under the finger. Only x moves.
  const glm::vec2 now = camera->ScreenToWorld2D(screen);
  glm::vec3 p = camera->node().Position();
  p.x += touchStart.x - now.x;
  camera->node().SetPosition(p);
  FixedPosCamera();
}

// --- CameraController ---

void CameraController::Update() {
  engine::Input* input = EngineOf(*this).FindModule<engine::Input>();
  const engine::Camera* camera = engine::Camera::Main();
  if (input == nullptr || camera == nullptr || !input->IsDown(0)) return;
  const glm::vec2 pointer = camera->ScreenToWorld2D(PrimaryPointerScreen(*input));
  const glm::vec3 at = camera->node().Position();
  const float step = cameraSpeed * EngineOf(*this).GetTime().deltaTime;
  glm::vec3 p = node().Position();
  p.x += step * static_cast<float>(CameraBounds::EdgeDirection(pointer.x, at.x, borderThresholdLR));
  p.y += step * static_cast<float>(CameraBounds::EdgeDirection(pointer.y, at.y, borderThresholdTB));
  node().SetPosition(p);
}

// --- CameraFollow ---

void CameraFollow::LateUpdate() {
  const engine::Node* target = objectToFollow.Get();
  if (target == nullptr) return;
  const float fraction = std::clamp(smoothSpeed * EngineOf(*this).GetTime().deltaTime, 0.0f, 1.0f);
  const glm::vec3 from = node().Position();
  node().SetPosition(from + (target->Position() + offset - from) * fraction);
}
