#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {

class Node;
class Tweens;
class Sequence;
namespace tween_detail {
struct Core;
}

enum class LoopType : std::int32_t {
  Restart = 0,  // every loop runs from the start values to the end values
  Yoyo = 1,     // odd loops run backwards
};

/// A weak reference to a tween or sequence of a Tweens module. Safe to keep and to call after the
/// tween has ended (calls then do nothing and IsActive() is false); it must not outlive the
/// engine. Default-constructed handles refer to nothing.
class TweenRef {
 public:
  TweenRef() = default;

  /// Still running: not completed, killed, or stopped because its target went.
  bool IsActive() const;
  /// Stops it now. With complete, its values jump to their end and its completion callback
  /// runs (right away outside the tween step, after it otherwise).
  void Kill(bool complete = false);
  /// Seconds it has run, its delay included.
  float Elapsed() const;
  /// Delay plus all loops, in seconds; infinity for endless loops.
  float Duration() const;

  bool operator==(const TweenRef& other) const = default;

 protected:
  TweenRef(Tweens* owner, std::uint32_t slot, std::uint32_t generation)
      : owner_(owner), slot_(slot), generation_(generation) {}
  tween_detail::Core* Get() const;

  void ApplyEase(Ease ease) const;
  void ApplyDelay(float seconds) const;
  void ApplyLoops(int count, LoopType type) const;
  void ApplyId(std::string id) const;
  void ApplyTarget(Node* node) const;
  void ApplyUnscaled(bool unscaled) const;
  void ApplyOnComplete(std::function<void()> callback) const;

 private:
  friend class Tweens;
  friend class Sequence;

  Tweens* owner_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

/// The fluent options every tween and sequence has; each returns the handle for chaining.
template <class Self>
class TweenOptions : public TweenRef {
 public:
  /// Default OutQuad for tweens, Linear for sequences (applied to the sequence's timeline).
  Self& SetEase(Ease ease) {
    ApplyEase(ease);
    return Me();
  }
  /// Seconds before it starts; its start values are read when the delay is over.
  Self& SetDelay(float seconds) {
    ApplyDelay(seconds);
    return Me();
  }
  /// count: 1 (default) plays once, -1 loops forever (inside a sequence: once).
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    ApplyLoops(count, type);
    return Me();
  }
  /// A name for Tweens::Kill(id).
  Self& SetId(std::string id) {
    ApplyId(std::move(id));
    return Me();
  }
  /// The node it belongs to: killed by Tweens::Kill(node), and stopped silently once the node
  /// is destroyed. Node tweens have their node as target already.
  Self& SetTarget(Node* node) {
    ApplyTarget(node);
    return Me();
  }
  /// Runs on unscaled time (keeps going while the game's time scale is 0).
  Self& SetUnscaledTime(bool unscaled = true) {
    ApplyUnscaled(unscaled);
    return Me();
  }
  /// Runs once after the step in which it reached its end (or when killed with complete).
  Self& OnComplete(std::function<void()> callback) {
    ApplyOnComplete(std::move(callback));
    return Me();
  }

 protected:
  using TweenRef::TweenRef;

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

/// A single tween, made by the Tweens module (Move, Scale, Jump, ...).
class Tween final : public TweenOptions<Tween> {
 public:
  Tween() = default;

 private:
  friend class Tweens;
  using TweenOptions<Tween>::TweenOptions;
};

}  // namespace engine
