#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/CameraBounds.h"

namespace engine {
class Collider2D;
class Input;
class Node;
}  // namespace engine

class ObjectBase;

// The room's touch controller, one per room scene. It turns the primary pointer into presses,
// drags and releases of world objects, decides which object is meant when several lie under the
// finger, and pans the camera: with the finger on empty space, or near the screen edge while it
// holds something. A press and release without a drag is a tap (the object's own release call
// tells the two apart); a drag starts once the finger is more than kDragThreshold from the press.
class CheckObjectDrag : public engine::Component {
 public:
  // World units the finger must move from the press before the object is carried.
  static constexpr float kDragThreshold = 0.2f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("layerObject", &CheckObjectDrag::layerObject)
        .Field("cameraSpeed", &CheckObjectDrag::cameraSpeed)
        .Field("mainCamera", &CheckObjectDrag::mainCamera)
        .Field("minPosX", &CheckObjectDrag::minPosX)
        .Field("maxPosX", &CheckObjectDrag::maxPosX);
  }

  // --- fields, in declaration order ---
  std::uint32_t layerObject = 1;   // layer mask of touchable object colliders (default: layer 0)
  glm::vec3 touchStart{0.0f};      // world point where the current press began (code)
  bool isMoveCamera = false;       // the current press began on empty space (code)
  float cameraSpeed = 15.0f;       // edge scrolling, world units per second
  float borderThresholdLR = 0.0f;  // from the camera's x to where edge scrolling starts (code)
  float minXMoveCam = 0.0f;        // the camera's x stays within these (code)
  float maxXMoveCam = 0.0f;
  engine::Handle<engine::Camera> mainCamera;   // the room camera; the main camera when not authored
  engine::Handle<ObjectBase> cacheObjectBase;  // the pressed object (code)
  glm::vec3 cachePosDrag{0.0f};                // world point of the press on it (code)
  bool isSelectedObject = false;               // the pressed object may still become a drag (code)
  float minPosX = -10.0f;                      // world x of the room's left and right edges
  float maxPosX = 45.0f;

  // Clamps the camera's x to the room, keeping y and z. A room narrower than the view keeps the
  // camera at maxXMoveCam.
  void FixedPosCamera();
  // The bounds as measured last (the shared camera rule).
  CameraBounds Bounds() const;

  // How far a span of world x (an object's feet, smallest first) must move to lie within the
  // room's edges, minPosX to maxPosX; 0 when it does. A span wider than the room goes to the left
  // edge.
  float ShiftIntoRoom(glm::vec2 span) const;

  // World height of the bottom edge of what the room camera shows; none without a camera. The
  // camera only pans sideways, so this holds wherever the player has panned to.
  std::optional<float> ViewBottom() const;

  // The node meant when the finger covers several touch colliders: the lowest, unless a deeper
  // object lower down (compared through its ancestor at the same nesting level) or, for a
  // container that prefers them, one of its children. Null for no hits.
  engine::Node* GetNearestCast(const std::vector<engine::Collider2D*>& hits) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Camera* RoomCamera();
  // Works out the camera bounds from the view once a camera exists.
  bool Measure();
  void MoveCamera(engine::Input& input, const glm::vec3& pointer);

  bool measured_ = false;
  glm::vec2 measuredScreen_{0.0f};  // the screen size the bounds were worked out for
};
