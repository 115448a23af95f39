/*
 * Checks how the game moves between scenes: which scene a back button or map building opens,
 * whether the loading overlay covers the change, and what TransitionGate does on the way. A pass
 * through the gate runs an interstitial step first and the scene change follows when that step
 * reports done. Two fakes put into the gate, one for the connection and one for the interstitial,
 * let a test hold or refuse a pass. The remaining tests run with what the game sets up itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/LoadSceneButton.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/TransitionGate.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

// Reads the flag through a pointer at each call, so a test can change the connection after the
// gate has taken ownership of the fake. The flag itself is not owned.
class FakeConnectivity final : public ConnectivitySource {
 public:
  explicit FakeConnectivity(bool* reachable) : reachable_(reachable) {}
  bool IsNetworkReachable() const override { return *reachable_; }

 private:
  bool* reachable_;
};

// Counts its passes and completes only when told: where a network's step would sit.
class HeldProvider final : public InterstitialProvider {
 public:
  // Keeps the callback instead of calling it, which leaves the pass open until the test calls
  // pending. A second Show would replace the callback held from the first.
  void Show(InterstitialType /*type*/, std::function<void()> done) override {
    ++shown;
    pending = std::move(done);
  }
  int shown = 0;
  std::function<void()> pending;
};

TEST(TransitionGate, BackFromTheCharacterSceneReturnsWhereItWasEntered) {
  struct Case {
    const char* last;
    const char* opens;
    bool overlay;
  };
  // To the map without the overlay; to a room under it and asynchronously.
  const Case cases[] = {
      {"SelectMap", "SelectMap", false}, {"GameRoom1", "GameRoom1", true}, {"nowhere", "SelectMap", false}};
  // Each case gets its own directory and game, so the scene name stored by one cannot reach the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    testsupport::TempDir data;
    FlowGame game(data.Path(), "Customize");
    game.Play().Plain().SetString("LastSceneBeforeCustomizeScene", c.last);
    ASSERT_TRUE(game.Tap("ButtonBack"));
    // Looked at right after the tap, before more time runs, since the overlay has to be up from
    // the start of the change.
    EXPECT_EQ(game.OverlayUp(), c.overlay);
    EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == c.opens; }, 2.0)) << game.Scene();
    if (c.overlay) {
      EXPECT_TRUE(game.RunUntil([&] { return game.Play().IsRoomLoaded() && !game.OverlayUp(); }, 20.0));
    }
  }
}

TEST(TransitionGate, BackFromElsewhereLoadsTheNamedSceneDirectly) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "GameRoom1");
  // The stored name differs from the scene expected at the end, so a room's back button that
  // followed this key to Home would fail the test.
  game.Play().Plain().SetString("LastSceneBeforeCustomizeScene", "Home");
  ASSERT_TRUE(game.RunUntil([&] { return game.Play().IsRoomLoaded(); }, 20.0));
  ASSERT_TRUE(game.Tap("ButtonBack"));
  EXPECT_FALSE(game.OverlayUp());
  game.Run(0.1);
  EXPECT_EQ(game.Scene(), "SelectMap");
}

TEST(TransitionGate, APassRestoresTimeAndClearsTheVideoFlagWhateverItsType) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  TransitionGate* gate = TransitionGate::OpenIn(game.Eng());
  ASSERT_NE(gate, nullptr);
  game.Eng().GetTime().timeScale = 0.0f;
  gate->isInterRewardShowing = true;
  gate->ShowInterstitial(InterstitialType::ShopBack);
  EXPECT_EQ(gate->currentInterstitialType, InterstitialType::ShopBack);
  // No frame has run since ShowInterstitial, so time and flag must be restored within the call
  // itself.
  EXPECT_EQ(game.Eng().GetTime().timeScale, 1.0f);
  EXPECT_FALSE(gate->isInterRewardShowing);
  game.Run(0.1);
  EXPECT_EQ(game.Scene(), "Home") << "ShopBack changes nothing";
}

TEST(TransitionGate, TheFollowUpWaitsForTheInterstitialStep) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  TransitionGate* gate = TransitionGate::OpenIn(game.Eng());
  auto provider = std::make_unique<HeldProvider>();
  // The raw pointer is taken before the move, as the unique_ptr is empty afterwards. It stays
  // valid while the gate holds the provider.
  HeldProvider* held = provider.get();
  gate->SetProvider(std::move(provider));
  gate->SetNextScene("SelectMap");
  gate->ShowInterstitial(InterstitialType::CreateCharacter);
  game.Run(0.1);
  EXPECT_EQ(held->shown, 1);
  EXPECT_EQ(game.Scene(), "Home");
  // Calling an empty std::function throws, so the test stops here if the gate handed over no
  // callback.
  ASSERT_TRUE(held->pending);
  held->pending();
  game.Run(0.1);
  EXPECT_EQ(game.Scene(), "SelectMap");
}

