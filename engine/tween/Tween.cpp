/*
 * Implements a handle that finds its tween again by slot and generation on each call. When the
 * lookup fails, the handle reads as inactive with zero times, and its setters do nothing. The
 * setters write straight into the core without checking whether the tween is alive or has started.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

namespace engine {

tween_detail::Core* TweenRef::Get() const { return owner_ != nullptr ? owner_->Lookup(slot_, generation_) : nullptr; }

bool TweenRef::IsActive() const {
  const tween_detail::Core* c = Get();
  return c != nullptr && c->alive;
}

void TweenRef::Kill(bool complete) {
  if (tween_detail::Core* c = Get()) owner_->KillCore(*c, complete);
}

float TweenRef::Elapsed() const {
  const tween_detail::Core* c = Get();
  if (c == nullptr) return 0.0f;
  // A nested tween is driven by its sequence, so its time is read from position.
  return static_cast<float>(c->nested ? c->position : c->elapsed);
}

float TweenRef::Duration() const {
  const tween_detail::Core* c = Get();
  // The same span that Sequence::Add uses to extend the end of a sequence.
  return c != nullptr ? static_cast<float>(owner_->Span(*c)) : 0.0f;
}

void TweenRef::ApplyEase(Ease ease) const {
  if (tween_detail::Core* c = Get()) c->ease = ease;
}

void TweenRef::ApplyDelay(float seconds) const {
  if (tween_detail::Core* c = Get()) c->delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
}

void TweenRef::ApplyLoops(int count, LoopType type) const {
  if (tween_detail::Core* c = Get()) {
    // Any negative count is stored as -1 and 0 becomes 1, so -5 gives -1 and 3 stays 3.
    c->loops = count < 0 ? -1 : std::max(1, count);
    c->loopType = type;
  }
}

void TweenRef::ApplyId(std::string id) const {
  if (tween_detail::Core* c = Get()) c->id = std::move(id);
}

void TweenRef::ApplyTarget(Node* node) const {
  if (tween_detail::Core* c = Get()) {
    c->target = node;
    c->hasTarget = node != nullptr;
  }
}

void TweenRef::ApplyUnscaled(bool unscaled) const {
  if (tween_detail::Core* c = Get()) c->unscaled = unscaled;
}

void TweenRef::ApplyOnComplete(std::function<void()> callback) const {
  if (tween_detail::Core* c = Get()) c->onComplete = std::move(callback);
}

}  // namespace engine
