#include "game/interaction/CheckObjectDrag.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/world/CameraBounds.h"
#include "game/world/FixedLogLines.h"
#include "game/world/ObjectBase.h"

namespace {

// How many world objects this node and its ancestors carry.
int NestingDepth(const engine::Node* node) {
  // The node itself counts too: an object standing alone gives 1, and one inside another object's
  // container gives 2, as a plain container node adds nothing.
  int depth = 0;
  for (const engine::Node* n = node; n != nullptr; n = n->Parent()) {
    if (n->GetComponent<ObjectBase>() != nullptr) ++depth;
  }
  return depth;
}

// A touched node nested deeper than the current pick is compared through its ancestor at the
// pick's nesting level. One object level is two node levels (object, container node, child
// object), so one level deeper compares two node levels up, two deeper four, three deeper six.
// Four or more levels deeper compares like one level deeper; no room nests things that deep.
int NodeLevelsToCompare(int objectLevelsDeeper) {
  constexpr int kNodeLevels[] = {0, 2, 4, 6};
  if (objectLevelsDeeper >= 1 && objectLevelsDeeper <= 3) return kNodeLevels[objectLevelsDeeper];
  return objectLevelsDeeper >= 4 ? kNodeLevels[1] : 0;
}

// `levels` node levels up, or the highest node there is when the tree is not that deep.
const engine::Node* Ancestor(const engine::Node* node, int levels) {
  const engine::Node* n = node;
  for (int i = 0; i < levels && n->Parent() != nullptr; ++i) n = n->Parent();
  return n;
}

float Height(const engine::Node* node) { return node->Position().y; }

}  // namespace

void CheckObjectDrag::Awake() { Measure(); }

void CheckObjectDrag::Start() {
  // Second attempt, for a camera that did not exist yet at Awake; FixedPosCamera makes further
  // ones.
  if (!measured_) Measure();
}

engine::Camera* CheckObjectDrag::RoomCamera() {
  if (engine::Camera* camera = mainCamera.Get()) return camera;
  engine::Camera* camera = engine::Camera::Main();
  // Only a found camera is remembered, so a failed lookup is repeated on the next call.
  if (camera != nullptr) mainCamera = camera;
  return camera;
}