TEST(TransitionGate, WithoutAConnectionTheMapShowsTheNoticeAndStays) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "SelectMap");
  TransitionGate* gate = TransitionGate::OpenIn(game.Eng());
  bool reachable = false;
  gate->SetConnectivity(std::make_unique<FakeConnectivity>(&reachable));
  engine::CanvasGroup* notice = gate->cgNoInternet.Get();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Alpha(), 0.0f);

  ASSERT_TRUE(game.Tap("BuildingHouse"));
  EXPECT_EQ(notice->Alpha(), 1.0f);
  EXPECT_TRUE(notice->BlocksRaycasts());
  EXPECT_FALSE(game.OverlayUp());
  // A full second passes to catch a scene change that starts late behind the notice.
  game.Run(1.0);
  EXPECT_EQ(game.Scene(), "SelectMap");

  // Coming back to the foreground with a connection takes it down.
  game.Eng().NotifyApplication(engine::ApplicationEvent::Resume);
  EXPECT_EQ(notice->Alpha(), 1.0f) << "still offline";
  reachable = true;
  game.Eng().NotifyApplication(engine::ApplicationEvent::Resume);
  EXPECT_EQ(notice->Alpha(), 0.0f);
  EXPECT_FALSE(notice->BlocksRaycasts());
}

TEST(TransitionGate, TheShippedGameNeedsNoConnection) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "SelectMap");
  TransitionGate* gate = TransitionGate::OpenIn(game.Eng());
  // No connectivity source is set here, so this is the gate's answer with its default one.
  EXPECT_TRUE(gate->HasInternet());
  ASSERT_TRUE(game.Tap("BuildingHouse"));
  EXPECT_EQ(gate->cgNoInternet.Get()->Alpha(), 0.0f);
  EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1"; }, 2.0));
}

TEST(TransitionGate, AMapTouchDuringAChangeIsIgnoredAndANewBadgeGoesAway) {
  testsupport::TempDir data;
  {
    FlowGame game(data.Path(), "SelectMap");
    engine::Node* badge = game.Eng().ActiveScene()->FindByName("BadgeNew");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->ActiveSelf());
    ASSERT_TRUE(game.Tap("BuildingSalon"));
    // The overlay covers the map now, so the second touch lands on it; called directly, the
    // building ignores it while the change runs.
    game.Eng().ActiveScene()->FindByName("BuildingHouse")->GetComponent<LoadSceneTrigger>()->OnTouch();
    // Had the second touch been taken, GameRoom1 would be opening instead. The extra second below
    // also catches a change that was queued behind the first.
    EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom3"; }, 2.0)) << game.Scene();
    game.Run(1.0);
    EXPECT_EQ(game.Scene(), "GameRoom3");
    EXPECT_EQ(game.Play().Plain().GetInt("NewFloorGameRoom3", 0), 1);
  }
  FlowGame again(data.Path(), "SelectMap");
  // More than one building has a node called BadgeNew, so each is looked up below its own
  // building. Only the visited salon has lost its badge; the school's is still active.
  EXPECT_FALSE(again.Eng().ActiveScene()->FindByName("BuildingSalon")->FindInDescendants("BadgeNew")->ActiveSelf());
  EXPECT_TRUE(again.Eng().ActiveScene()->FindByName("BuildingSchool")->FindInDescendants("BadgeNew")->ActiveSelf());
}

TEST(TransitionGate, ABuildingThatOpensNothingLeavesTheMapUsable) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "SelectMap");
  auto* salon = game.Eng().ActiveScene()->FindByName("BuildingSalon")->GetComponent<LoadSceneTrigger>();
  salon->sceneName = "GameRoom2";  // no building of the map opens the upper floor
  ASSERT_TRUE(game.Tap("BuildingSalon"));
  game.Run(1.0);
  EXPECT_EQ(game.Scene(), "SelectMap");
  // Were the change still marked as running, the map would ignore the next touch, so the flag has
  // to fall even when no scene opens.
  EXPECT_FALSE(scene_flow::IsLoadScene(game.Eng()));
  EXPECT_FALSE(game.OverlayUp());
  ASSERT_TRUE(game.Tap("BuildingHouse"));
  EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1"; }, 2.0));
}

}  // namespace
