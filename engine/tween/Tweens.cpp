/*
 * Steps tweens and sequences along their timelines and writes the values to nodes or through
 * setter functions. Tweens live in slots, found by slot number plus generation, and start out in
 * roots_. Advance moves each live root's clock, and Seek turns time into delay, loop and
 * direction; RenderLeaf then draws a single tween, while RenderSequence calls Seek again for its
 * children. Stop just marks a core dead and Sweep frees it after the step's callbacks, so
 * references further up the call stack stay valid.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using tween_detail::Core;
using tween_detail::kBefore;
using tween_detail::kEpsilon;

namespace {

float Seconds(float s) { return s > 0.0f && std::isfinite(s) ? s : 0.0f; }

bool TargetLive(const Core& c) {
  const Node* n = c.target.Get();
  return n != nullptr && !n->IsMarkedForDestroy();
}

// A child's own time for a sequence time: -1 before its start, else clamped to its span.
double ChildTime(double to, double start, double span) {
  if (to == kBefore) return -1.0;
  const double x = to - start;
  // With start 1 and span 0.5, a sequence time of 0.9 gives -1, 1.2 gives 0.2 and 1.499995 snaps
  // to 0.5. A child of span 0 goes from -1 straight to its end at 0.
  if (x < -kEpsilon) return -1.0;
  if (x >= span - kEpsilon) return span;
  return std::max(x, 0.0);
}

// kBefore has reached nothing, not even time 0, so a callback at 0 counts as newly passed on the
// first render.
bool Reached(double at, double time) { return time != kBefore && at <= time + kEpsilon; }

// Looks its node up again at every Capture and Apply, since it may go between two steps; a null
// from Live makes those return false, which ends the tween.
class NodeTweener : public tween_detail::Tweener {
 protected:
  explicit NodeTweener(Node* node, TweenSpace space = TweenSpace::World) : node_(node), space_(space) {}
  Node* Live() const {
    Node* n = node_.Get();
    return n != nullptr && !n->IsMarkedForDestroy() ? n : nullptr;
  }
  glm::vec3 GetPosition(const Node& n) const { return space_ == TweenSpace::World ? n.Position() : n.LocalPosition(); }
  void SetPosition(Node& n, const glm::vec3& p) const {
    if (space_ == TweenSpace::World) {
      n.SetPosition(p);
    } else {
      n.SetLocalPosition(p);
    }
  }

  Handle<Node> node_;
  TweenSpace space_;
};

class MoveTweener final : public NodeTweener {
 public:
  MoveTweener(Node* node, const glm::vec3& to, TweenSpace space) : NodeTweener(node, space), to_(to) {}
  bool Capture() override {
    Node* n = Live();
    if (n == nullptr) return false;
    from_ = GetPosition(*n);
    return true;
  }
  bool Apply(float share) override {
    Node* n = Live();
    if (n == nullptr) return false;
    // mix is a*(1-s) + b*s: exactly the target at s = 1.
    SetPosition(*n, glm::mix(from_, to_, share));
    return true;
  }

 private:
  glm::vec3 from_{0.0f};
  glm::vec3 to_;
};

class AxisTweener final : public NodeTweener {
 public:
  AxisTweener(Node* node, TweenAxis axis, float to, TweenSpace space)
      : NodeTweener(node, space), axis_(static_cast<int>(axis)), to_(to) {}
  bool Capture() override {
    Node* n = Live();
    if (n == nullptr) return false;
    from_ = GetPosition(*n)[axis_];
    return true;
  }
  bool Apply(float share) override {
    Node* n = Live();
    if (n == nullptr) return false;
    // Reads the current position again and replaces one coordinate, so two axis tweens can move
    // the same node without undoing each other.
    glm::vec3 p = GetPosition(*n);
    p[axis_] = glm::mix(from_, to_, share);
    SetPosition(*n, p);
    return true;
  }

 private:
  int axis_;
  float from_ = 0.0f;
  float to_;
};

class JumpTweener final : public NodeTweener {
 public:
  JumpTweener(Node* node, const glm::vec3& to, float height, int jumps, TweenSpace space)
      : NodeTweener(node, space), to_(to), height_(height), jumps_(static_cast<float>(std::max(1, jumps))) {}
  bool Capture() override {
    Node* n = Live();
    if (n == nullptr) return false;
    from_ = GetPosition(*n);
    return true;
  }
  bool Apply(float share) override {
    Node* n = Live();
    if (n == nullptr) return false;
    glm::vec3 p = glm::mix(from_, to_, share);
    // No hop is added at the ends or on overshoot. With 2 jumps, share 0.25 gives phase 0.5 and 4
    // * 0.5 * 0.5 = 1, the full height; share 0.5 gives phase 0, a landing.
    if (share > 0.0f && share < 1.0f) {
      // Each hop is a parabola from 0 up to height and back, over 1/jumps of the way.
      const float k = share * jumps_;
      const float phase = k - std::floor(k);
      p.y += height_ * 4.0f * phase * (1.0f - phase);
    }
    SetPosition(*n, p);
    return true;
  }

 private:
  glm::vec3 from_{0.0f};
  glm::vec3 to_;
  float height_;
  float jumps_;
};

class ScaleTweener final : public NodeTweener {
 public:
  ScaleTweener(Node* node, const glm::vec3& to) : NodeTweener(node), to_(to) {}
  bool Capture() override {
    Node* n = Live();
    if (n == nullptr) return false;
    from_ = n->LocalScale();
    return true;
  }
  bool Apply(float share) override {
    Node* n = Live();
    if (n == nullptr) return false;
    n->SetLocalScale(glm::mix(from_, to_, share));
    return true;
  }

 private:
  glm::vec3 from_{1.0f};
  glm::vec3 to_;
};

class RotateTweener final : public NodeTweener {
 public:
  RotateTweener(Node* node, const glm::vec3& to, TweenSpace space) : NodeTweener(node, space), to_(to) {}
  bool Capture() override {
    Node* n = Live();
    if (n == nullptr) return false;
    from_ = space_ == TweenSpace::World ? n->EulerAngles() : n->LocalEulerAngles();
    return true;
  }
  bool Apply(float share) override {
    Node* n = Live();
    if (n == nullptr) return false;
    const glm::vec3 e = glm::mix(from_, to_, share);
    if (space_ == TweenSpace::World) {
      n->SetEulerAngles(e);
    } else {
      n->SetLocalEulerAngles(e);
    }
    return true;
  }

 private:
  glm::vec3 from_{0.0f};
  glm::vec3 to_;
};

// Has no node to lose, so both methods return true. A missing getter starts from 0 and a missing
// setter is skipped.
class FloatTweener final : public tween_detail::Tweener {
 public:
  FloatTweener(std::function<float()> getter, std::function<void(float)> setter, float to)
      : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
  bool Capture() override {
    from_ = getter_ ? getter_() : 0.0f;
    return true;
  }
  bool Apply(float share) override {
    if (setter_) setter_(glm::mix(from_, to_, share));
    return true;
  }

 private:
  std::function<float()> getter_;
  std::function<void(float)> setter_;
  float from_ = 0.0f;
  float to_;
};

}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddHook(FramePhase::Tweens, [this] {
    const Time& time = engine_.GetTime();
    Advance(time.deltaTime, time.unscaledDeltaTime);
  });
}

Tweens::~Tweens() {
  engine_.RemoveHook(hookId_);
  pending_.clear();
}

// --- making tweens ---

std::pair<std::uint32_t, Core*> Tweens::NewCore() {
  std::uint32_t slot;
  // A reused slot keeps its raised generation, which tells old handles from the new tween. Growing
  // slots_ moves the slots but not the cores behind their pointers.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.core = std::make_unique<Core>();
  s.core->generation = s.generation;
  return {slot, s.core.get()};
}

Tween Tweens::MakeLeaf(Node* node, std::unique_ptr<tween_detail::Tweener> tweener, float seconds, const char* what) {
  if (node == nullptr) {
    LogLine() << "TWEEN: " << what << " without a node";
    return Tween();
  }
  auto [slot, core] = NewCore();
  core->tweener = std::move(tweener);
  core->duration = Seconds(seconds);
  core->target = node;
  core->hasTarget = true;
  // Start values are read at the first render, not here. The tween counts as a root until nested
  // is set; the next Sweep then delists it.
  roots_.push_back(slot);
  return Tween(this, slot, core->generation);
}

Tween Tweens::Move(Node* node, const glm::vec3& target, float seconds, TweenSpace space) {
  return MakeLeaf(node, std::make_unique<MoveTweener>(node, target, space), seconds, "Move");
}

Tween Tweens::MoveAxis(Node* node, TweenAxis axis, float target, float seconds, TweenSpace space) {
  return MakeLeaf(node, std::make_unique<AxisTweener>(node, axis, target, space), seconds, "MoveAxis");
}

Tween Tweens::MoveX(Node* node, float x, float seconds, TweenSpace space) {
  return MoveAxis(node, TweenAxis::X, x, seconds, space);
}

Tween Tweens::MoveY(Node* node, float y, float seconds, TweenSpace space) {
  return MoveAxis(node, TweenAxis::Y, y, seconds, space);
}

Tween Tweens::MoveZ(Node* node, float z, float seconds, TweenSpace space) {
  return MoveAxis(node, TweenAxis::Z, z, seconds, space);
}

Tween Tweens::Jump(Node* node, const glm::vec3& target, float height, int jumps, float seconds, TweenSpace space) {
  return MakeLeaf(node, std::make_unique<JumpTweener>(node, target, height, jumps, space), seconds, "Jump");
}

Tween Tweens::Scale(Node* node, const glm::vec3& target, float seconds) {
  return MakeLeaf(node, std::make_unique<ScaleTweener>(node, target), seconds, "Scale");
}

Tween Tweens::Rotate(Node* node, const glm::vec3& eulerDegrees, float seconds, TweenSpace space) {
  return MakeLeaf(node, std::make_unique<RotateTweener>(node, eulerDegrees, space), seconds, "Rotate");
}

Tween Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float target, float seconds) {
  auto [slot, core] = NewCore();
  core->tweener = std::make_unique<FloatTweener>(std::move(getter), std::move(setter), target);
  core->duration = Seconds(seconds);
  roots_.push_back(slot);
  return Tween(this, slot, core->generation);
}

Sequence Tweens::CreateSequence() {
  auto [slot, core] = NewCore();
  core->isSequence = true;
  core->ease = Ease::Linear;
  roots_.push_back(slot);
  return Sequence(this, slot, core->generation);
}

// --- lookups and killing ---

Core* Tweens::Lookup(std::uint32_t slot, std::uint32_t generation) const {
  // Slot generations skip 0, so a default handle finds nothing. A stopped tween is still found
  // until Sweep frees it, hence the separate alive checks.
  if (slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  return s.generation == generation ? s.core.get() : nullptr;
}

void Tweens::FreeSlot(std::uint32_t slot) {
  // The core leaves its slot first and is destroyed on return, after its children and the slot's
  // bookkeeping are done. Raising the generation makes existing handles stale.
  std::unique_ptr<Core> core = std::move(slots_[slot].core);
  if (core && core->isSequence) {
    for (const auto& e : core->entries) {
      if (e.generation != 0 && Lookup(e.slot, e.generation) != nullptr) FreeSlot(e.slot);
    }
  }
  Slot& s = slots_[slot];
  if (++s.generation == 0) s.generation = 1;  // 0 never names a live tween
  freeSlots_.push_back(slot);
}

void Tweens::Stop(Core& core) {
  // A sequence's children end with it, so their handles read inactive at once.
  core.alive = false;
  for (const auto& e : core.entries) {
    if (e.generation == 0) continue;
    if (Core* child = Lookup(e.slot, e.generation); child != nullptr && child->alive) Stop(*child);
  }
}

void Tweens::Queue(const std::function<void()>& callback) {
  if (callback) pending_.push_back(callback);
}

void Tweens::FlushCallbacks() {
  // A callback that completes another tween gets here again. The inner call returns and the outer
  // loop picks up what was added, so callbacks run in queue order, not nested.
  if (flushing_) return;
  flushing_ = true;
  while (!pending_.empty()) {
    std::function<void()> callback = std::move(pending_.front());
    pending_.pop_front();
    callback();
  }
  flushing_ = false;
}

void Tweens::KillCore(Core& core, bool complete) {
  if (!core.alive) return;
  const bool wasStepping = stepping_;
  stepping_ = true;  // callbacks reached while completing run after, not in the middle
  if (complete) {
    // An endless tween is completed as if it had one loop. A delay of 0.5 with two loops of 0.3
    // seeks to 1.1.
    const double loops = core.loops > 0 ? core.loops : 1;
    Seek(core, core.delay + LoopDuration(core) * loops, true);
    // Seek stops the core when its target has gone, and then no completion is reported.
    if (core.alive) Queue(core.onComplete);
  }
  Stop(core);
  stepping_ = wasStepping;
  if (!stepping_) FlushCallbacks();
}

int Tweens::Kill(const Node* target, bool complete) {
  if (target == nullptr) return 0;
  int count = 0;
  const bool wasStepping = stepping_;
  // Keeps the inner KillCore calls from running callbacks in the middle of the scan. Slots are
  // indexed afresh up to a fixed n, because completing a tween runs setters, which may add tweens
  // and grow slots_.
  stepping_ = true;
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Core* c = slots_[i].core.get();
    if (c == nullptr || !c->alive || !c->hasTarget || c->target.Get() != target) continue;
    KillCore(*c, complete);
    ++count;
  }
  stepping_ = wasStepping;
  if (!stepping_) FlushCallbacks();
  return count;
}

int Tweens::Kill(std::string_view id, bool complete) {
  // Tweens without an id hold an empty one, so an empty argument would otherwise match them all.
  if (id.empty()) return 0;
  int count = 0;
  const bool wasStepping = stepping_;
  stepping_ = true;
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Core* c = slots_[i].core.get();
    if (c == nullptr || !c->alive || c->id != id) continue;
    KillCore(*c, complete);
    ++count;
  }
  stepping_ = wasStepping;
  if (!stepping_) FlushCallbacks();
  return count;
}

void Tweens::KillAll(bool complete) {
  const bool wasStepping = stepping_;
  stepping_ = true;
  // A copy, because a setter run while completing may add a root; such new tweens keep running.
  // Children end with their sequence.
  const std::vector<std::uint32_t> roots = roots_;
  for (std::uint32_t slot : roots) {
    Core* c = slots_[slot].core.get();
    if (c != nullptr && c->alive && !c->nested) KillCore(*c, complete);
  }
  stepping_ = wasStepping;
  if (!stepping_) FlushCallbacks();
}

bool Tweens::IsTweening(const Node* target) const {
  if (target == nullptr) return false;
  return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) {
    return s.core && s.core->alive && s.core->hasTarget && s.core->target.Get() == target;
  });
}

std::size_t Tweens::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(roots_.begin(), roots_.end(), [&](std::uint32_t slot) {
    const Core* c = slots_[slot].core.get();
    return c != nullptr && c->alive && !c->nested;
  }));
}

// --- stepping ---

void Tweens::Advance(float scaledSeconds, float unscaledSeconds) {
  stepping_ = true;
  // The count is taken first, so a tween made by a setter in this loop waits for the next step.
  // Children are skipped because their sequence drives them, on its own choice of clock.
  const std::size_t n = roots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Core* c = slots_[roots_[i]].core.get();
    if (c == nullptr || !c->alive || c->nested) continue;
    AdvanceRoot(*c, c->unscaled ? unscaledSeconds : scaledSeconds);
  }
  stepping_ = false;
  FlushCallbacks();
  Sweep();
}

void Tweens::Sweep() {
  std::erase_if(roots_, [&](std::uint32_t slot) {
    const Core* c = slots_[slot].core.get();
    if (c == nullptr || c->nested) return true;  // children belong to their sequence
    if (c->alive) return false;
    FreeSlot(slot);
    return true;
  });
}

double Tweens::LoopDuration(const Core& c) const {
  if (!c.isSequence) return c.duration;
  // With end at 1 and a child of span 0.5 starting at 0.8, the loop lasts 1.3. A child killed on
  // its own keeps its core until the sequence is freed, so its time still counts.
  double d = c.end;
  for (const auto& e : c.entries) {
    double span = 0.0;
    if (e.generation != 0) {
      if (const Core* child = Lookup(e.slot, e.generation)) span = Span(*child);
    }
    d = std::max(d, e.start + span);
  }
  return d;
}

double Tweens::Span(const Core& c) const {
  // Inside a sequence an endless child counts as one loop, or the parent's length would be
  // infinite. The delay counts once: 0.2 plus three loops of 0.5 gives 1.7.
  if (c.loops < 0 && !c.nested) return std::numeric_limits<double>::infinity();
  return c.delay + LoopDuration(c) * std::max(1, c.loops);
}

void Tweens::AdvanceRoot(Core& c, float dt) {
  if (c.hasTarget && !TargetLive(c)) {
    Stop(c);
    return;
  }
  c.elapsed += static_cast<double>(dt);
  const double span = Span(c);
  // The last step lands on span itself, however far the clock ran past it, so the end values are
  // exact.
  const bool done = std::isfinite(span) && c.elapsed >= span - kEpsilon;
  Seek(c, done ? span : c.elapsed, done);
  // Seek may have ended it, through a lost target or a setter that killed it; its completion must
  // not be queued here then.
  if (!c.alive) return;
  if (done) {
    Stop(c);
    Queue(c.onComplete);
  }
}

// Puts a tween or sequence at time t of its own clock, delay included. With final it shows the end
// of the last loop, whatever t is.
void Tweens::Seek(Core& c, double t, bool final) {
  c.position = t;
  if (c.hasTarget && !TargetLive(c)) {
    Stop(c);
    return;
  }
  const double local = t - c.delay;
  if (local < 0.0 && !final) {
    // Inside the delay, or rewound into it by a looping parent: back to the start values.
    if (!c.isSequence) {
      // One that has not started is left alone, as rendering it would read its start values before
      // the delay is over.
      if (c.started) RenderLeaf(c, 0.0f);
    } else if (c.shown != kBefore) {
      RenderSequence(c, kBefore);
      c.loop = 0;
    }
    return;
  }
  const double d = LoopDuration(c);
  const long long loops = c.loops < 0 ? (c.nested ? 1 : -1) : std::max(1, c.loops);
  long long k = 0;
  double within = d;
  if (final) {
    // A Yoyo of two loops gets k = 1 here and so ends back on its start values.
    k = loops > 0 ? loops - 1 : 0;
  } else if (d > 0.0) {
    // With three loops of 0.5, local 1.2 gives k = 2 and within 0.2, or play 0.3 if that loop ran
    // backwards. A duration of 0 never gets here, which avoids dividing by it.
    if (loops > 0 && local >= d * static_cast<double>(loops) - kEpsilon) {
      k = loops - 1;
    } else {
      k = static_cast<long long>(std::floor(local / d));
      if (loops > 0) k = std::min(k, loops - 1);
      within = local - static_cast<double>(k) * d;
    }
  }
  const bool backwards = c.loopType == LoopType::Yoyo && k % 2 == 1;
  const double play = backwards ? d - within : within;
  if (!c.isSequence) {
    RenderLeaf(c, d > 0.0 ? static_cast<float>(play / d) : 1.0f);
    return;
  }
  // A single tween's value depends on its progress alone, but a sequence has callbacks and
  // children to pass, so the loop being left is played out first.
  if (k != c.loop) {
    if (k > c.loop && c.loopType == LoopType::Restart) {
      // Finish the loop that was playing, then start over from the top.
      RenderSequence(c, d);
      RenderSequence(c, kBefore);
    } else if (k > c.loop) {
      // Runs the old loop to where it was heading: time 0 for an odd loop, d for an even one. The
      // next sets out from there, so nothing is rewound.
      RenderSequence(c, c.loop % 2 == 1 ? 0.0 : d);
    } else {
      RenderSequence(c, kBefore);
    }
    c.loop = k;
  }
  double mapped = play;
  // An overshooting ease can map past d or below 0; ChildTime then holds children at their span or
  // puts them back before their start.
  if (c.ease != Ease::Linear && d > 0.0)
    mapped = d * static_cast<double>(EaseValue(c.ease, static_cast<float>(play / d)));
  RenderSequence(c, mapped);
}

void Tweens::RenderLeaf(Core& c, float progress) {
  // Captured once, at the first render, when the tweens before it in a sequence have already moved
  // the value. Later loops and rewinds reuse it.
  if (!c.started) {
    if (!c.tweener->Capture()) {
      Stop(c);
      return;
    }
    c.started = true;
  }
  const float share = c.ease == Ease::Linear ? std::clamp(progress, 0.0f, 1.0f) : EaseValue(c.ease, progress);
  if (!c.tweener->Apply(share)) Stop(c);
}

void Tweens::RenderSequence(Core& c, double to) {
  const double from = c.shown;
  if (to == from) return;
  const bool forward = to > from;
  // Forwards in the order added (later ones win on a shared value), backwards in reverse, so that
  // rewinding leaves the earliest tween's start values in place.
  const std::size_t n = c.entries.size();
  for (std::size_t step = 0; step < n; ++step) {
    tween_detail::Entry& e = c.entries[forward ? step : n - 1 - step];
    if (e.generation == 0) {
      // Fires when its time is crossed going forward: one at 0.5 runs on a step from 0.4 to 0.6.
      // Going backwards runs none.
      if (forward && Reached(e.start, to) && !Reached(e.start, from)) Queue(e.callback);
      continue;
    }
    Core* child = Lookup(e.slot, e.generation);
    if (child == nullptr || !child->alive) continue;
    const double span = Span(*child);
    const double t = ChildTime(to, e.start, span);
    if (t == e.shown) continue;
    if (t < 0.0) {
      if (e.shown >= 0.0) Seek(*child, 0.0, false);
      e.shown = -1.0;
      continue;
    }
    // Arriving at the end completes the child, resting there does not. A span of 0 works too, with
    // t at 0 and shown at -1. The child stays alive, because a looping sequence may have to rewind
    // it.
    const bool completes = t >= span && e.shown < span;
    Seek(*child, t, completes);
    e.shown = t;
    if (completes && child->alive) Queue(child->onComplete);
  }
  c.shown = to;
}

}  // namespace engine
