/*
 * Turns touches into press and drag calls on interface components. Update runs in the engine's
 * Input phase: a touch that begins over an element looks for a press and a drag handler from that
 * element upwards, and later frames go to those two wherever the finger moves. pointers_ holds
 * this state by finger id, and an entry is removed before its closing calls go out. Input also
 * asks this module whether a point is over the interface, which uses the same raycast.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

PointerHandler* AsHandler(Component* component) { return dynamic_cast<PointerHandler*>(component); }

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(engine.Module<Input>()) {
  hook_ = engine_.AddHook(FramePhase::Input, [this] { Update(); });
  input_.SetInterfaceHitTest([this](glm::vec2 screen) { return IsOverInterface(screen); });
}

EventSystem::~EventSystem() {
  engine_.RemoveHook(hook_);
  // Input outlives this module (it was made first), so the hit test can be taken back.
  if (Input* input = engine_.FindModule<Input>()) input->SetInterfaceHitTest({});
}

bool EventSystem::IsOverInterface(glm::vec2 screen) {
  Canvases* canvases = engine_.FindModule<Canvases>();
  return canvases != nullptr && static_cast<bool>(canvases->Raycast(screen));
}

// The threshold is a share of the screen height: a value of 0.01 would mean 10.8 pixels on a
// screen 1080 high.
float EventSystem::DragThresholdPixels() const { return dragThreshold_ * engine_.Module<Cameras>().ScreenSize().y; }

Component* EventSystem::PressTarget(int fingerId) const {
  auto it = pointers_.find(fingerId);
  return it == pointers_.end() ? nullptr : it->second.press.Get();
}

Component* EventSystem::DragTarget(int fingerId) const {
  auto it = pointers_.find(fingerId);
  return it == pointers_.end() ? nullptr : it->second.drag.Get();
}

bool EventSystem::IsDragging(int fingerId) const {
  auto it = pointers_.find(fingerId);
  return it != pointers_.end() && it->second.dragging;
}

// The nearest match wins, starting with the hit node itself. Press and drag are looked up
// separately, so a child can own the press while an ancestor owns the drag.
Component* EventSystem::FindHandler(Node* node, bool press) const {
  for (Node* n = node; n != nullptr; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      if (!c->IsActiveAndEnabled() || c->IsMarkedForDestroy()) continue;
      PointerHandler* handler = AsHandler(c.get());
      if (handler != nullptr && (press ? handler->HandlesPress() : handler->HandlesDrag())) return c.get();
    }
  }
  return nullptr;
}

// Asks for the topmost element under the point, so a handler covered there by an unrelated element
// counts as left.
bool EventSystem::Inside(const Component& handler, glm::vec2 screen) {
  Canvases* canvases = engine_.FindModule<Canvases>();
  if (canvases == nullptr) return false;
  const Canvases::Hit hit = canvases->Raycast(screen);
  return hit && hit.Element()->node->IsChildOf(handler.GetNode());
}

void EventSystem::Update() {
  const double now = engine_.GetTime().unscaledTime;
  // Between frames only handles are kept: any listener may destroy a handler.
  std::vector<int> seen;
  for (const Touch& touch : input_.Touches()) {
    seen.push_back(touch.fingerId);
    PointerEvent event;
    event.fingerId = touch.fingerId;
    event.position = touch.position;
    event.delta = touch.deltaPosition;
    event.pressPosition = touch.startPosition;
    event.time = now;

    if (touch.phase == TouchPhase::Began) {
      if (auto old = pointers_.find(touch.fingerId); old != pointers_.end()) {
        // A press we never saw end: let its owners go first.
        Pointer gone = old->second;
        pointers_.erase(old);
        if (auto* h = AsHandler(gone.press.Get())) h->OnPointerCancel(event);
        if (auto* h = AsHandler(gone.drag.Get()); h != nullptr && gone.dragging) h->OnEndDrag(event);
      }
      // A touch that begins elsewhere gets no entry, so its later phases are skipped too, even if
      // it slides onto the interface.
      if (!touch.overInterface) continue;
      Canvases* canvases = engine_.FindModule<Canvases>();
      const Canvases::Hit hit = canvases != nullptr ? canvases->Raycast(touch.position) : Canvases::Hit{};
      if (!hit) continue;
      Node* node = hit.Element()->node;
      Pointer pointer;
      pointer.press = FindHandler(node, true);
      pointer.drag = FindHandler(node, false);
      pointer.pressPosition = touch.position;
      // Stored before the call below, so PressTarget already answers for this finger inside
      // OnPointerDown.
      pointers_[touch.fingerId] = pointer;
      if (auto* h = AsHandler(pointer.press.Get())) h->OnPointerDown(event);
      continue;
    }

    auto it = pointers_.find(touch.fingerId);
    if (it == pointers_.end()) continue;
    Pointer& p = it->second;
    // Past the threshold (on the frame the finger lifts too: a quick flick is still a drag), the
    // drag takes the touch from the press.
    const float moved = glm::length(touch.position - p.pressPosition);
    // The distance is the straight line from where the press began, not the path travelled, and
    // must exceed the threshold.
    if (!p.dragging && p.drag && touch.phase != TouchPhase::Canceled && moved > DragThresholdPixels()) {
      Component* press = p.press.Get();
      p.dragging = true;
      // A component that handles both keeps its press. Otherwise the press is cancelled and its
      // handle reset, so it gets no more calls for this touch.
      if (press != nullptr && press != p.drag.Get()) {
        p.press.Reset();
        if (auto* h = AsHandler(press)) h->OnPointerCancel(event);
      }
      // The handle is read again because the cancel above may have destroyed the drag handler.
      if (auto* h = AsHandler(p.drag.Get())) h->OnBeginDrag(event);
    }
    // A copy, because the entry is erased below while its handlers are still needed.
    const Pointer pointer = p;
    auto* drag = pointer.dragging ? AsHandler(pointer.drag.Get()) : nullptr;
    auto* press = AsHandler(pointer.press.Get());

    if (touch.IsDown()) {
      if (drag != nullptr && touch.deltaPosition != glm::vec2(0.0f)) drag->OnDrag(event);
      if (press != nullptr) press->OnPointerMove(event, Inside(*pointer.press.Get(), touch.position));
      continue;
    }
    pointers_.erase(touch.fingerId);
    if (touch.phase == TouchPhase::Ended) {
      // A drag ends without OnPointerUp, even when one component owns both, so dragging doesn't
      // count as a release on it.
      if (drag != nullptr) {
        if (touch.deltaPosition != glm::vec2(0.0f)) drag->OnDrag(event);
        drag->OnEndDrag(event);
      } else if (press != nullptr) {
        press->OnPointerUp(event, Inside(*pointer.press.Get(), touch.position));
      }
    } else {
      // A cancelled touch closes both sides, and neither gets a release.
      if (press != nullptr) press->OnPointerCancel(event);
      if (drag != nullptr) drag->OnEndDrag(event);
    }
  }
  // Fingers Input no longer has (it was replaced, or the touch went unseen): nothing may stay pressed.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
      ++it;
      continue;
    }
    const int finger = it->first;
    Pointer gone = it->second;
    it = pointers_.erase(it);
    // There is no touch to read any more, so the event carries just the finger and the time.
    PointerEvent event;
    event.fingerId = finger;
    event.time = now;
    if (auto* h = AsHandler(gone.press.Get())) h->OnPointerCancel(event);
    if (auto* h = AsHandler(gone.drag.Get()); h != nullptr && gone.dragging) h->OnEndDrag(event);
  }
}

}  // namespace engine
