/*
 * Steps composed tween timelines by exact amounts of time and compares node positions, scales and
 * callback order with values worked out beforehand. Nodes and tweens come from the fixture, a
 * sequence takes the tweens over, and Advance then moves the whole timeline. Building has to come
 * before the first Advance, because a tween that has already stepped is refused. Sequence
 * variables are only handles: a timeline plays on in the tweens module after its handle is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Sequence;
using engine::Tween;
using Lines = std::vector<std::string>;

// googletest builds a new fixture for each test, so no node or tween carries over from one test to
// the next.
class SequenceTest : public tweentest::TweenTest {};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksLandOnExactTimes) {
  Node* a = NewNode("A");
  Node* b = NewNode("B");
  Node* c = NewNode("C");
  Lines events;
  int step = 0;
  // The returned callback reads step when it fires, so "insert@5" proves that it ran during the
  // fifth Advance. what is captured by value because the parameter is gone once note returns.
  auto note = [&](const char* what) {
    return [&events, &step, what] { events.push_back(what + std::to_string(step)); };
  };
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.MoveX(a, 1.0f, 0.2f).SetEase(Ease::Linear))                       // 0.00 .. 0.20
      .Join(tweens.MoveY(a, 1.0f, 0.1f).SetEase(Ease::Linear))                      // 0.00 .. 0.10
      .AppendInterval(0.1f)                                                         // 0.20 .. 0.30
      .AppendCallback(note("callback@"))                                            // 0.30
      .Append(tweens.MoveX(b, 2.0f, 0.3f).SetEase(Ease::Linear))                    // 0.30 .. 0.60
      .Insert(0.05f, tweens.Scale(c, glm::vec3(2.0f), 0.1f).SetEase(Ease::Linear))  // 0.05 .. 0.15
      .InsertCallback(0.25f, note("insert@"))
      .OnComplete(note("done@"));
  // 0.2 + 0.1 + 0.3 gives 0.6. The joined and inserted tweens end inside that span, so they add
  // nothing.
  EXPECT_NEAR(s.Duration(), 0.6f, 1e-6f);

  // Expected values after each step of 0.05 s; NAN: not checked at that step.
  struct Check {
    // Counts Advance calls from the start, so 6 stands for 0.30 s. events below holds the whole
    // list up to that step, not just what the step added.
    int step;
    float ax, ay, bx, cScale;
    Lines events;
  };
  const float x = NAN;
  // Step 1 is 0.05 s: A's x is 0.05 / 0.2 = 0.25, its y is 0.05 / 0.1 = 0.5, and C is only about
  // to grow. Step 9 is 0.45 s, halfway through B's move, so bx is 1. Step 14 lies past the end and
  // shows that nothing fires twice.
  const std::vector<Check> checks = {
      {1, 0.25f, 0.5f, 0.0f, 1.0f, {}},
      {2, 0.5f, 1.0f, 0.0f, 1.5f, {}},
      {3, 0.75f, 1.0f, 0.0f, 2.0f, {}},
      {4, 1.0f, 1.0f, 0.0f, 2.0f, {}},
      {5, 1.0f, x, 0.0f, x, {"insert@5"}},
      {6, 1.0f, x, 0.0f, x, {"insert@5", "callback@6"}},
      {9, 1.0f, x, 1.0f, x, {"insert@5", "callback@6"}},
      {12, 1.0f, 1.0f, 2.0f, 2.0f, {"insert@5", "callback@6", "done@12"}},
      {14, 1.0f, 1.0f, 2.0f, 2.0f, {"insert@5", "callback@6", "done@12"}},
  };
  for (const Check& check : checks) {
    while (step < check.step) {
      // Raised before Advance, so a callback fired inside it records the number of its own step.
      ++step;
      Advance(0.05f);
    }
    SCOPED_TRACE("after step " + std::to_string(step));
    EXPECT_NEAR(a->Position().x, check.ax, 1e-5f);
    // NaN is unequal even to itself, so a skipped value has to be found with isnan and not with
    // ==.
    if (!std::isnan(check.ay)) {
      EXPECT_NEAR(a->Position().y, check.ay, 1e-5f);
    }
    EXPECT_NEAR(b->Position().x, check.bx, 1e-5f);
    if (!std::isnan(check.cScale)) {
      EXPECT_NEAR(c->LocalScale().x, check.cScale, 1e-5f);
    }
    EXPECT_EQ(events, check.events);
  }
  // Ends are exact, not near.
  EXPECT_EQ(a->Position(), glm::vec3(1.0f, 1.0f, 0.0f));
  EXPECT_EQ(b->Position().x, 2.0f);
  EXPECT_EQ(c->LocalScale(), glm::vec3(2.0f));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, UnevenFramesDoNotMakeASequenceDrift) {
  Node* n = NewNode("Walker");
  Sequence s = tweens.CreateSequence();
  for (int i = 0; i < 10; ++i) s.Append(tweens.MoveX(n, static_cast<float>(i + 1), 0.1f).SetEase(Ease::Linear));
  bool done = false;
  s.OnComplete([&] { done = true; });
  // The four lengths add up to 0.1 s, one tween's duration, so ten rounds or 40 frames reach the
  // end at 1.0 s.
  const float frames[] = {0.013f, 0.029f, 0.007f, 0.051f};
  double t = 0.0;
  for (int i = 0; !done; ++i) {
    // Ends the test if OnComplete does not fire, as the loop has no other way out.
    ASSERT_LT(i, 1000);
    const float dt = frames[i % 4];
    Advance(dt);
    t += dt;
    SCOPED_TRACE("at " + std::to_string(t));
    // Each tween starts from where the last one ended, so x is the time in tenths of a second.
    EXPECT_NEAR(n->Position().x, std::min(10.0, t * 10.0), 1e-3);
    // The small margin allows for rounding that leaves the summed time just below 1.0.
    EXPECT_EQ(done, t >= 1.0 - 1e-6) << "completes in the step that reaches the end";
  }
  EXPECT_EQ(n->Position().x, 10.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndYoyoLoopsComeBack) {
  Node* r = NewNode("Restart");
  Node* y = NewNode("Yoyo");
  // One pass goes from 0 to 1 in 0.1 s and from 1 to 3 in the next 0.1 s, so two loops take 0.4 s.
  auto twoMoves = [&](Node* n) {
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.MoveX(n, 1.0f, 0.1f).SetEase(Ease::Linear))
        .Append(tweens.MoveX(n, 3.0f, 0.1f).SetEase(Ease::Linear));
    return s;
  };
  twoMoves(r).SetLoops(2);
  twoMoves(y).SetLoops(2, LoopType::Yoyo);
  Advance(0.05f, 3);  // 0.15: second move halfway, both
  EXPECT_NEAR(r->Position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(y->Position().x, 2.0f, 1e-5f);
  Advance(0.05f, 2);  // 0.25: second loop, 0.05 in
  EXPECT_NEAR(r->Position().x, 0.5f, 1e-5f) << "started over: the first move, not the second's start";
  // The way back reads the timeline mirrored: 0.05 s into it is position 0.20 - 0.05 = 0.15, where
  // x is 1 + 0.5 * 2 = 2.
  EXPECT_NEAR(y->Position().x, 2.0f, 1e-5f) << "on the way back through the second move";
  Advance(0.05f, 2);  // 0.35
  // 0.15 s into the second pass, restart reads the timeline at 0.15 and yoyo at 0.20 - 0.15 =
  // 0.05.
  EXPECT_NEAR(r->Position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(y->Position().x, 0.5f, 1e-5f);
  Advance(0.05f);  // 0.40: the end
  EXPECT_EQ(r->Position().x, 3.0f);
  EXPECT_EQ(y->Position().x, 0.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillingASequenceStopsItOrCompletesEverythingInOrder) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "stop");
    Node* a = NewNode("A");
    Node* b = NewNode("B");
    Lines events;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.MoveX(a, 1.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("a done"); }))
        .AppendCallback([&] { events.push_back("callback"); })
        .Append(tweens.MoveX(b, 1.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("b done"); }))
        .OnComplete([&] { events.push_back("sequence done"); });
    // Halfway through A's move: x is 0.5 and no callback is due yet, so whatever turns up in
    // events comes from Kill.
    Advance(0.1f);
    s.Kill(complete);
    EXPECT_FALSE(s.IsActive());
    if (complete) {
      EXPECT_EQ(events, (Lines{"a done", "callback", "b done", "sequence done"}));
      EXPECT_EQ(a->Position().x, 1.0f);
      EXPECT_EQ(b->Position().x, 1.0f);
    } else {
      EXPECT_EQ(events, Lines{});
      EXPECT_NEAR(a->Position().x, 0.5f, 1e-5f);
      EXPECT_EQ(b->Position().x, 0.0f);
    }
    // Another 0.5 s runs past the planned end at 0.4 s, so a late or repeated callback would
    // change the count.
    Advance(0.1f, 5);
    EXPECT_EQ(events.size(), complete ? 4u : 0u);
  }
}

TEST_F(SequenceTest, KillingOrLosingOneNodeLeavesTheRestOnTime) {
  Node* a = NewNode("A");
  Node* b = NewNode("B");
  Node* c = NewNode("C");
  bool done = false;
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.MoveX(a, 1.0f, 0.2f).SetEase(Ease::Linear))
      .Join(tweens.MoveX(b, 1.0f, 0.2f).SetEase(Ease::Linear))
      .Join(tweens.MoveX(c, 1.0f, 0.2f).SetEase(Ease::Linear))
      .Append(tweens.MoveY(b, 1.0f, 0.2f).SetEase(Ease::Linear))
      .OnComplete([&] { done = true; });
  Advance(0.1f);
  // Kill by target reaches inside a sequence and counts the one tween it finds there. The sequence
  // keeps its planned length.
  EXPECT_EQ(tweens.Kill(a), 1);
  engine::Destroy(c);
  // Destroy marks the node and the flush removes it, so c must not be touched from here on.
  f.engine.FlushDestroyed();
  Advance(0.1f, 2);
  EXPECT_NEAR(a->Position().x, 0.5f, 1e-5f) << "killed where it was";
  EXPECT_FALSE(done);
  Advance(0.1f);
  EXPECT_TRUE(done) << "at 0.4 s as planned";
  EXPECT_EQ(b->Position(), glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
  Node* n = NewNode("Toy");
  Sequence inner = tweens.CreateSequence();
  inner.Append(tweens.MoveX(n, 1.0f, 0.1f).SetEase(Ease::Linear))
      .Append(tweens.MoveX(n, 2.0f, 0.1f).SetEase(Ease::Linear));
  Sequence outer = tweens.CreateSequence();
  outer.Append(tweens.MoveY(n, 1.0f, 0.1f).SetEase(Ease::Linear)).Append(inner);
  EXPECT_NEAR(outer.Duration(), 0.3f, 1e-6f);
  // 0.25 s is 0.15 s into inner, which starts at 0.1 s: halfway through its second move from 1 to
  // 2.
  Advance(0.05f, 5);
  EXPECT_NEAR(n->Position().x, 1.5f, 1e-5f);
  Advance(0.05f);
  EXPECT_EQ(n->Position(), glm::vec3(2.0f, 1.0f, 0.0f));
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, AnEaseOnASequenceBendsItsWholeTimeline) {
  Node* n = NewNode("Toy");
  Sequence s = tweens.CreateSequence();
  s.Append(tweens.MoveX(n, 1.0f, 0.5f).SetEase(Ease::Linear)).Append(tweens.MoveX(n, 2.0f, 0.5f).SetEase(Ease::Linear));
  // InQuad squares the progress: 0.5 of the time gives 0.25 of the timeline, which is 0.25 s into
  // a 0.5 s move. The moves themselves stay linear, so the bend comes from the sequence alone.
  s.SetEase(Ease::InQuad);
  Advance(0.5f);
  EXPECT_NEAR(n->Position().x, 0.5f, 1e-5f) << "a quarter of the timeline: halfway through the first move";
  Advance(0.5f);
  EXPECT_EQ(n->Position().x, 2.0f);
}

TEST_F(SequenceTest, OnlyFreshTweensOutsideAnySequenceCanBeNested) {
  Node* n = NewNode("Toy");
  engine::LogCapture capture;
  const std::string refused = "TWEEN: a sequence takes only a tween that has not started and is in no other sequence";

  Tween running = tweens.MoveX(n, 1.0f, 0.2f).SetEase(Ease::Linear);
  // A single step is enough to make the tween count as started.
  Advance(0.1f);
  Sequence late = tweens.CreateSequence();
  late.Append(running);
  EXPECT_EQ(capture.Lines(), Lines{refused});
  Advance(0.1f);
  EXPECT_EQ(n->Position().x, 1.0f) << "it ran on by itself";

  capture.Clear();
  Tween shared = tweens.MoveY(n, 1.0f, 0.2f);
  Sequence first = tweens.CreateSequence();
  Sequence second = tweens.CreateSequence();
  first.Append(shared);
  second.Append(shared);
  first.Append(first);
  second.Append(first);  // fine: first is fresh and free
  first.Append(second);  // second holds first: refused
  // Refused are shared for the second time, first into itself, and second into the sequence it
  // already holds, which would close a circle. The two accepted calls log nothing.
  EXPECT_EQ(capture.Lines(), (Lines{refused, refused, refused}));
}

}  // namespace
