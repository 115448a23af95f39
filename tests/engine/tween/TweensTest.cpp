/*
 * Checks single tweens: how they reach their end values, when they read their start, when
 * callbacks run, and how they are killed, looped or lost with their node. The Tweens module
 * creates them and steps the live ones on Advance by an exact time; one test runs engine frames
 * instead to check that the module is driven by the engine's clock. The returned handle sets
 * options and kills, but a tween runs on without it. Similar cases sit in tables of lambdas that
 * go through one shared body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Tween;
using engine::TweenSpace;

class TweensTest : public tweentest::TweenTest {};

// One row of the table below. Since start and read hide what is tweened, the same steps and checks
// serve node properties and a plain float alike.
struct EndCase {
  const char* name;
  // Starts a linear 0.5 s tween on `n` (a child of a parent at (1, 2, 0) scaled by 2).
  std::function<Tween(engine::Tweens&, Node* n, float& value)> start;
  // Gives the tweened quantity as a vector. A lone float goes into x with zeros beside it.
  std::function<glm::vec3(Node* n, float value)> read;
  // Expected after 0.25 s of the 0.5 s, which a linear ease makes the midpoint between start and
  // end.
  glm::vec3 half;
  glm::vec3 end;
};

TEST_F(TweensTest, EachKindOfTweenPassesItsMidpointAndLandsOnItsEndValues) {
  using engine::TweenAxis;
  auto world = [](Node* n, float) { return n->Position(); };
  auto local = [](Node* n, float) { return n->LocalPosition(); };
  // The child starts at local (1, 1, 1): world (3, 4, 2).
  const std::vector<EndCase> cases = {
      {"move, world",
       [](engine::Tweens& t, Node* n, float&) {
         // From world (3, 4, 2), so the midpoint is (4, 5, 2). A local reading of the same target
         // would give different numbers.
         return t.Move(n, {5, 6, 2}, 0.5f);
       },
       world,
       {4, 5, 2},
       {5, 6, 2}},
      {"move, local",
       [](engine::Tweens& t, Node* n, float&) {
         return t.Move(n, {3, 1, 1}, 0.5f, TweenSpace::Local);
       },
       local,
       {2, 1, 1},
       {3, 1, 1}},
      {"move x, world",
       [](engine::Tweens& t, Node* n, float&) { return t.MoveX(n, 7, 0.5f); },
       world,
       {5, 4, 2},
       {7, 4, 2}},
      {"move y, local",
       [](engine::Tweens& t, Node* n, float&) { return t.MoveY(n, -1, 0.5f, TweenSpace::Local); },
       local,
       {1, 0, 1},
       {1, -1, 1}},
      {"move z, world",
       [](engine::Tweens& t, Node* n, float&) { return t.MoveAxis(n, TweenAxis::Z, 4, 0.5f); },
       world,
       {3, 4, 3},
       {3, 4, 4}},
      {"scale",
       [](engine::Tweens& t, Node* n, float&) {
         // The child's own scale starts at 1, so halfway to 3 is 2. The parent's scale of 2 plays
         // no part in it.
         return t.Scale(n, {3, 3, 1}, 0.5f);
       },
       [](Node* n, float) { return n->LocalScale(); },
       {2, 2, 1},
       {3, 3, 1}},
      {"rotate, local",
       [](engine::Tweens& t, Node* n, float&) {
         return t.Rotate(n, {0, 180, 90}, 0.5f);
       },
       [](Node* n, float) { return n->LocalEulerAngles(); },
       {0, 90, 45},
       {0, 180, 90}},
      {"float",
       [](engine::Tweens& t, Node*, float& value) {
         // There is no node here: the getter supplies the start value and the setter takes each
         // new one. Both refer to the loop's value, which lives until the end of that round.
         return t.Float([&value] { return value; }, [&value](float v) { value = v; }, 10.0f, 0.5f);
       },
       [](Node*, float value) { return glm::vec3(value, 0, 0); },
       {5, 0, 0},
       {10, 0, 0}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The offset and the scale keep world and local values apart: local 1 becomes 1 * 2 + 1 = 3 in
    // x and 1 * 2 + 2 = 4 in y.
    Node* parent = NewNode("Parent", {1.0f, 2.0f, 0.0f});
    parent->SetLocalScale(glm::vec3(2.0f));
    Node* n = NewNode("Thing", {1.0f, 1.0f, 1.0f}, parent);
    float value = 0.0f;
    int completed = 0;
    Tween t = c.start(tweens, n, value).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Advance(0.25f);
    const glm::vec3 half = c.read(n, value);
    EXPECT_NEAR(half.x, c.half.x, 1e-4f);
    EXPECT_NEAR(half.y, c.half.y, 1e-4f);
    EXPECT_NEAR(half.z, c.half.z, 1e-4f);
    EXPECT_EQ(completed, 0);
    Advance(0.25f);
    EXPECT_EQ(c.read(n, value), c.end) << "exactly, not nearly";
    EXPECT_EQ(completed, 1) << "in the step that reached the end";
    EXPECT_FALSE(t.IsActive());
    // A step after the end shows that the completion callback is not called again.
    Advance(0.25f);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweensTest, TheEngineAdvancesTweensEveryFrameOnScaledTime) {
  Node* scaled = NewNode("Scaled");
  Node* unscaled = NewNode("Unscaled");
  tweens.MoveX(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.MoveX(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
  // 30 frames bring a one second tween to 0.5, so a frame counts as 1/60 s here.
  f.engine.RunFrames(30);
  EXPECT_NEAR(scaled->Position().x, 0.5f, 1e-4f);
  f.engine.GetTime().timeScale = 0.0f;
  // 15 more frames are 0.25 s of unscaled time, which takes the unscaled node from 0.5 to 0.75.
  f.engine.RunFrames(15);
  EXPECT_NEAR(scaled->Position().x, 0.5f, 1e-4f) << "paused";
  EXPECT_NEAR(unscaled->Position().x, 0.75f, 1e-4f) << "unscaled time goes on";
}

TEST_F(TweensTest, StartValuesAreReadWhenTheDelayIsOver) {
  Node* n = NewNode("Cup");
  tweens.MoveX(n, 10.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.2f);
  Advance(0.1f);
  EXPECT_EQ(n->Position().x, 0.0f) << "still waiting";
  n->SetPosition({5.0f, 0.0f, 0.0f});  // moved by the game during the delay
  // At 0.3 s the move is 0.1 s old, halfway from 5 to 10, which is 7.5. A start value read at
  // creation would have given 5.
  Advance(0.1f, 2);
  EXPECT_NEAR(n->Position().x, 7.5f, 1e-4f);
}

TEST_F(TweensTest, CompletionCallbacksRunAfterEveryTweenHasStepped) {
  Node* a = NewNode("A");
  Node* b = NewNode("B");
  // A value B does not take, so a callback that did not run cannot be mistaken for one that saw B.
  float bSeenByA = -1.0f;
  // Both tweens end in the same step. A callback run in the middle of the stepping would still
  // find B at 0, as A was created first.
  tweens.MoveX(a, 1.0f, 0.1f).OnComplete([&] {
    bSeenByA = b->Position().x;
    tweens.MoveX(a, 5.0f, 0.1f);  // a new tween from a callback starts with the next step
  });
  tweens.MoveX(b, 2.0f, 0.1f);
  Advance(0.1f);
  EXPECT_EQ(bSeenByA, 2.0f) << "B, stepped after A, had already finished";
  EXPECT_EQ(a->Position().x, 1.0f);
  // The tween made in the callback starts from the 1 that A had reached and goes to 5 in this one
  // step.
  Advance(0.1f);
  EXPECT_EQ(a->Position().x, 5.0f);
}

// One way of killing a tween, by handle, id or target, each of them tried with and without
// completion.
struct KillCase {
  const char* name;
  std::function<int(engine::Tweens&, Tween&, Node*)> kill;  // returns how many were killed (-1: not counted)
  // Whether the row asks for completion: the node then lands on its target and OnComplete runs
  // once. Otherwise the node stays put and there is no callback.
  bool complete;
};

TEST_F(TweensTest, KillStopsInPlaceOrCompletesOnRequest) {
  const std::vector<KillCase> cases = {
      {"handle",
       [](engine::Tweens&, Tween& t, Node*) {
         t.Kill(false);
         return -1;
       },
       false},
      {"handle, complete",
       [](engine::Tweens&, Tween& t, Node*) {
         t.Kill(true);
         return -1;
       },
       true},
      {"id", [](engine::Tweens& tw, Tween&, Node*) { return tw.Kill("drop", false); }, false},
      {"id, complete", [](engine::Tweens& tw, Tween&, Node*) { return tw.Kill("drop", true); }, true},
      {"target", [](engine::Tweens& tw, Tween&, Node* n) { return tw.Kill(n, false); }, false},
      {"target, complete", [](engine::Tweens& tw, Tween&, Node* n) { return tw.Kill(n, true); }, true},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = NewNode("Cup");
    Node* other = NewNode("Other");
    int completed = 0;
    Tween t = tweens.Move(n, {4, 8, 0}, 0.4f).SetEase(Ease::Linear).SetId("drop").OnComplete([&] { ++completed; });
    tweens.Move(other, {4, 8, 0}, 0.4f).SetEase(Ease::Linear).SetId("other");
    // A quarter of the 0.4 s, so the node stands at (1, 2, 0) on its way to (4, 8, 0).
    Advance(0.1f);
    const int killed = c.kill(tweens, t, n);
    if (killed >= 0) {
      EXPECT_EQ(killed, 1);
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, c.complete ? 1 : 0) << "completion runs at once outside the step";
    const glm::vec3 expected = c.complete ? glm::vec3(4, 8, 0) : glm::vec3(1, 2, 0);
    EXPECT_NEAR(n->Position().x, expected.x, 1e-5f);
    EXPECT_NEAR(n->Position().y, expected.y, 1e-5f);
    // 0.4 s more is longer than the 0.3 s that were left, so a tween that survived the kill would
    // show up as movement.
    Advance(0.1f, 4);
    EXPECT_NEAR(n->Position().x, expected.x, 1e-5f) << "nothing moves it afterwards";
    EXPECT_EQ(completed, c.complete ? 1 : 0);
    EXPECT_EQ(other->Position(), glm::vec3(4, 8, 0)) << "the other tween ran on";
    // Leaves no tween for the next row, which uses the ids "drop" and "other" again.
    tweens.KillAll();
  }
}

TEST_F(TweensTest, KillByTargetTakesEveryTweenOfThatNodeOnly) {
  Node* a = NewNode("A");
  Node* b = NewNode("B");
  tweens.MoveX(a, 1.0f, 1.0f);
  tweens.Scale(a, glm::vec3(2.0f), 1.0f);
  tweens.MoveX(b, 1.0f, 1.0f);
  EXPECT_TRUE(tweens.IsTweening(a));
  // The move and the scale both count. IsTweening turns false at once, with no step in between.
  EXPECT_EQ(tweens.Kill(a), 2);
  EXPECT_FALSE(tweens.IsTweening(a));
  EXPECT_TRUE(tweens.IsTweening(b));
  // Killing when nothing matches, by node or by id, is no error and returns 0.
  EXPECT_EQ(tweens.Kill(a), 0);
  EXPECT_EQ(tweens.Kill("no such id"), 0);
}

TEST_F(TweensTest, ATweenWhoseNodeIsDestroyedStopsSilently) {
  Node* n = NewNode("Cup");
  int completed = 0;
  int sets = 0;
  Tween move = tweens.MoveX(n, 1.0f, 0.2f).OnComplete([&] { ++completed; });
  // A Float tween has no node of its own. SetTarget ties it to n, so it ends with that node just
  // as the move does.
  Tween fade = tweens.Float([] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 0.2f).SetTarget(n);
  Advance(0.05f);
  // Taken after one step, so that later calls of the setter can be told from the ones made while
  // the node was alive.
  const int setsBefore = sets;
  engine::Destroy(n);
  Advance(0.05f);  // marked for destroy: no more changes
  f.engine.FlushDestroyed();
  // Together with the earlier steps this makes 0.3 s, past the 0.2 s at which both tweens would
  // have completed.
  Advance(0.05f, 4);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, AJumpHopsAndLandsExactlyOnItsTarget) {
  Node* n = NewNode("Ball", {1.0f, -6.0f, 3.0f});
  const glm::vec3 target(3.0f, -5.3f, 2.0f);
  tweens.Jump(n, target, 0.1f, 1, 0.1f).SetEase(Ease::Linear);
  Advance(0.05f);
  // Halfway along the straight path, a full hop up.
  EXPECT_NEAR(n->Position().x, 2.0f, 1e-5f);
  // The straight path from -6 to -5.3 is at -5.65 halfway, and the single hop adds its full height
  // of 0.1.
  EXPECT_NEAR(n->Position().y, -5.65f + 0.1f, 1e-5f);
  Advance(0.05f);
  // -5.3 has no exact binary form, so this equality would catch a landing point that was summed up
  // with a rounding error.
  EXPECT_EQ(n->Position(), target);

  Node* m = NewNode("Frog");
  tweens.Jump(m, {6.0f, 0.0f, 0.0f}, 1.0f, 3, 0.6f).SetEase(Ease::Linear);
  // Three hops in 0.6 s take 0.2 s each, so the first peaks at 0.1 s and touches down at 0.2 s.
  Advance(0.1f);
  EXPECT_NEAR(m->Position().y, 1.0f, 1e-4f) << "top of the first of three hops";
  Advance(0.1f);
  EXPECT_NEAR(m->Position().y, 0.0f, 1e-4f) << "down between hops";
  Advance(0.4f);
  EXPECT_EQ(m->Position(), glm::vec3(6.0f, 0.0f, 0.0f));
}

TEST_F(TweensTest, LoopsRestartOrYoyoAndEndlessOnesNeverComplete) {
  Node* restart = NewNode("Restart");
  Node* yoyo = NewNode("Yoyo");
  Node* endless = NewNode("Endless");
  int completed = 0;
  tweens.MoveX(restart, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(3);
  tweens.MoveX(yoyo, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // A loop count of -1 means endless, which makes the duration infinite.
  Tween forever = tweens.MoveX(endless, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completed; });
  EXPECT_TRUE(std::isinf(forever.Duration()));
  Advance(0.05f, 3);  // 0.15 s: halfway through the second loop
  EXPECT_NEAR(restart->Position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(yoyo->Position().x, 0.5f, 1e-4f);
  Advance(0.05f);
  EXPECT_NEAR(yoyo->Position().x, 0.0f, 1e-6f) << "back where it started";
  // 0.3 s in all, the end of the third restart loop. It stays at 1 and does not rewind after the
  // last one.
  Advance(0.05f, 2);
  EXPECT_EQ(restart->Position().x, 1.0f);
  Advance(0.1f, 100);
  EXPECT_TRUE(forever.IsActive());
  EXPECT_EQ(completed, 0);
  // Completing an endless tween by hand puts it on its end value and calls OnComplete, which its
  // own running does not do.
  forever.Kill(true);
  EXPECT_EQ(endless->Position().x, 1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, HandlesStaySafeAfterTheirTweenEnds) {
  Node* n = NewNode("Cup");
  Tween old = tweens.MoveX(n, 1.0f, 0.1f);
  Advance(0.1f, 2);  // done and swept; its slot is free for the next one
  Tween next = tweens.MoveX(n, 2.0f, 0.1f);
  EXPECT_FALSE(old.IsActive());
  old.Kill(true);
  // Setters on a dead handle do nothing but can still be chained. Had the delay reached next, it
  // could not arrive at 2 in the following step.
  old.SetEase(Ease::OutBounce).SetDelay(5.0f).OnComplete([] { FAIL() << "a dead handle reached a live tween"; });
  EXPECT_TRUE(next.IsActive());
  Advance(0.1f);
  EXPECT_EQ(n->Position().x, 2.0f);
  // A handle made without a tween behaves like a dead one: it is inactive and can be killed
  // without effect.
  EXPECT_FALSE(Tween().IsActive());
  Tween().Kill();
}

TEST_F(TweensTest, TweensOfNoNodeAreLoggedAndInert) {
  engine::LogCapture capture;
  // The null node costs one log line and gives back an inactive handle, on which SetId can still
  // be called.
  Tween t = tweens.Move(nullptr, {1, 1, 1}, 0.2f).SetId("x");
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"TWEEN: Move without a node"});
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, AZeroLengthTweenLandsOnItsFirstStep) {
  Node* n = NewNode("Cup");
  int completed = 0;
  tweens.Move(n, {1, 2, 3}, 0.0f).OnComplete([&] { ++completed; });
  // Elapsed time over duration would be 0 / 0 here. A zero length has to count as finished even
  // when the step itself is zero seconds long.
  Advance(0.0f);
  EXPECT_EQ(n->Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(completed, 1);
}

}  // namespace
