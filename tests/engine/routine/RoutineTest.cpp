/*
 * Checks on which frame a coroutine resumes after each kind of wait, and that its frame is freed
 * however it ends. A test starts a routine on a component's set, steps the engine by whole frames
 * and compares what the routine recorded with exact frame numbers. Starting runs the body at once
 * up to its first wait, so marks before that wait carry the number of the frame already reached.
 * The routines report through pointers to the test's own variables: a trace of the points passed
 * and a count of live guards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Engine.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Component;
using engine::Routine;

// Adds nothing to Component: the tests need only its routine set and its enabled state.
struct Owner : Component {};

// Writes "tag@frame" each time it passes a point, so tests can see exactly when it resumed.
struct Trace {
  std::vector<std::string> lines;
  void Mark(const std::string& tag) { lines.push_back(tag + "@" + std::to_string(engine::CurrentTime().frameCount)); }
};

// Destructors of locals prove that a stopped routine's frame is freed.
struct Guard {
  // Counts live guards. Copying is deleted so that each increment is paired with exactly one
  // decrement.
  int* alive;
  explicit Guard(int* a) : alive(a) { ++*alive; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() { --*alive; }
};

Routine Waits(Trace* trace, int* alive) {
  // Lives in the coroutine's frame, so the count drops when the body finishes or when a suspended
  // frame is destroyed.
  Guard guard(alive);
  trace->Mark("begin");
  co_await engine::NextFrame();
  trace->Mark("next");
  co_await engine::WaitFrames(3);
  trace->Mark("frames3");
  co_await engine::WaitSeconds(0.5);
  trace->Mark("half-second");
  co_await engine::WaitSeconds(0);
  trace->Mark("zero");
}

TEST(Routine, WaitsResumeOnTheRightFrames) {
  testsupport::EngineFixture f;  // 60 frames per second
  auto* owner = f.scene->CreateNode("O")->AddComponent<Owner>();
  Trace trace;
  int alive = 0;
  auto handle = owner->Routines().Start(Waits(&trace, &alive));
  EXPECT_TRUE(handle.IsRunning());
  // The last mark falls on frame 35; the spare frames would show a routine that resumed too late
  // or ran on.
  f.engine.RunFrames(60);
  // Started outside a frame (frame 0); 0.5 s from frame 4 is frame 34; a zero wait still yields a frame.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"begin@0", "next@1", "frames3@4", "half-second@34", "zero@35"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(alive, 0);
}

Routine Scaled(Trace* trace) {
  co_await engine::WaitSeconds(1.0);
  trace->Mark("scaled");
}
Routine Real(Trace* trace) {
  co_await engine::WaitRealSeconds(1.0);
  trace->Mark("real");
}

TEST(Routine, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  testsupport::EngineFixture f;
  auto* owner = f.scene->CreateNode("O")->AddComponent<Owner>();
  Trace trace;
  // At half speed a 60th of a second counts as a 120th, so one scaled second takes 120 frames and
  // one real second 60. The scaled routine starts first but must finish last.
  f.engine.GetTime().timeScale = 0.5f;
  owner->Routines().Start(Scaled(&trace));
  owner->Routines().Start(Real(&trace));
  f.engine.RunFrames(130);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"real@60", "scaled@120"}));
}

Routine UntilFlag(Trace* trace, const bool* flag) {
  // The lambda copies the pointer, not the flag, so each check sees the value the test has set by
  // then.
  co_await engine::WaitUntil([flag] { return *flag; });
  trace->Mark("flag");
}

TEST(Routine, WaitUntilChecksEveryFrameButNeverTheFrameItBegan) {
  testsupport::EngineFixture f;
  auto* owner = f.scene->CreateNode("O")->AddComponent<Owner>();
  Trace trace;
  // True from the start, yet the mark must read frame 1: the condition is not tested at the moment
  // the wait begins.
  bool flag = true;
  owner->Routines().Start(UntilFlag(&trace, &flag));
  f.engine.Frame();
  EXPECT_EQ(trace.lines, std::vector<std::string>{"flag@1"});
  flag = false;
  // This wait begins at frame 1. Five frames pass with the flag false, up to frame 6, and the flag
  // set after that is seen in frame 7.
  owner->Routines().Start(UntilFlag(&trace, &flag));
  f.engine.RunFrames(5);
  flag = true;
  f.engine.Frame();
  EXPECT_EQ(trace.lines.back(), "flag@7");
}

Routine Child(Trace* trace) {
  trace->Mark("child-begin");
  co_await engine::WaitFrames(2);
  trace->Mark("child-end");
}
Routine Parent(Trace* trace) {
  // The child's body starts as soon as it is awaited, without costing a frame. When it ends, the
  // parent goes on in that same frame, so the second child begins at frame 2 and not 3.
  co_await Child(trace);
  trace->Mark("parent-after-child");
  co_await Child(trace);
  trace->Mark("parent-end");
}

TEST(Routine, AwaitingAnotherRoutineContinuesInTheFrameItEnds) {
  testsupport::EngineFixture f;
  auto* owner = f.scene->CreateNode("O")->AddComponent<Owner>();
  Trace trace;
  owner->Routines().Start(Parent(&trace));
  f.engine.RunFrames(6);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"child-begin@0", "child-end@2", "parent-after-child@2",
                                                   "child-begin@2", "child-end@4", "parent-end@4"}));
}

Routine Forever(int* alive, int* ticks) {
  // The loop never returns, so this guard goes away only when the frame is destroyed from outside.
  Guard guard(alive);
  for (;;) {
    co_await engine::NextFrame();
    ++*ticks;
  }
}

Routine NestedForever(int* alive, int* ticks) {
  Guard guard(alive);
  // Two frames are alive here, each with a guard. Stopping the outer routine has to free the inner
  // one too, or the count stays above zero.
  co_await Forever(alive, ticks);
}

TEST(Routine, StopsAndFreesItsFrameOnStopDisableAndDestroy) {
  struct Case {
    const char* name;
    // Each way of ending gets the fixture, the owner and the handle, and uses what it needs.
    std::function<void(testsupport::EngineFixture&, Owner*, engine::RoutineHandle&)> end;
  };
  const Case cases[] = {
      {"stopped by its handle", [](auto&, Owner*, engine::RoutineHandle& h) { h.Stop(); }},
      {"stop all", [](auto&, Owner* o, engine::RoutineHandle&) { o->Routines().StopAll(); }},
      {"component disabled", [](auto&, Owner* o, engine::RoutineHandle&) { o->SetEnabled(false); }},
      {"node deactivated", [](auto&, Owner* o, engine::RoutineHandle&) { o->node().SetActive(false); }},
      {"component destroyed", [](auto&, Owner* o, engine::RoutineHandle&) { engine::Destroy(o); }},
      {"node destroyed", [](auto&, Owner* o, engine::RoutineHandle&) { engine::Destroy(o->GetNode()); }},
      {"scene unloaded", [](testsupport::EngineFixture& fx, Owner*, engine::RoutineHandle&) { fx.engine.UnloadScene(*fx.scene); }},
  };
  for (const auto& c : cases) {
    for (bool nested : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (nested ? " (nested)" : ""));
      testsupport::EngineFixture f;
      auto* owner = f.scene->CreateNode("O")->AddComponent<Owner>();
      int alive = 0;
      int ticks = 0;
      auto handle = owner->Routines().Start(nested ? NestedForever(&alive, &ticks) : Forever(&alive, &ticks));
      f.engine.RunFrames(3);
      EXPECT_EQ(ticks, 3);
      // The count is 1 for the plain routine and 2 for the nested one.
      EXPECT_GT(alive, 0);
      c.end(f, owner, handle);
      // Results are checked after three more frames, which would also expose a routine that is
      // still being resumed.
      f.engine.RunFrames(3);
      EXPECT_EQ(ticks, 3) << "no resumption after the end";
      EXPECT_EQ(alive, 0) << "the frame and its locals are gone";
      EXPECT_FALSE(handle.IsRunning());
    }
  }
}

Routine StopsItself(Owner* owner, Trace* trace) {
  trace->Mark("before");
  co_await engine::NextFrame();
  owner->Routines().StopAll();  // also ends this routine, once it suspends
  // This still runs, because the set cannot free a frame that is executing. The next co_await is
  // where the routine ends, so the last mark must not appear.
  trace->Mark("same-step");
  co_await engine::NextFrame();
  trace->Mark("never");
}

TEST(Routine, ARoutineThatStopsItsOwnSetEndsAtItsNextWait) {
  testsupport::EngineFixture f;
  auto* owner = f.scene->CreateNode("O")->AddComponent<Owner>();
  Trace trace;
  owner->Routines().Start(StopsItself(owner, &trace));
  f.engine.RunFrames(3);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"before@0", "same-step@1"}));
  EXPECT_EQ(owner->Routines().Count(), 0u);
}

TEST(Routine, CannotStartOnAnInactiveComponent) {
  testsupport::EngineFixture f;
  engine::LogCapture log;
  auto* owner = f.scene->CreateNode("Lamp")->AddComponent<Owner>();
  owner->SetEnabled(false);
  int alive = 0;
  int ticks = 0;
  auto handle = owner->Routines().Start(Forever(&alive, &ticks));
  EXPECT_FALSE(handle.IsRunning());
  // No guard may be left: the refused routine's body either never ran or has been torn down.
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(log.Contains("ROUTINE: cannot start a routine on inactive 'Lamp'"));
}

struct FakeOp {
  // Shared, because the routine takes the operation by value: the test's copy and the routine's
  // copy must see the same flag.
  std::shared_ptr<bool> done;
  bool IsDone() const { return *done; }
};

Routine AwaitsOp(FakeOp op, Trace* trace) {
  co_await engine::Await(op);
  trace->Mark("op-done");
}

TEST(Routine, AwaitsAnAsynchronousOperation) {
  testsupport::EngineFixture f;
  auto* owner = f.scene->CreateNode("O")->AddComponent<Owner>();
  Trace trace;
  FakeOp op{std::make_shared<bool>(false)};
  owner->Routines().Start(AwaitsOp(op, &trace));
  // Four frames pass with the operation unfinished. The flag is set between frames 4 and 5, so the
  // routine goes on in frame 5.
  f.engine.RunFrames(4);
  EXPECT_TRUE(trace.lines.empty());
  *op.done = true;
  f.engine.Frame();
  EXPECT_EQ(trace.lines, std::vector<std::string>{"op-done@5"});
}

}  // namespace
