/*
 * Builds a timeline as a list of entries in call order, each with a start time and either a child
 * tween or a callback. The public calls work out the start and pass it to Add or AddCallback,
 * while AppendInterval just moves the end. Appending continues from the end; Join reuses the join
 * point, the start of the last tween added.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
// Negative, infinite and NaN times all become 0, so they cannot spoil the end time.
double At(float seconds) { return seconds > 0.0f && std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0; }
}  // namespace

void Sequence::Add(double at, const TweenRef& tween, bool setsJoinPoint) {
  tween_detail::Core* seq = Get();
  if (seq == nullptr || !seq->alive) return;
  // Slots and generations mean something only within one owner, so a tween of another owner is
  // refused.
  tween_detail::Core* child = tween.owner_ == owner_ ? tween.Get() : nullptr;
  bool ok =
      child != nullptr && child != seq && child->alive && !child->nested && !child->started && child->elapsed == 0.0;
  // A sequence cannot end up inside itself.
  for (const tween_detail::Core* up = seq; ok && up != nullptr && up->nested;) {
    up = owner_->Lookup(up->parentSlot, up->parentGeneration);
    ok = up != child;
  }
  if (!ok) {
    LogLine() << "TWEEN: a sequence takes only a tween that has not started and is in no other sequence";
    return;
  }
  if (child->loops < 0) LogLine() << "TWEEN: endless loops inside a sequence play once";
  child->nested = true;
  child->parentSlot = slot_;
  child->parentGeneration = generation_;
  tween_detail::Entry entry;
  entry.start = at;
  entry.slot = tween.slot_;
  entry.generation = tween.generation_;
  seq->entries.push_back(std::move(entry));
  if (setsJoinPoint) seq->joinPoint = at;
  // With an end of 1.2, a child spanning 0.5 placed at 1.0 moves it to 1.5, while one at 0.3
  // leaves it.
  seq->end = std::max(seq->end, at + owner_->Span(*child));
}

Sequence& Sequence::Append(const TweenRef& tween) {
  if (tween_detail::Core* seq = Get()) Add(owner_->LoopDuration(*seq), tween, true);
  return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
  if (tween_detail::Core* seq = Get()) Add(seq->joinPoint, tween, true);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenRef& tween) {
  Add(At(atSeconds), tween, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (tween_detail::Core* seq = Get()) seq->end = owner_->LoopDuration(*seq) + At(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (tween_detail::Core* seq = Get()) AddCallback(owner_->LoopDuration(*seq), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  AddCallback(At(atSeconds), std::move(callback));
  return *this;
}

// The join point stays as it was, so a Join after a callback still lines up with the last tween.
void Sequence::AddCallback(double at, std::function<void()> callback) {
  tween_detail::Core* seq = Get();
  if (seq == nullptr || !seq->alive) return;
  tween_detail::Entry entry;
  entry.start = at;
  entry.callback = std::move(callback);
  seq->end = std::max(seq->end, at);
  seq->entries.push_back(std::move(entry));
}

}  // namespace engine
