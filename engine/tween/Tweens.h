#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Node;
namespace tween_detail {
struct Core;
class Tweener;
}  // namespace tween_detail

enum class TweenSpace : std::int32_t { World = 0, Local = 1 };
enum class TweenAxis : std::int32_t { X = 0, Y = 1, Z = 2 };

/// The engine's tweens (engine.Module<Tweens>()), advanced once per frame in FramePhase::Tweens
/// by the scaled frame time (or unscaled, per tween). Every tween reads its start values when it
/// starts (after its delay), so a tween appended in a sequence starts from where the one before
/// left off. Completion and sequence callbacks run after all tweens have stepped, in the order
/// they were reached. A tween whose target node is destroyed stops silently.
///
///   Tween t = tweens.Move(node, target, 0.3f).SetEase(Ease::OutQuad).SetId("drop").OnComplete(fn);
class Tweens final : public EngineModule {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Node tweens. A null node is logged and gives an inactive handle; durations below 0 are 0.
  Tween Move(Node* node, const glm::vec3& target, float seconds, TweenSpace space = TweenSpace::World);
  /// One coordinate only; the others stay free for other tweens or code.
  Tween MoveAxis(Node* node, TweenAxis axis, float target, float seconds, TweenSpace space = TweenSpace::World);
  Tween MoveX(Node* node, float x, float seconds, TweenSpace space = TweenSpace::World);
  Tween MoveY(Node* node, float y, float seconds, TweenSpace space = TweenSpace::World);
  Tween MoveZ(Node* node, float z, float seconds, TweenSpace space = TweenSpace::World);
  /// `jumps` hops (at least 1) of `height` world units over the straight path, landing exactly on
  /// the target at the end.
  Tween Jump(Node* node, const glm::vec3& target, float height, int jumps, float seconds,
             TweenSpace space = TweenSpace::World);
  /// Local scale.
  Tween Scale(Node* node, const glm::vec3& target, float seconds);
  /// Euler degrees, each angle interpolated as a number (0 to 360 is a full turn).
  Tween Rotate(Node* node, const glm::vec3& eulerDegrees, float seconds, TweenSpace space = TweenSpace::Local);
  /// Any float: `getter` is read once at the start, `setter` called every step.
  Tween Float(std::function<float()> getter, std::function<void(float)> setter, float target, float seconds);

  Sequence CreateSequence();

  /// Kills every tween (sequence children included) whose target is the node / whose id matches;
  /// returns how many. With complete, each jumps to its end and completes.
  int Kill(const Node* target, bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  void KillAll(bool complete = false);

  bool IsTweening(const Node* target) const;
  /// Running tweens and sequences at the top level (children of sequences not counted).
  std::size_t ActiveCount() const;

  /// One step by hand (tools and tests); the engine's Tweens hook calls it every frame.
  void Advance(float scaledSeconds, float unscaledSeconds);

 private:
  friend class TweenRef;
  friend class Sequence;

  struct Slot {
    std::uint32_t generation = 1;
    std::unique_ptr<tween_detail::Core> core;
  };

  Tween MakeLeaf(Node* node, std::unique_ptr<tween_detail::Tweener> tweener, float seconds, const char* what);
  std::pair<std::uint32_t, tween_detail::Core*> NewCore();
  tween_detail::Core* Lookup(std::uint32_t slot, std::uint32_t generation) const;
  void KillCore(tween_detail::Core& core, bool complete);
  void FlushCallbacks();
  void Sweep();
  void FreeSlot(std::uint32_t slot);

  // Timeline of one tween (see Tweens.cpp).
  void AdvanceRoot(tween_detail::Core& core, float dt);
  void Seek(tween_detail::Core& core, double t, bool final);
  void RenderLeaf(tween_detail::Core& core, float progress);
  void RenderSequence(tween_detail::Core& core, double to);
  double LoopDuration(const tween_detail::Core& core) const;
  double Span(const tween_detail::Core& core) const;
  void Queue(const std::function<void()>& callback);
  void Stop(tween_detail::Core& core);

  Engine& engine_;
  std::uint64_t hookId_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> roots_;
  std::deque<std::function<void()>> pending_;
  bool stepping_ = false;
  bool flushing_ = false;
};

}  // namespace engine
