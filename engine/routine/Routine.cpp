/*
 * Runs coroutines that belong to a component. Start runs a routine up to its first wait, and Tick
 * then resumes those whose wait is over, innermost awaited child first. Stopping only marks an
 * entry; Sweep destroys the frames later, once `running_` shows that no routine of the set is
 * executing. Prepare and WaitOver are the two halves of a wait and must use the same clock for
 * each kind.
 */
#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

bool WaitOver(const RoutineWait& wait, const Time& time) {
  // A wait lasts at least until the next frame, even with an amount of zero or a condition that
  // already holds.
  if (time.frameCount <= wait.startFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::Frames:
      return time.frameCount >= wait.untilFrame;
    case RoutineWait::Kind::Seconds:
      return time.time >= wait.untilTime;
    case RoutineWait::Kind::RealSeconds:
      return time.realtimeSinceStartup >= wait.untilTime;
    case RoutineWait::Kind::Until:
      // An empty function counts as fulfilled, as calling it would throw.
      return !wait.until || wait.until();
  }
  return true;
}

// Without a current engine, a static default Time stands in, so the returned reference stays
// valid.
const Time& FrameTime() {
  static const Time kNoEngine{};
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetTime() : kNoEngine;
}

}  // namespace

namespace routine_detail {
void Prepare(RoutineWait& wait, RoutineWait::Kind kind, double amount, std::function<bool()> until) {
  const Time& time = FrameTime();
  wait.kind = kind;
  wait.startFrame = time.frameCount;
  wait.until = std::move(until);
  switch (kind) {
    case RoutineWait::Kind::Frames:
      // A wait of 3 begun in frame 10 ends in frame 13. Fractions are cut off, so 2.9 waits 2
      // frames.
      wait.untilFrame = time.frameCount + static_cast<std::int64_t>(amount);
      break;
    case RoutineWait::Kind::Seconds:
      wait.untilTime = time.time + amount;
      break;
    case RoutineWait::Kind::RealSeconds:
      wait.untilTime = time.realtimeSinceStartup + amount;
      break;
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Until:
      break;
  }
}
}  // namespace routine_detail

Routine::ChildAwaiter Routine::operator co_await() && {
  // The child runs at once up to its first wait; the temporary Routine keeps owning its frame,
  // so the frame dies with the awaiting expression (or with the parent, if it is stopped).
  if (handle_) handle_.resume();
  return ChildAwaiter{handle_};
}

// The owner is looked up through its handle each time; when that gives null, the routine counts as
// not running. An id of 0 refers to no routine.
bool RoutineHandle::IsRunning() const {
  Component* owner = owner_.Get();
  return owner != nullptr && id_ != 0 && owner->Routines().IsRunning(id_);
}

void RoutineHandle::Stop() const {
  if (Component* owner = owner_.Get(); owner != nullptr && id_ != 0) owner->Routines().Stop(id_);
}

RoutineSet::~RoutineSet() {
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineHandle RoutineSet::Start(Routine routine) {
  // From here on the set owns the frame, so every path must either store the handle or destroy it.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner_->IsActiveAndEnabled()) {
    Node* node = owner_->GetNode();
    LogLine() << "ROUTINE: cannot start a routine on inactive '" << (node != nullptr ? node->Path() : "?") << "'";
    h.destroy();
    return {};
  }
  const std::uint64_t id = nextId_++;
  // Stored before the first resume so that the routine can already be found, and stopped, by code
  // it calls. Raising `running_` keeps such a stop from destroying the frame under it.
  entries_.push_back(Entry{id, h, false});
  ++running_;
  h.resume();
  --running_;
  // A routine that finished without waiting is removed, and the caller gets an empty handle.
  if (h.done()) {
    Stop(id);
    return {};
  }
  return RoutineHandle(engine::Handle<Component>(owner_), id);
}

// Safe to call from inside a routine: the mark takes effect at once for IsRunning and Count, while
// the frame lives on until a sweep is allowed.
void RoutineSet::Stop(std::uint64_t id) {
  for (auto& e : entries_) {
    if (e.id == id) e.stopped = true;
  }
  Sweep();
}

void RoutineSet::StopAll() {
  for (auto& e : entries_) e.stopped = true;
  Sweep();
}

bool RoutineSet::IsRunning(std::uint64_t id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.stopped; });
}

std::size_t RoutineSet::Count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineSet::Step(Routine::Handle top) {
  const Time& time = FrameTime();
  // Find the innermost routine of the await chain.
  std::vector<Routine::Handle> chain{top};
  // Finished children are not followed, because a coroutine that is done must not be resumed.
  while (chain.back().promise().child && !chain.back().promise().child.done()) {
    chain.push_back(chain.back().promise().child);
  }
  Routine::Handle inner = chain.back();
  if (!WaitOver(inner.promise().wait, time)) return false;
  // Cleared before resuming, since the routine may set its next wait while it runs.
  inner.promise().wait = {};
  inner.resume();
  // Finished children hand control straight back to whoever awaited them.
  while (inner.done() && chain.size() > 1) {
    chain.pop_back();
    inner = chain.back();
    // The link to the child goes before the parent resumes, as the parent's next step may destroy
    // that child's frame.
    inner.promise().child = {};
    inner.promise().wait = {};
    inner.resume();
  }
  return top.done();
}

void RoutineSet::Tick() {
  ++running_;
  // Index loop: routines may start or stop others while they run.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].stopped) continue;
    const Routine::Handle h = entries_[i].handle;
    // Handle and id are copied because a Start inside Step can reallocate `entries_`. Afterwards
    // the entry is found again by id and not through an old reference.
    const std::uint64_t id = entries_[i].id;
    if (Step(h)) {
      for (auto& e : entries_) {
        if (e.id == id) e.stopped = true;
      }
    }
    // A routine may have disabled its owner; the remaining ones are then not stepped in this pass.
    if (!owner_->IsActiveAndEnabled()) break;
  }
  --running_;
  Sweep();
}

// While `running_` is above zero this does nothing, and marked entries stay in place, which also
// keeps the index in Tick valid. They go with the next sweep that finds it at zero.
void RoutineSet::Sweep() {
  if (running_ > 0) return;  // never destroy a frame that is executing
  std::vector<Routine::Handle> dead;
  std::erase_if(entries_, [&](Entry& e) {
    if (!e.stopped) return false;
    dead.push_back(e.handle);
    return true;
  });
  for (auto h : dead) h.destroy();  // destructors of routine locals may touch the set again
}

}  // namespace engine
