#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"
#include "engine/scene/Engine.h"

namespace engine {

// The fingers on the screen, frame by frame (engine.Module<Input>()). Updated once per frame in the
// Input phase: touches that ended the frame before go, the rest turn Stationary, then every source's
// events are applied in order.
//
// No press or release is ever lost, however many events one frame brings: a touch is seen Began for
// one whole frame before it can be seen Ended, and a finger that goes down again after ending is a
// new touch on a later frame. Events that would break this wait for the next frame (so a press and
// release inside one frame show as Began on that frame and Ended on the next).
//
// Its frame hook is installed when the module is made: make it at start-up, before the first frame.
class Input final : public EngineModule {
 public:
  explicit Input(Engine& engine);
  ~Input() override;

  // --- sources ---
  /// Input owns its sources; the reference stays valid until RemoveSource or the engine goes.
  template <class T, class... Args>
  T& AddSource(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& raw = *owned;
    sources_.push_back(std::move(owned));
    return raw;
  }
  void RemoveSource(const InputSource& source);
  /// An event from code (tools, tests): applied in the next Input phase, before the sources' events.
  void Push(const RawTouch& event) { pushed_.push_back(event); }

  // --- touches of this frame, in the order they began ---
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// Out of range is logged and gives a Canceled touch with finger id -1.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches_; }
  /// The touch of this finger this frame, or null.
  const Touch* FindTouch(int fingerId) const;
  /// The finger went down this frame (its touch is Began).
  bool WasPressedThisFrame(int fingerId) const;
  /// The finger came up this frame: Ended, or Canceled by the system.
  bool WasReleasedThisFrame(int fingerId) const;
  /// The finger is on the screen this frame (Began, Moved or Stationary).
  bool IsDown(int fingerId) const;
  /// Where the finger was last seen, kept after it lifts ((0, 0) if it never touched).
  glm::vec2 LastPosition(int fingerId) const;

  // --- the mouse, which is finger 0; only button 0 exists ---
  bool GetMouseButtonDown(int button) const { return button == 0 && WasPressedThisFrame(0); }
  bool GetMouseButton(int button) const { return button == 0 && IsDown(0); }
  bool GetMouseButtonUp(int button) const { return button == 0 && WasReleasedThisFrame(0); }
  glm::vec2 MousePosition() const { return LastPosition(0); }

  // --- world positions, through the main camera on its own plane ---
  /// With no main camera the screen point is returned unchanged (logged once until a camera appears).
  glm::vec2 ScreenToWorld(glm::vec2 screen) const;
  glm::vec2 TouchWorldPosition(int index) const { return ScreenToWorld(GetTouch(index).position); }

  // --- the interface ---
  using InterfaceHitTest = std::function<bool(glm::vec2 screenPosition)>;
  /// Installed by the interface system: whether a screen point lies on interface that takes input.
  /// Asked once for each touch, on the frame it begins. Empty: nothing is interface.
  void SetInterfaceHitTest(InterfaceHitTest hitTest) { hitTest_ = std::move(hitTest); }
  /// Whether this finger's current touch began over interface; false when the finger is not touching.
  bool IsPointerOverInterface(int fingerId) const;

 private:
  void Update();
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const RawTouch& event);
  Touch* Find(int fingerId);

  Engine& engine_;
  std::uint64_t hookId_ = 0;
  std::vector<std::unique_ptr<InputSource>> sources_;
  std::vector<RawTouch> pushed_;
  std::vector<RawTouch> waiting_;  // held over from the previous frame, oldest first
  std::vector<RawTouch> events_;   // this frame's batch (kept to reuse its storage)
  std::vector<Touch> touches_;
  std::map<int, glm::vec2> lastPositions_;
  InterfaceHitTest hitTest_;
  mutable bool warnedNoCamera_ = false;

  // The last touch that ended, for counting quick taps.
  struct LastTap {
    bool valid = false;
    glm::vec2 position{0.0f};
    double unscaledTime = 0.0;
    int tapCount = 0;
  };
  LastTap lastTap_;
};

}  // namespace engine
