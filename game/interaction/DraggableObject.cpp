/*
 * Polls input once per frame: a press that hits a collider on this node records the grip, and
 * later frames move the node until the press ends.
 */
#include "game/interaction/DraggableObject.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interaction/PrimaryPointer.h"

glm::vec3 DraggableObject::PointerAtDepth(const engine::Camera& camera, glm::vec2 screen) const {
  // The node's own depth goes back into the unprojection, so the drag stays at that distance from
  // the camera.
  const float depth = camera.WorldToScreenPoint(node().Position()).z;
  return camera.ScreenToWorldPoint(glm::vec3(screen, depth));
}

void DraggableObject::Update() {
  engine::Engine& eng = node().GetScene()->GetEngine();
  const engine::Input* input = eng.FindModule<engine::Input>();
  if (input == nullptr) return;
  engine::Camera* camera = mainCamera.Get();
  if (camera == nullptr) camera = engine::Camera::Main();
  if (camera == nullptr) return;
  const glm::vec2 screen = PrimaryPointerScreen(*input);

  if (isDragging) {
    // The release frame returns before moving, so the node keeps the previous frame's position.
    if (!input->IsDown(0)) {
      isDragging = false;
      return;
    }
    node().SetPosition(PointerAtDepth(*camera, screen) + offset);
    return;
  }
  if (!input->WasPressedThisFrame(0)) return;
  const glm::vec2 world(camera->ScreenToWorld2D(screen));
  for (const engine::Collider2D* collider : eng.Module<engine::Physics2D>().OverlapPointAll(world)) {
    // Every hit is tested, not just the first, so overlapping objects can all start dragging on
    // one press.
    if (collider->GetNode() != &node()) continue;
    // Node x 3.0 gripped at 2.8 gives 0.2; a pointer at 4.0 then puts it at 4.2, without a jump.
    offset = node().Position() - PointerAtDepth(*camera, screen);
    isDragging = true;
    return;
  }
}
