// The reward flow with providers that grant, refuse, arrive late and never answer; the unlock
// kept as data from the request on, through a kill.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/services/AnalyticsChannel.h"
#include "game/services/RewardService.h"
#include "game/services/Rewards.h"
#include "game/services/Services.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

// A provider the test runs: whether a reward is ready, and the close of the one on screen.
struct FakeProvider final : RewardProvider {
  // Shared with the test by reference, since the service takes ownership of the provider itself.
  struct State {
    bool available = true;
    int shown = 0;
    RewardAdsType lastType = RewardAdsType::None;
    // Set by Show, so a non-empty function tells that a reward was put on screen; calling it with
    // true grants and with false refuses.
    std::function<void(bool)> close;
  };
  explicit FakeProvider(State& s) : state(s) {}
  bool IsRewardedAvailable() const override { return state.available; }
  void Show(RewardAdsType type, std::function<void(bool)> closed) override {
    ++state.shown;
    state.lastType = type;
    state.close = std::move(closed);
  }
  State& state;
};

// The first three record what the service shows; internet is the input it asks for.
struct Panels {
  bool loading = false;
  bool notAvailable = false;
  bool noInternet = false;
  bool internet = true;
};

struct Rig {
  // The body runs once all members exist, so provider and panels can be handed out although they
  // are declared after run. The panel callbacks capture this, so a Rig must stay where it was
  // built.
  explicit Rig(const std::filesystem::path& dir) : run(dir) {
    RewardService& service = RewardService::Of(run.Eng());
    service.SetProvider(std::make_unique<FakeProvider>(provider));
    service.SetPanels({[this](bool show) { panels.loading = show; }, [this](bool show) { panels.notAvailable = show; },
                       [this] { return panels.internet; }, [this] { panels.noInternet = true; }});
  }
  RewardService& Service() { return RewardService::Of(run.Eng()); }
  std::vector<std::string> Events() { return AnalyticsChannel::Of(run.Eng()).Events(); }
  ServicesRun run;
  FakeProvider::State provider;
  Panels panels;
};

const std::string kSkinKey = "CustomUnlock_Ads_Hat/Hat2";

TEST(RewardsTest, AGrantedRewardCommitsTheKeyThenCallsBack) {
  testsupport::TempDir dir;
  Rig rig(dir.Path());
  int called = 0;
  bool keyWasThere = false;
  engine::Engine& eng = rig.run.Eng();
  Rewards::Request(eng, RewardAdsType::UnlockSkin, kSkinKey, [&] {
    ++called;
    // Looked up inside the callback, because a check made afterwards could not tell whether the
    // key or the call came first.
    keyWasThere = Rewards::IsUnlocked(eng, kSkinKey);
  });
  ASSERT_EQ(rig.provider.shown, 1);
  EXPECT_EQ(rig.provider.lastType, RewardAdsType::UnlockSkin);
  EXPECT_TRUE(rig.Service().isInterRewardShowing);
  EXPECT_EQ(rig.Service().currentRewardAdsType, RewardAdsType::UnlockSkin);
  rig.provider.close(true);
  EXPECT_EQ(called, 0);  // the answer waits for the main thread's queue, then one frame
  rig.run.RunReal(0.1);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(keyWasThere);
  EXPECT_FALSE(rig.Service().isInterRewardShowing);
  EXPECT_EQ(rig.Service().currentRewardAdsType, RewardAdsType::None);
  EXPECT_EQ(rig.Events(), (std::vector<std::string>{"ad_video_load", "ad_video_show", "ad_video_reward"}));
  // Committed: a kill right after the grant keeps it.
  rig.run.Kill();
  // A new run on the same folder sees only what had been stored before the kill.
  ServicesRun next(dir.Path());
  EXPECT_TRUE(Rewards::IsUnlocked(next.Eng(), kSkinKey));
}

TEST(RewardsTest, ClosedEarlyOrRefusedUnlocksNothing) {
  testsupport::TempDir dir;
  Rig rig(dir.Path());
  int called = 0;
  Rewards::Request(rig.run.Eng(), RewardAdsType::UnlockAnimation, "EmoUnlock_adsWave", [&] { ++called; });
  rig.provider.close(false);
  rig.run.RunReal(0.2);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(Rewards::IsUnlocked(rig.run.Eng(), "EmoUnlock_adsWave"));
  EXPECT_FALSE(rig.Service().isInterRewardShowing);
  // Nothing is left over for the next start either.
  rig.run.Kill();
  ServicesRun next(dir.Path());
  // Installing the services is the step that hands out a reward left open by an earlier run, so it
  // has to run here to prove that the refusal left no such record.
  InstallServices(next.Eng());
  EXPECT_FALSE(Rewards::IsUnlocked(next.Eng(), "EmoUnlock_adsWave"));
}

