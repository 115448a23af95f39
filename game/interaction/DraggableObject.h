#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Moves its node with the finger, without physics or landing: pressed on its collider, it keeps
// the grip offset while the finger moves, and stays where it is let go.
class DraggableObject : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("mainCamera", &DraggableObject::mainCamera);
  }

  glm::vec3 offset{0.0f};                     // node position - the pointer's world point at the press (code)
  bool isDragging = false;                    // (code)
  engine::Handle<engine::Camera> mainCamera;  // the main camera when not authored

 protected:
  void Update() override;

 private:
  // The world point under the pointer at the node's own depth.
  glm::vec3 PointerAtDepth(const engine::Camera& camera, glm::vec2 screen) const;
};
