/*
 * Checks playback on animation tracks: replacing, queueing, mixing, layering and the order in
 * which listeners are called. The fixture binds an AnimationState to a test skeleton, and its
 * listeners write each notification to a trace that the tests take and compare. Frame runs Update,
 * which advances time, and then Apply, which poses the skeleton; start, interrupt and end notices
 * from a direct SetAnimation arrive before that call returns. Expected poses are read from the
 * arm's rotation, the hip's x and the eye's attachment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/TestFigure.h"

namespace {

using engine::AnimationState;
using engine::ScopedConnection;
using engine::TrackEntry;

class AnimationStateTest : public testing::Test {
 protected:
  // Listens at state level, so entries on all tracks land in one trace in the order they are
  // raised. The connections are stored because a ScopedConnection disconnects when it is
  // destroyed.
  AnimationStateTest() {
    connections.push_back(state.OnStart([this](TrackEntry& e) { trace.push_back("start:" + e.AnimationName()); }));
    connections.push_back(state.OnInterrupt([this](TrackEntry& e) { trace.push_back("interrupt:" + e.AnimationName()); }));
    connections.push_back(state.OnEnd([this](TrackEntry& e) { trace.push_back("end:" + e.AnimationName()); }));
    connections.push_back(state.OnComplete([this](TrackEntry& e) { trace.push_back("complete:" + e.AnimationName()); }));
    connections.push_back(state.OnEvent([this](TrackEntry&, const engine::Event& ev) { trace.push_back("event:" + ev.name); }));
  }

  // The order matters: Apply poses the skeleton for the time Update has just reached, and key
  // events crossed in Update are raised only if Apply follows.
  void Frame(float delta) {
    state.Update(delta);
    state.Apply(skeleton);
  }
  // The arm's rotation over its setup value.
  float Arm() const { return skeleton.Bones()[2].Rotation() - 90.0f; }
  std::string Current(int track = 0) const {
    auto entry = state.GetCurrent(track);
    return entry ? entry->AnimationName() : "(none)";
  }
  std::string Eye() const {
    const engine::RegionAttachment* a = skeleton.Slots()[2].Attachment();
    return a == nullptr ? "(none)" : a->Name();
  }
  // Swapping empties the trace as it is read, so each comparison sees only what happened since the
  // one before.
  std::vector<std::string> TakeTrace() {
    std::vector<std::string> out;
    out.swap(trace);
    return out;
  }

  // Must stay ahead of skeleton and state, which are initialised from it in declaration order.
  std::shared_ptr<const engine::SkeletonData> data = skeletontest::LoadTestFigure();
  engine::Skeleton skeleton{data};
  AnimationState state{data};
  std::vector<std::string> trace;
  // Declared last and so destroyed first: the listeners are disconnected while the state and the
  // trace they write to still exist.
  std::vector<ScopedConnection> connections;
};

using Trace = std::vector<std::string>;

TEST_F(AnimationStateTest, SetReplacesWhatPlaysWithInterruptAndEndBeforeTheNewStart) {
  auto wave = state.SetAnimation(0, "wave", true);
  ASSERT_NE(wave, nullptr);
  state.AddAnimation(0, "raise", false, 0.0f);
  Frame(0.1f);
  // Only the key at 0 has been crossed after 0.1 s; wave's "sound" key lies at 0.5.
  EXPECT_EQ(TakeTrace(), (Trace{"start:wave", "event:step"}));

  auto blink = state.SetAnimation(0, "blink", false);
  // No frame has run since the call, so all three notices were raised inside SetAnimation itself.
  EXPECT_EQ(TakeTrace(), (Trace{"interrupt:wave", "end:wave", "start:blink"}));
  EXPECT_EQ(Current(), "blink");
  EXPECT_TRUE(wave->HasEnded());
  EXPECT_EQ(wave->Next(), nullptr);  // what was queued behind it is dropped

  for (int i = 0; i < 40; ++i) Frame(0.1f);
  EXPECT_EQ(TakeTrace(), (Trace{"complete:blink"}));  // raise never starts; blink holds its end
  EXPECT_EQ(Current(), "blink");
  // About 4 s have been played, but an animation that does not loop stops its own time at its end,
  // here 1 s.
  EXPECT_FLOAT_EQ(blink->AnimationTime(), 1.0f);
  EXPECT_TRUE(blink->IsComplete());
}

TEST_F(AnimationStateTest, UnknownAnimationIsLoggedOncePerNameAndLeavesTheTrackAsItWas) {
  state.SetAnimation(0, "wave", true);
  Frame(0.1f);
  TakeTrace();
  // Opened after the valid calls, so it holds only what the refused ones below log.
  engine::LogCapture log;
  EXPECT_EQ(state.SetAnimation(0, "dance9", true), nullptr);
  EXPECT_EQ(state.SetAnimation(0, "dance9", false), nullptr);
  EXPECT_EQ(state.AddAnimation(0, "dance9", true, 0.0f), nullptr);
  EXPECT_EQ(state.SetAnimation(0, "Wave", true), nullptr);  // names are compared exactly
  EXPECT_EQ(state.SetAnimation(-1, "wave", true), nullptr);
  // Three requests for 'dance9', through both Set and Add, leave a single line. The misspelt case
  // counts as a name of its own.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "SKELETON: skeletons/TestFigure: no animation 'dance9'",
                             "SKELETON: skeletons/TestFigure: no animation 'Wave'",
                             "SKELETON: skeletons/TestFigure: animation requested on track -1 (tracks are 0 to 15)",
                         }));
  EXPECT_TRUE(TakeTrace().empty());
  EXPECT_EQ(Current(), "wave");
  EXPECT_EQ(state.GetCurrent(0)->Next(), nullptr);
  // 0.1 + 0.4 brings wave to its "sound" key at 0.5, so the refused calls did not restart it.
  Frame(0.4f);
  EXPECT_EQ(TakeTrace(), (Trace{"event:sound"}));  // still playing on
}

TEST_F(AnimationStateTest, QueuedAnimationTakesOverWhenItsDelayComes) {
  struct Case {
    const char* name;
    bool loop;
    float queueAt;  // the current entry's time when the next is queued
    float delay;
    float mix;
    float takesOver;  // on the first entry's clock
    bool completes;   // the first entry reaches its end before handing over
  };
  const Case cases[] = {
      {"at the end", false, 0.25f, 0.0f, 0.0f, 1.0f, true},
      {"before the end", false, 0.25f, -0.25f, 0.0f, 0.75f, false},
      {"after the start", false, 0.25f, 0.4f, 0.0f, 0.4f, false},
      {"end of the current loop", true, 1.25f, 0.0f, 0.0f, 2.0f, true},
      {"less the mix", false, 0.25f, 0.0f, 0.2f, 0.8f, false},
  };
  // A sixteenth is exact in binary, so adding it up in now brings no rounding drift into the
  // comparisons.
  constexpr float kStep = 0.0625f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends what the previous case left playing. The mix is also set in every round, 0 included, so
    // no case depends on the one before.
    state.ClearTracks();
    state.SetMix("wave", "raise", c.mix);
    state.SetAnimation(0, "wave", c.loop);
    float now = 0.0f;
    while (now < c.queueAt) {
      Frame(kStep);
      now += kStep;
    }
    auto raise = state.AddAnimation(0, "raise", false, c.delay);
    ASSERT_NE(raise, nullptr);
    EXPECT_NEAR(raise->Delay(), c.takesOver, 1e-5f);
    TakeTrace();
    // The 5 s limit ends the loop if raise never takes over; the check after it then fails.
    while (Current() == "wave" && now < 5.0f) {
      Frame(kStep);
      now += kStep;
    }
    EXPECT_EQ(Current(), "raise");
    // The handover falls in the first frame that reaches its time. For 0.4 the frames pass 0.375
    // and then 0.4375, so raise starts out with 0.0375 already played.
    EXPECT_GE(now, c.takesOver);
    EXPECT_LT(now, c.takesOver + kStep);
    EXPECT_NEAR(raise->TrackTime(), now - c.takesOver, 1e-4f);  // the overshoot is not lost
    EXPECT_NEAR(raise->MixDuration(), c.mix, 1e-6f);
    Trace got = TakeTrace();
    // Key events depend on where each case begins and ends, and the table does not describe them.
    std::erase_if(got, [](const std::string& s) { return s.starts_with("event:"); });
    // The end notice comes at the handover even in the case with a mix, while wave is still fading
    // out.
    Trace expected = {"interrupt:wave", "end:wave", "start:raise"};
    if (c.completes) expected.insert(expected.begin(), "complete:wave");
    EXPECT_EQ(got, expected);
  }
}

TEST_F(AnimationStateTest, AnEntryAddedToAnEmptyTrackStartsAtOnceAndPlaysAfterItsDelay) {
  auto raise = state.AddAnimation(0, "raise", false, 0.5f);
  EXPECT_EQ(TakeTrace(), (Trace{"start:raise"}));
  EXPECT_EQ(Current(), "raise");
  Frame(0.25f);
  EXPECT_FLOAT_EQ(Arm(), 0.0f);  // still waiting: not applied
  Frame(0.5f);
  EXPECT_FLOAT_EQ(Arm(), 80.0f);
  // 0.75 s have passed and the first 0.5 were the delay, which leaves 0.25.
  EXPECT_NEAR(raise->TrackTime(), 0.25f, 1e-6f);
}

TEST_F(AnimationStateTest, ClearingEndsTheEntriesDropsTheQueueAndLeavesThePose) {
  state.SetAnimation(0, "walk", true);
  state.SetAnimation(1, "raise", true);
  state.AddAnimation(1, "lower", true, 0.0f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(Arm(), 80.0f);
  TakeTrace();

  state.ClearTrack(1);
  // Clearing raises an end but no interrupt, and the queued lower, which never started, raises
  // nothing.
  EXPECT_EQ(TakeTrace(), (Trace{"end:raise"}));
  EXPECT_EQ(Current(1), "(none)");
  Frame(0.5f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(Arm(), 80.0f);  // no one keys the arm now: it stays where it was
  EXPECT_NEAR(skeleton.Bones()[1].X(), 0.5f, 1e-5f);  // track 0 walks on (1.25 s, looping)
  // From 0.25 to 0.75 walk crosses its second step key. From 0.75 to 1.25 it crosses the loop's
  // end and then the first step key again.
  EXPECT_EQ(TakeTrace(), (Trace{"event:step", "complete:walk", "event:step"}));

  state.SetAnimation(1, "lower", false);
  state.ClearTracks();
  // ClearTracks ends the entries in track order, walk on 0 before lower on 1.
  EXPECT_EQ(TakeTrace(), (Trace{"start:lower", "end:walk", "end:lower"}));
  EXPECT_EQ(Current(0), "(none)");
  state.ClearTrack(7);  // nothing there: nothing happens
  EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(AnimationStateTest, HigherTracksReplaceOnlyWhatTheyKey) {
  state.SetAnimation(0, "wave", true);
  state.SetAnimation(1, "walk", true);
  Frame(0.25f);
  EXPECT_NEAR(Arm(), 20.0f, 1e-4f);                    // from track 0
  EXPECT_NEAR(skeleton.Bones()[1].X(), 0.5f, 1e-5f);  // from track 1
  state.SetAnimation(1, "raise", true);
  Frame(0.25f);
  // Wave alone would put the arm at 40 by now, so 80 can come only from track 1.
  EXPECT_NEAR(Arm(), 80.0f, 1e-4f);  // track 1 wins where both key
  // walk's hip offset went out with it (at once: no mix was set).
  EXPECT_NEAR(skeleton.Bones()[1].X(), 0.0f, 1e-5f);
}

TEST_F(AnimationStateTest, MixingBlendsByWeightAndFadesOutWhatOnlyTheOldOneKeyed) {
  state.SetMix("raise", "lower", 0.5f);
  state.SetAnimation(0, "raise", true);
  Frame(0.1f);
  state.SetAnimation(0, "lower", true);
  struct Step {
    float delta;
    float arm;
  };
  // From +80 to -20 over 0.5 s.
  for (const Step& s : {Step{0.125f, 55.0f}, Step{0.125f, 30.0f}, Step{0.25f, -20.0f}, Step{0.25f, -20.0f}}) {
    Frame(s.delta);
    SCOPED_TRACE(testing::Message() << "mix time " << state.GetCurrent(0)->MixTime());
    EXPECT_NEAR(Arm(), s.arm, 1e-3f);
  }
  // The old entry is let go once the mix is over.
  EXPECT_EQ(state.GetCurrent(0)->MixingFrom(), nullptr);

  // walk keys the hip, raise does not: the hip fades back to its setup place while walk still plays.
  state.SetMix("walk", "raise", 1.0f);
  state.SetAnimation(0, "walk", false);
  Frame(0.5f);
  state.SetAnimation(0, "raise", true);
  struct Blend {
    float delta;
    float hipX;
    float arm;
  };
  // The hip value is walk's remaining weight times its own pose, which keeps moving. At 0.25 s
  // walk is at 0.75 with the hip at 1.5, so 0.75 x 1.5 = 1.125. The arm is keyed by raise alone
  // and climbs from its setup value with raise's weight: 0.25 x 80 = 20.
  for (const Blend& b : {Blend{0.25f, 0.75f * 1.5f, 20.0f}, Blend{0.25f, 0.5f * 2.0f, 40.0f}, Blend{0.5f, 0.0f, 80.0f}}) {
    Frame(b.delta);
    SCOPED_TRACE(testing::Message() << "mix time " << state.GetCurrent(0)->MixTime());
    EXPECT_NEAR(skeleton.Bones()[1].X(), b.hipX, 1e-4f);
    EXPECT_NEAR(Arm(), b.arm, 1e-3f);
  }
}

TEST_F(AnimationStateTest, ASetDuringAMixFadesOverEveryEntryStillShowing) {
  state.SetMix("raise", "lower", 0.5f);
  state.SetMix("lower", "wave", 0.5f);
  state.SetAnimation(0, "raise", true);
  Frame(0.1f);
  state.SetAnimation(0, "lower", true);
  Frame(0.25f);
  EXPECT_NEAR(Arm(), 30.0f, 1e-3f);  // half-way from +80 to -20
  state.SetAnimation(0, "wave", true);
  Frame(0.125f);
  // wave weighs 0.25 (its alpha), lower 0.75 x 0.75 (its own alpha is now 0.75), raise the rest.
  const float expected = 0.25f * 10.0f + 0.5625f * -20.0f + 0.1875f * 80.0f;
  // The sum is 2.5 - 11.25 + 15 = 6.25. Raise's share of 0.1875 is what wave leaves, 0.75, times
  // what lower leaves, 0.25.
  EXPECT_NEAR(Arm(), expected, 1e-3f);
  // Lower has now had 0.5 s of its own mix, so the chain shrinks to wave and lower although wave's
  // mix is only half done.
  Frame(0.125f);
  ASSERT_NE(state.GetCurrent(0)->MixingFrom(), nullptr);
  EXPECT_EQ(state.GetCurrent(0)->MixingFrom()->MixingFrom(), nullptr);  // raise has faded out
  Frame(0.25f);
  EXPECT_NEAR(Arm(), 40.0f, 1e-3f);  // wave alone now, at 0.5 s of its loop
  EXPECT_EQ(state.GetCurrent(0)->MixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, AttachmentsSwitchWhenTheEntriesKeyingThemAreOutweighed) {
  // Attachments cannot be blended, so one has to give way at some weight. With a mix of 0.1 s,
  // frames of 0.04 s leave blink at 0.6, then 0.2, and the third goes past the end of the mix.
  state.SetMix("blink", "raise", 0.1f);
  state.SetAnimation(0, "blink", false);
  Frame(0.3f);
  EXPECT_EQ(Eye(), "eye_closed");
  state.SetAnimation(0, "raise", true);
  Frame(0.04f);  // blink still keys closed and weighs 0.6
  EXPECT_EQ(Eye(), "eye_closed");
  Frame(0.04f);  // blink weighs 0.2 now: the setup attachment comes back
  EXPECT_EQ(Eye(), "eye_open");
  Frame(0.04f);
  EXPECT_EQ(Eye(), "eye_open");
}

TEST_F(AnimationStateTest, EventsFireOnceEachTimePlaybackCrossesThemLoopsIncluded) {
  std::vector<std::string> payloads;
  connections.push_back(state.OnEvent([&](TrackEntry&, const engine::Event& e) {
    payloads.push_back(engine::Concat(e.name, " ", e.intValue, " ", e.stringValue, " @", e.time));
  }));
  state.SetAnimation(0, "wave", true);
  // Drops the start notice, so the first frame is compared with its events alone.
  TakeTrace();
  const Trace expected[] = {
      {"event:step"},                      // 0.25: the key at 0 fires on the first frame
      {"event:sound"},                     // 0.5
      {},                                  // 0.75
      {"complete:wave", "event:step"},     // 1.0: the loop ends and the next begins
      {},                                  // 1.25: the key at 0 is not raised again
      {"event:sound"},                     // 1.5
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i + 1);
    Frame(0.25f);
    EXPECT_EQ(TakeTrace(), expected[i]);
  }
  // The time in an event is the key's place in the animation, not on the track: the second loop
  // reports 0 and 0.5 again.
  EXPECT_EQ(payloads, (std::vector<std::string>{"step 7  @0", "sound 2 pop @0.5", "step 7  @0", "sound 2 pop @0.5"}));
}

TEST_F(AnimationStateTest, ALargeStepRaisesEachEventAtMostOnce) {
  state.SetAnimation(0, "wave", true);
  TakeTrace();
  // The ends at 1, 2 and 3 s are all crossed in this step, yet complete and each key come through
  // once, with the keys first.
  Frame(3.7f);  // three loops and more in one frame
  EXPECT_EQ(TakeTrace(), (Trace{"event:step", "event:sound", "complete:wave"}));
  // From 3.7 to 3.8 the loop moves from 0.7 to 0.8, where wave has no key.
  Frame(0.1f);
  EXPECT_TRUE(TakeTrace().empty());
  Frame(0.3f);  // 4.1: across the end once more
  EXPECT_EQ(TakeTrace(), (Trace{"complete:wave", "event:step"}));

  state.SetAnimation(0, "walk", false);
  TakeTrace();
  Frame(5.0f);
  EXPECT_EQ(TakeTrace(), (Trace{"event:step", "event:step", "complete:walk"}));  // two keys, one end
  Frame(5.0f);
  EXPECT_TRUE(TakeTrace().empty());  // a finished animation raises nothing more
}

TEST_F(AnimationStateTest, EventsSkippedByASetInTheSameFrameNeverFire) {
  state.SetAnimation(0, "wave", true);
  Frame(0.4f);
  TakeTrace();
  state.Update(0.2f);  // wave crosses its "sound" key at 0.5...
  state.SetAnimation(0, "blink", false);  // ...but is replaced before it is applied
  state.Apply(skeleton);
  EXPECT_EQ(TakeTrace(), (Trace{"interrupt:wave", "end:wave", "start:blink"}));
  // Runs 2.5 s, well past blink's end, to show that the skipped "sound" does not turn up later.
  for (int i = 0; i < 10; ++i) Frame(0.25f);
  EXPECT_EQ(TakeTrace(), (Trace{"complete:blink"}));
}

TEST_F(AnimationStateTest, ListenersMaySetAnimationsWhileTheyAreCalled) {
  std::vector<std::string> order;
  auto wave = state.SetAnimation(0, "wave", false);
  ScopedConnection own = wave->OnEvent([&](TrackEntry& entry, const engine::Event& e) {
    order.push_back("entry:" + e.name);
    // Replaces the entry from inside its own listener, while the event is still being handed out.
    if (e.name == "sound") state.SetAnimation(entry.TrackIndex(), "raise", false);
  });
  connections.push_back(state.OnEvent([&](TrackEntry&, const engine::Event& e) { order.push_back("state:" + e.name); }));
  // Queues a follower from a complete notice, which arrives when raise is already at its end.
  ScopedConnection chain = state.OnComplete([&](TrackEntry& entry) {
    if (entry.AnimationName() == "raise") state.AddAnimation(0, "lower", false, 0.0f);
  });
  TakeTrace();
  Frame(0.6f);
  // The entry's own listeners are called before the state's. "state:sound" is still delivered
  // although the entry's listener has just replaced the animation.
  EXPECT_EQ(order, (std::vector<std::string>{"entry:step", "state:step", "entry:sound", "state:sound"}));
  // The notices caused by the change wait until "sound" has reached the state's listeners, so the
  // trace stays in a readable order.
  EXPECT_EQ(TakeTrace(), (Trace{"event:step", "event:sound", "interrupt:wave", "end:wave", "start:raise"}));
  Frame(0.1f);
  EXPECT_FLOAT_EQ(Arm(), 80.0f);
  Frame(0.5f);  // raise completes, its listener queues lower, which follows at once
  Frame(0.1f);
  EXPECT_EQ(Current(), "lower");
  EXPECT_FLOAT_EQ(Arm(), -20.0f);
}

TEST_F(AnimationStateTest, ConnectionsDisconnectAndEntriesLetTheirListenersGoWhenTheyEnd) {
  int calls = 0;
  {
    ScopedConnection scoped = state.OnStart([&](TrackEntry&) { ++calls; });
    state.SetAnimation(0, "wave", true);
    EXPECT_EQ(calls, 1);
  }
  // The scoped connection ended with the block above, so this start is no longer counted.
  state.SetAnimation(0, "raise", true);
  EXPECT_EQ(calls, 1);

  // A shared pointer captured by the listener makes its lifetime visible: the count is 2 while the
  // listener is stored and falls to 1 when it is destroyed.
  auto token = std::make_shared<int>(0);
  auto entry = state.GetCurrent(0);
  ScopedConnection held = entry->OnEnd([token](TrackEntry&) { ++*token; });
  EXPECT_EQ(token.use_count(), 2);
  state.SetAnimation(0, "lower", true);
  EXPECT_EQ(*token, 1);
  EXPECT_EQ(token.use_count(), 1);  // the ended entry holds nothing any more
  // The connection object is still in scope, so it was the entry's end that broke the link.
  EXPECT_FALSE(held.Connected());
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
  state.SetTimeScale(2.0f);
  auto wave = state.SetAnimation(0, "wave", true);
  wave->SetTimeScale(0.5f);
  // 0.25 x 2.0 x 0.5 leaves 0.25 s on the entry's clock, the same as with no scaling.
  Frame(0.25f);
  EXPECT_NEAR(wave->TrackTime(), 0.25f, 1e-6f);
  EXPECT_NEAR(Arm(), 20.0f, 1e-4f);
  state.SetTimeScale(0.0f);
  Frame(1.0f);
  EXPECT_NEAR(wave->TrackTime(), 0.25f, 1e-6f);  // paused
}

TEST_F(AnimationStateTest, DrawOrderAndColourTimelines) {
  state.SetAnimation(0, "swap", false);
  Frame(0.1f);
  EXPECT_EQ(skeleton.DrawOrder(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  Frame(0.2f);
  // The list holds slot indexes in drawing order. The change lies between 0.1 and 0.3 s and is
  // taken over whole, without passing through a blend.
  EXPECT_EQ(skeleton.DrawOrder(), (std::vector<std::int32_t>{1, 0, 2, 3}));  // the arm behind the body
  state.SetAnimation(0, "tint", false);
  Frame(0.5f);
  const engine::Color& arm = skeleton.Slots()[1].GetColor();
  EXPECT_NEAR(arm.r, 0.5f, 1e-4f);
  EXPECT_NEAR(arm.b, 0.5f, 1e-4f);
  // swap no longer keys the order: it went back to the setup order when tint replaced it.
  EXPECT_EQ(skeleton.DrawOrder(), (std::vector<std::int32_t>{0, 1, 2, 3}));
}

}  // namespace