TEST(RewardsTest, TheWaitForAProviderThatIsNotReady) {
  struct Row {
    const char* what;
    bool internet;
    // Seconds of real time from the request. 1.0 falls inside the 3 s wait and 3.5 just after it.
    double readyAfter;  // < 0: never
    bool granted, notAvailable, noInternet;
  };
  const Row rows[] = {
      {"ready within the wait", true, 1.0, true, false, false},
      {"never ready: not available after 3 s", true, -1.0, false, true, false},
      {"ready only after the wait", true, 3.5, false, true, false},
      {"no connection", false, -1.0, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::TempDir dir;
    Rig rig(dir.Path());
    rig.provider.available = false;
    rig.panels.internet = row.internet;
    bool granted = false;
    Rewards::Request(rig.run.Eng(), RewardAdsType::UnlockSlot, "UnlockCharacterSlot_4", [&] { granted = true; });
    // The loading panel appears within the request itself, and only with a connection; without one
    // the wait does not begin.
    EXPECT_EQ(rig.panels.loading, row.internet);
    // The game is paused meanwhile (a video would pause it): the wait still ends in real time.
    rig.run.Eng().GetTime().timeScale = 0.0f;
    const double start = rig.run.Eng().GetTime().realtimeSinceStartup;
    // Runs for 4 s so that both the end of the 3 s wait and the provider turning ready at 3.5 s
    // fall inside the loop.
    while (rig.run.Eng().GetTime().realtimeSinceStartup - start < 4.0) {
      const double t = rig.run.Eng().GetTime().realtimeSinceStartup - start;
      if (row.readyAfter >= 0.0 && t >= row.readyAfter) rig.provider.available = true;
      if (rig.provider.close) {
        rig.provider.close(true);
        // Emptied after use so that each shown reward is answered once and not again on every
        // later frame.
        rig.provider.close = {};
      }
      rig.run.Eng().Frame();
    }
    EXPECT_EQ(granted, row.granted);
    EXPECT_EQ(Rewards::IsUnlocked(rig.run.Eng(), "UnlockCharacterSlot_4"), row.granted);
    EXPECT_EQ(rig.panels.notAvailable, row.notAvailable);
    EXPECT_EQ(rig.panels.noInternet, row.noInternet);
    EXPECT_FALSE(rig.panels.loading);
    EXPECT_FALSE(rig.Service().IsWaiting());
    if (row.granted) {
      // The test set timeScale to 0 by hand, so a 1 here shows that the granted reward sets the
      // game running again.
      EXPECT_EQ(rig.run.Eng().GetTime().timeScale, 1.0f);
    }
  }
}

TEST(RewardsTest, TheSecondRequestWins) {
  testsupport::TempDir dir;
  Rig rig(dir.Path());
  int first = 0;
  int second = 0;
  Rewards::Request(rig.run.Eng(), RewardAdsType::UnlockSkin, kSkinKey, [&] { ++first; });
  // A copy is needed, as the second Show overwrites the stored close.
  auto firstClose = rig.provider.close;
  Rewards::Request(rig.run.Eng(), RewardAdsType::UnlockAnimation, "EmoUnlock_adsDance", [&] { ++second; });
  EXPECT_EQ(rig.Service().currentRewardAdsType, RewardAdsType::UnlockAnimation);
  firstClose(true);  // the first one's answer is stale
  rig.run.RunReal(0.1);
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(Rewards::IsUnlocked(rig.run.Eng(), kSkinKey));
  // Answers the second request; the stale answer before it must not have used up or cancelled that
  // one.
  rig.provider.close(true);
  rig.run.RunReal(0.1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(Rewards::IsUnlocked(rig.run.Eng(), "EmoUnlock_adsDance"));
}

TEST(RewardsTest, AnswerFromAnotherThreadIsTakenOnTheMainThread) {
  testsupport::TempDir dir;
  Rig rig(dir.Path());
  std::thread::id calledOn;
  Rewards::Request(rig.run.Eng(), RewardAdsType::UnlockSkin, kSkinKey, [&] { calledOn = std::this_thread::get_id(); });
  // The thread is joined before any frame runs, so the request's callback can only be reached
  // through the queue.
  std::thread([&] { rig.provider.close(true); }).join();
  rig.run.RunReal(0.1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_TRUE(Rewards::IsUnlocked(rig.run.Eng(), kSkinKey));
}

TEST(RewardsTest, ARewardOpenWhenTheGameWasKilledIsThereAfterTheRestart) {
  testsupport::TempDir dir;
  {
    // The inner scope destroys the first run before the second one opens the same folder.
    Rig rig(dir.Path());
    // The reward is never closed in this run, so the key can only come from the record made at the
    // request.
    Rewards::Request(rig.run.Eng(), RewardAdsType::UnlockSkin, kSkinKey, [] {});
    ASSERT_EQ(rig.provider.shown, 1);
    rig.run.RunReal(0.5);  // the gift is on screen, and the game is killed
    rig.run.Kill();
  }
  ServicesRun next(dir.Path());
  // Still locked at this point, which shows that the grant comes from InstallServices and not from
  // loading the data.
  EXPECT_FALSE(Rewards::IsUnlocked(next.Eng(), kSkinKey));
  InstallServices(next.Eng());
  EXPECT_TRUE(Rewards::IsUnlocked(next.Eng(), kSkinKey));
  // Given once: a third start has nothing left over.
  next.Plain().DeleteKey(kSkinKey);
  // With the key deleted, a record that had survived the first grant would set it again here.
  RewardService::Of(next.Eng()).GrantLeftOver();
  EXPECT_FALSE(Rewards::IsUnlocked(next.Eng(), kSkinKey));
}

}  // namespace

namespace {

TEST(RewardsTest, TheInstantProviderGrantsOnTheNextFrames) {
  testsupport::TempDir dir;
  ServicesRun run(dir.Path());
  RewardService::Of(run.Eng()).SetProvider(std::make_unique<InstantRewardProvider>());
  int called = 0;
  Rewards::Request(run.Eng(), RewardAdsType::UnlockSlot, "UnlockCharacterSlot_3", [&] { ++called; });
  // Three frames are enough for the answer to pass through the queue and for the callback that
  // follows it.
  run.Eng().RunFrames(3);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(Rewards::IsUnlocked(run.Eng(), "UnlockCharacterSlot_3"));
}

}  // namespace
