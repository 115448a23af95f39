#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

/// A timeline of tweens, intervals and callbacks, made by Tweens::CreateSequence(). Times are in
/// seconds from the start of the sequence. A nested tween is driven by its sequence only; it
/// must not have started yet and can belong to one sequence.
///
///   Sequence s = tweens.CreateSequence();
///   s.Append(tweens.Move(box, up, 0.2f)).Join(tweens.Scale(box, big, 0.2f))
///    .AppendInterval(0.1f).AppendCallback([] { ... });
class Sequence final : public TweenOptions<Sequence> {
 public:
  Sequence() = default;

  /// After everything added so far.
  Sequence& Append(const TweenRef& tween);
  /// At the same time as the last tween added (Append, Join or Insert).
  Sequence& Join(const TweenRef& tween);
  /// At a given time; the sequence grows if it ends later.
  Sequence& Insert(float atSeconds, const TweenRef& tween);
  /// Empty time at the end.
  Sequence& AppendInterval(float seconds);
  /// A call when the timeline reaches the current end / a given time (going forwards).
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class Tweens;
  using TweenOptions<Sequence>::TweenOptions;
  void Add(double at, const TweenRef& tween, bool setsJoinPoint);
  void AddCallback(double at, std::function<void()> callback);
};

}  // namespace engine
