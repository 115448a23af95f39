#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace engine {

class Input;
class Node;

// One finger as the interface sees it. Positions are screen pixels (origin bottom-left, y up).
struct PointerEvent {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};  // since the frame before
  glm::vec2 pressPosition{0.0f};
  double time = 0.0;  // unscaled seconds
};

// Mixed into a component that takes touches through the EventSystem. A touch that begins on an
// element goes to the nearest press handler at or above that element, and to the nearest drag
// handler at or above it once the finger has moved past the drag threshold; the drag then takes
// the touch away from the press (which is cancelled), so a button inside a scroll view can be
// pressed and the view still dragged from it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool HandlesPress() const { return false; }
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  /// Every frame of the press after it began; `inside`: the finger is over this element or one under it.
  virtual void OnPointerMove(const PointerEvent& /*event*/, bool /*inside*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/, bool /*inside*/) {}
  /// The press ended without a release of its own: a drag took it or the system cancelled the touch.
  virtual void OnPointerCancel(const PointerEvent& /*event*/) {}

  virtual bool HandlesDrag() const { return false; }
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  /// The finger lifted or the touch was cancelled.
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

// Routes touches to the interface before the world sees them (engine.Module<EventSystem>(), made by
// the first canvas). Every frame, right after Input, each touch goes to the topmost element under
// it that catches touches (see Canvas::Raycast) and from there to its handlers. It also tells Input
// which points are interface, so Input::IsPointerOverInterface answers for a touch from the frame it
// began and the world can leave presses meant for buttons alone.
class EventSystem final : public EngineModule {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  /// Whether an element that catches touches lies under the screen point.
  bool IsOverInterface(glm::vec2 screen);

  /// How far a finger moves, as a fraction of the screen height, before a press becomes a drag.
  float DragThresholdFraction() const { return dragThreshold_; }
  void SetDragThresholdFraction(float fraction) { dragThreshold_ = fraction; }
  float DragThresholdPixels() const;

  /// The component that has this finger's press or drag (null when none).
  Component* PressTarget(int fingerId) const;
  Component* DragTarget(int fingerId) const;
  bool IsDragging(int fingerId) const;

 private:
  struct Pointer {
    Handle<Component> press;
    Handle<Component> drag;
    bool dragging = false;
    glm::vec2 pressPosition{0.0f};
  };

  void Update();
  Component* FindHandler(Node* node, bool press) const;
  bool Inside(const Component& handler, glm::vec2 screen);

  Engine& engine_;
  Input& input_;
  std::uint64_t hook_ = 0;
  std::map<int, Pointer> pointers_;
  float dragThreshold_ = 0.015f;
};

}  // namespace engine
