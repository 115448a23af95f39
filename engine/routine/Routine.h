#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Component;

// What a suspended routine waits for. Checked once per frame, in the routines phase.
struct RoutineWait {
  enum class Kind : std::uint8_t { None, Frames, Seconds, RealSeconds, Until };
  Kind kind = Kind::None;
  std::int64_t untilFrame = 0;  // Frames: resume once frameCount reaches this
  double untilTime = 0.0;       // Seconds / RealSeconds: resume once the clock reaches this
  std::int64_t startFrame = 0;  // never resume in the frame the wait began
  std::function<bool()> until;  // Until: resume once this returns true
};

// The return type of a routine: `Routine Blink(Handle<Lamp> lamp, float seconds) { ... co_await ... }`.
// Write routines as free functions or static/member functions taking parameters by value; a
// capturing lambda must not be a coroutine (its captures die with the lambda object).
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // a nested routine this one awaits

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // `co_await OtherRoutine(...)` runs the other routine to its end before going on.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    void await_suspend(Handle parent) noexcept { parent.promise().child = child; }
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() &&;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// A started routine; stays valid while the routine runs. Stop() ends it early.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(engine::Handle<Component> owner, std::uint64_t id) : owner_(owner), id_(id) {}

  bool IsRunning() const;
  void Stop() const;
  std::uint64_t Id() const { return id_; }

 private:
  engine::Handle<Component> owner_;
  std::uint64_t id_ = 0;
};

// --- awaiters ---------------------------------------------------------------------------------

namespace routine_detail {
// Fills in the wait of the routine being suspended, relative to the current frame's time.
void Prepare(RoutineWait& wait, RoutineWait::Kind kind, double amount, std::function<bool()> until);
}  // namespace routine_detail

template <RoutineWait::Kind K>
struct TimedAwaiter {
  double amount;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    routine_detail::Prepare(h.promise().wait, K, amount, std::move(until));
  }
  void await_resume() const noexcept {}
};

// Resume in the next frame.
inline TimedAwaiter<RoutineWait::Kind::Frames> NextFrame() { return {1, {}}; }
// Resume after `count` frames (at least one).
inline TimedAwaiter<RoutineWait::Kind::Frames> WaitFrames(int count) { return {count < 1 ? 1.0 : count, {}}; }
// Resume once this much scaled game time has passed (never in the same frame).
inline TimedAwaiter<RoutineWait::Kind::Seconds> WaitSeconds(double seconds) { return {seconds, {}}; }
// Resume once this much real time has passed, whatever the time scale.
inline TimedAwaiter<RoutineWait::Kind::RealSeconds> WaitRealSeconds(double seconds) { return {seconds, {}}; }
// Resume in the first frame (from the next one on) where the condition holds.
inline TimedAwaiter<RoutineWait::Kind::Until> WaitUntil(std::function<bool()> condition) {
  return {0, std::move(condition)};
}
// Any asynchronous operation with IsDone(): asset loads, scene loads.
template <class Op>
  requires requires(const Op& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
  }
TimedAwaiter<RoutineWait::Kind::Until> Await(Op op) {
  return {0, [op = std::move(op)] { return op.IsDone(); }};
}

// The routines of one component. The component owns them: disabling or destroying it ends them,
// so a routine never outlives its owner.
class RoutineSet {
 public:
  explicit RoutineSet(Component& owner) : owner_(&owner) {}
  RoutineSet(const RoutineSet&) = delete;
  RoutineSet& operator=(const RoutineSet&) = delete;
  ~RoutineSet();

  // Runs the routine at once up to its first wait.
  RoutineHandle Start(Routine routine);
  void Stop(std::uint64_t id);
  void StopAll();
  bool IsRunning(std::uint64_t id) const;
  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const;

  // Resumes every routine whose wait is over. Called by the engine once per frame.
  void Tick();

 private:
  struct Entry {
    std::uint64_t id;
    Routine::Handle handle;
    bool stopped = false;
  };
  // Resumes the innermost awaited routine of a chain if its wait is over; returns true when the
  // whole chain has finished.
  bool Step(Routine::Handle top);
  void Sweep();

  Component* owner_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int running_ = 0;  // depth of resumptions in progress: frames are only destroyed at depth 0
};

}  // namespace engine