bool CheckObjectDrag::Measure() {
  engine::Camera* camera = RoomCamera();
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

CameraBounds CheckObjectDrag::Bounds() const { return {borderThresholdLR, minXMoveCam, maxXMoveCam}; }

void CheckObjectDrag::FixedPosCamera() {
  if (!measured_ && !Measure()) return;
  engine::Camera* camera = RoomCamera();
  if (camera == nullptr) return;
  glm::vec3 p = camera->node().Position();
  p.x = Bounds().Clamp(p.x);
  camera->node().SetPosition(p);
}

float CheckObjectDrag::ShiftIntoRoom(glm::vec2 span) const {
  // With the default edges, a span of -11 to -9 gives 1, and one of 44 to 47 gives -2.
  if (span.x < minPosX) return minPosX - span.x;
  if (span.y > maxPosX) return maxPosX - span.y;
  return 0.0f;
}

std::optional<float> CheckObjectDrag::ViewBottom() const {
  const engine::Camera* camera = mainCamera.Get();
  if (camera == nullptr) camera = engine::Camera::Main();
  if (camera == nullptr) return std::nullopt;
  return camera->VisibleWorldRect().min.y;
}

void CheckObjectDrag::Update() {
  // A window made wider or narrower shows more or less of the room: the camera's bounds follow, so
  // the view never runs past the room's edges into nothing.
  if (const engine::Camera* camera = RoomCamera();
      camera != nullptr && (!measured_ || camera->ScreenSize() != measuredScreen_)) {
    Measure();
  }
  engine::Engine& eng = node().GetScene()->GetEngine();
  engine::Input& input = eng.Module<engine::Input>();
  const glm::vec3 pointer = PrimaryPointerWorld(input);
  if (IsPressOverInterface(input)) {
    touchStart = pointer;
    return;
  }

  if (input.WasPressedThisFrame(0)) {
    // A new press decides afresh whether something may be carried.
    isSelectedObject = false;
    if (input.TouchCount() == 1) {
      const std::vector<engine::Collider2D*> hits =
          eng.Module<engine::Physics2D>().OverlapPointAll(glm::vec2(pointer), layerObject);
      touchStart = pointer;
      if (hits.empty()) {
        isMoveCamera = true;
      } else {
        isMoveCamera = false;
        const engine::Node* touched = GetNearestCast(hits);
        ObjectBase* object = touched == nullptr ? nullptr : touched->GetComponent<ObjectBase>();
        if (object != nullptr && touched->GetComponent<DragAndDrop2D>() != nullptr) {
          cacheObjectBase = object;
          if (object->isStaticObject) {
            object->OnChangeStateDrag();
          } else if (!object->isNotInteractive) {
            cachePosDrag = pointer;
            object->OnChangeStateDrag();
            isSelectedObject = true;
            return;
          }
        }
      }
    }
  }

  ObjectBase* pressed = cacheObjectBase.IsValid() ? cacheObjectBase.Get() : nullptr;
  if (input.IsDown(0) && input.TouchCount() == 1 && pressed != nullptr && !pressed->isStaticObject &&
      isSelectedObject && glm::distance(pointer, cachePosDrag) > kDragThreshold) {
    isSelectedObject = false;
    if (pressed->dragAndDrop != nullptr) pressed->dragAndDrop->SetDragObject();
  }

  if (input.WasReleasedThisFrame(0) && cacheObjectBase) {
    // The pressed object may have been eaten, sent away or burst meanwhile.
    if (pressed != nullptr) pressed->OffChangeStateDrag();
    cacheObjectBase.Reset();
    isSelectedObject = false;
  }

  if (input.IsDown(0)) MoveCamera(input, pointer);
}

void CheckObjectDrag::MoveCamera(engine::Input& input, const glm::vec3& pointer) {
  engine::Camera* camera = RoomCamera();
  if (camera == nullptr) return;
  glm::vec3 p = camera->node().Position();
  if (isMoveCamera && input.TouchCount() == 1) {
    // The world point under the finger stays where the press began.
    p.x += touchStart.x - pointer.x;
  } else if (p.x >= minXMoveCam && p.x <= maxXMoveCam) {
    const float step = cameraSpeed * node().GetScene()->GetEngine().GetTime().deltaTime;
    p.x += step * static_cast<float>(CameraBounds::EdgeDirection(pointer.x, p.x, borderThresholdLR));
  }
  camera->node().SetPosition(p);
  FixedPosCamera();
}

engine::Node* CheckObjectDrag::GetNearestCast(const std::vector<engine::Collider2D*>& hits) const {
  std::vector<engine::Node*> nodes;
  for (engine::Collider2D* hit : hits) {
    if (hit != nullptr && hit->GetNode() != nullptr) nodes.push_back(hit->GetNode());
  }
  if (nodes.empty()) return nullptr;
  if (nodes.size() == 1) return nodes.front();

  engine::Node* basePick = nodes.front();
  for (engine::Node* n : nodes) {
    if (Height(n) < Height(basePick)) basePick = n;
  }
  engine::LogLine() << FixedLog::kLowest << basePick->Name();
  // A base pick that is no world object prefers nothing inside it.
  const ObjectBase* baseObject = basePick->GetComponent<ObjectBase>();
  const bool preferChildren = baseObject != nullptr && baseObject->prioritizeChildren;

  engine::Node* best = basePick;
  int currentDepth = NestingDepth(basePick);
  bool childPicked = false;
  for (engine::Node* n : nodes) {
    const int depth = NestingDepth(n);
    engine::LogLine() << FixedLog::kName << n->Name() << FixedLog::kNameDepth << depth;
    if (n == basePick) continue;
    if (n->IsChildOf(basePick)) {
      if (!preferChildren) continue;
      if (!childPicked || Height(n) < Height(best)) best = n;
      childPicked = true;
      continue;
    }
    // Compare objects at the same nesting level.
    const int deeper = depth - currentDepth;
    if (deeper < 0) continue;
    const engine::Node* reference = Ancestor(n, NodeLevelsToCompare(deeper));
    if (Height(reference) < Height(best)) {
      best = n;
      currentDepth = depth;
    }
  }
  return best;
}
