// The services' screens in the running game: the gift that unlocks, the rating prompt and its
// links behind the grown-ups' check, the festival packs merged into the first house (twice, with
// the house open, after a kill, and offline), and the parents' corner.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "app/InterfaceDump.h"
#include "engine/core/Json.h"
#include "engine/input/ScriptedInput.h"
#include "engine/save/Preferences.h"
#include "engine/scene/UrlOpener.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/Emo.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/creator/CreatorRewards.h"
#include "game/scenes/GiftPanel.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/ParentalGatePanel.h"
#include "game/scenes/ParentsCorner.h"
#include "game/scenes/RateUs_Control.h"
#include "game/scenes/ShopUICallback.h"
#include "game/scenes/TransitionGate.h"
#include "game/services/AnalyticsChannel.h"
#include "game/services/EventLog.h"
#include "game/services/Rewards.h"
#include "game/world/GameManager.h"
#include "game/world/SDKManager.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

// Holds a finger on the named element for `seconds`, then lets go.
bool Hold(FlowGame& game, std::string_view name, double seconds) {
  const auto target = FindTapTarget(ListInterface(game.Eng()), name);
  if (!target) return false;
  engine::ScriptedInput* script = game.Play().Script();
  // The press lands on the middle of the element, its minimum corner plus half its size: one at
  // (100, 40) that is 200 by 80 is held at (200, 80).
  if (!script->Tap(target->min + target->size * 0.5f, seconds, engine::InputSpace::Screen)) return false;
  // The script advances only as frames are played, so they are pumped here until the finger is up.
  // The bound of 6000 frames turns a press that never ends into a false result and not a hung
  // test.
  for (int i = 0; i < 6000 && script->IsBusy(0); ++i) game.Play().Frame();
  return !script->IsBusy(0);
}

// What the game has asked to open outside itself in this run. The tests read an empty list as
// "nothing has left the game".
const std::vector<std::string>& Opened(FlowGame& game) { return engine::UrlOpener::Of(game.Eng()).Opened(); }

// Matches a whole entry, not a part of one, so an event name has to be given in full.
bool Has(const std::vector<std::string>& v, std::string_view what) {
  return std::find(v.begin(), v.end(), what) != v.end();
}

// The GUIDs of a shipped pack.
std::vector<std::string> PackGuids(const char* asset) {
  std::vector<std::string> out;
  auto text = testsupport::SourceAssets() / (std::string(asset) + ".json");
  std::ifstream in(text);
  // The extra parentheses around the first iterator matter: without them this line would declare a
  // function named `all` and read nothing.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto doc = engine::ParseJson(all, asset);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be used
  // in a function that returns one. A pack that does not parse fails the test here and yields an
  // empty list, over which the callers' loops would check nothing.
  EXPECT_TRUE(doc);
  if (doc) {
    // A pack is one JSON object whose top-level member names are the GUIDs; the values are not
    // looked at.
    for (const auto& m : (*doc)->GetObject()) out.emplace_back(m.name.GetString());
  }
  return out;
}

// How many records of the stored first house are keyed by this GUID (0 when it is missing).
int CountInStoredRoom(FlowGame& game, const std::string& guid) {
  const auto stored = game.Play().Secure().GetString("GameRoom1");
  if (!stored) return 0;
  // The quotes and the colon tie the match to a member name, so the same GUID appearing as a
  // value, as in "parent":"ab", is not counted. This relies on the stored text having no space
  // before the colon.
  const std::string key = "\"" + guid + "\":";
  int n = 0;
  // Counting is done on the raw text so that a record written twice shows up as 2. The search
  // resumes one character after the last hit, which keeps it from finding the same one again.
  for (std::size_t at = stored->find(key); at != std::string::npos; at = stored->find(key, at + 1)) ++n;
  return n;
}

TEST(ServiceScreensTest, AGiftMarkedItemUnlocksThroughTheGiftPanel) {
  // Both ways out of the panel must give the same reward: waiting until it ends, or touching the
  // dimmed background. Each has its own directory, so an unlock stored by the first cannot satisfy
  // the second.
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "watched");
    testsupport::TempDir dir;
    FlowGame game(dir.Path());
    bool refreshed = false;
    Rewards::Request(game.Eng(), RewardAdsType::UnlockAnimation, "EmoUnlock_adsWave", [&] { refreshed = true; });
    GiftPanel* gift = GiftPanel::OpenIn(game.Eng());
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->IsPlaying());
    // A short run while the panel is still playing: the callback must not come early.
    game.Run(0.3);
    EXPECT_FALSE(refreshed);
    if (skip) {
      ASSERT_TRUE(game.Tap("Dim"));
      game.Run(0.1);
    } else {
      // The panel has to end by itself within its own duration; the half second is slack.
      EXPECT_TRUE(game.RunUntil([&] { return refreshed; }, GiftPanel::kDuration + 0.5));
    }
    EXPECT_TRUE(refreshed);
    EXPECT_FALSE(gift->IsPlaying());
    EXPECT_TRUE(Rewards::IsUnlocked(game.Eng(), "EmoUnlock_adsWave"));
  }
}

TEST(ServiceScreensTest, TheGiftPanelEndsInRealTimeWhileTheGameIsPaused) {
  testsupport::TempDir dir;
  FlowGame game(dir.Path());
  bool refreshed = false;
  Rewards::Request(game.Eng(), RewardAdsType::UnlockSkin, "CustomUnlock_Ads_Hat/Hat2", [&] { refreshed = true; });
  // Stopped only after the request, with the panel already up. A panel counting scaled time would
  // never advance from here, and the wait below would run out.
  game.Eng().GetTime().timeScale = 0.0f;
  EXPECT_TRUE(game.RunUntil([&] { return refreshed; }, GiftPanel::kDuration + 0.5));
  EXPECT_EQ(game.Eng().GetTime().timeScale, 1.0f);  // the grant resumes the game
}

TEST(ServiceScreensTest, RatingPrompt) {
  struct Row {
    int stars;
    bool rated;         // "PopupRateIsRated" set, rate button gone
    const char* event;  // tracked on confirm
    const char* linkStart;
  };
  // The rows sit on both sides of the border between 3 and 4 stars: from 4 up the player is sent
  // to a web page and counts as rated, up to 3 the link is a mail and the rate button stays on the
  // title.
  const Row rows[] = {
      {5, true, "rate_010_show", "https://"},
      {4, true, "rate_010_show", "https://"},
      {3, false, "rate_010_rate", "mailto:"},
      {1, false, "rate_010_rate", "mailto:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stars);
    testsupport::TempDir dir;
    FlowGame game(dir.Path());
    ASSERT_TRUE(game.Tap("ButtonRate"));
    game.Run(0.6);
    RateUs_Control* prompt = game.Eng().ActiveScene()->Find("PopupRate")->GetComponent<RateUs_Control>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->btnRate.Get()->Interactable());  // no star yet: confirm sleeps
    // Called directly, past the sleeping button, to show that the method itself refuses to go on
    // while no star is chosen.
    prompt->Confirm();
    EXPECT_FALSE(prompt->isClosing);
    ASSERT_TRUE(game.Tap("Star" + std::to_string(row.stars)));
    EXPECT_EQ(prompt->starLevel, row.stars);
    // The title has a button of this name too. With the prompt open the tap must reach the
    // prompt's own, or the event and the closing checked below would not happen.
    ASSERT_TRUE(game.Tap("ButtonRate"));
    const auto& events = AnalyticsChannel::Of(game.Eng()).Events();
    EXPECT_TRUE(Has(events, row.event));
    game.Run(1.0);
    EXPECT_EQ(game.Eng().ActiveScene()->Find("PopupRate"), nullptr);  // closed
    EXPECT_EQ(game.Play().Plain().GetInt("PopupRateIsRated", 0), row.rated ? 1 : 0);
    EXPECT_EQ(game.Eng().ActiveScene()->Find("Canvas/ButtonRate") == nullptr, row.rated);
    // Nothing has left the game yet: the grown-ups' check is up. A tap does not pass it.
    ParentalGatePanel* gate = ParentalGatePanel::OpenIn(game.Eng());
    ASSERT_TRUE(gate->IsOpen());
    ASSERT_TRUE(game.Tap("Dots"));
    // Hold only reports that the finger was pressed and lifted, so it is true for a hold that is
    // too short as well. The gate's answer is read separately: 2.5 seconds leave it shut, 3.2 open
    // it.
    ASSERT_TRUE(Hold(game, "Dots", 2.5));
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_TRUE(Opened(game).empty());
    ASSERT_TRUE(Hold(game, "Dots", 3.2));
    EXPECT_FALSE(gate->IsOpen());
    ASSERT_EQ(Opened(game).size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(Opened(game)[0].rfind(row.linkStart, 0), 0u) << Opened(game)[0];
    if (!row.rated) {
      // The subject is percent-encoded: each %20 is a space in the mail.
      EXPECT_NE(Opened(game)[0].find("subject=Feedback%20Plumvale-Version%20"), std::string::npos);
    }
  }
}

TEST(ServiceScreensTest, ClosingTheCheckOpensNothingAndASecondCloseIsIgnored) {
  testsupport::TempDir dir;
  FlowGame game(dir.Path());
  RateUs_Control* prompt = RateUs_Control::Open(game.Eng());
  game.Run(0.6);
  // Two stars lead to the mail link, which then waits behind the check that is closed below.
  prompt->ChangeStar(2);
  prompt->Confirm();
  prompt->Close();  // already closing: nothing more
  game.Run(1.0);
  ASSERT_TRUE(ParentalGatePanel::OpenIn(game.Eng())->IsOpen());
  ASSERT_TRUE(game.Tap("ButtonClose"));
  EXPECT_FALSE(ParentalGatePanel::OpenIn(game.Eng())->IsOpen());
  // Longer than the hold that passes the check, so a link that was merely delayed would still show
  // up here.
  game.Run(4.0);
  EXPECT_TRUE(Opened(game).empty());
}

TEST(ServiceScreensTest, TakingThePacksFromTheTitleOpensTheHouseWithThem) {
  testsupport::TempDir dir;
  FlowGame game(dir.Path());
  ASSERT_TRUE(game.Tap("ButtonPacks"));
  game.Run(0.5);
  ASSERT_TRUE(game.Tap("ButtonTake"));
  EXPECT_TRUE(game.OverlayUp());
  ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1" && game.Play().IsRoomLoaded(); }, 10.0));
  EXPECT_EQ(game.Play().Plain().GetInt("PackFree", 0), 1);
  EXPECT_EQ(game.Play().Plain().GetInt("PackPremium", 0), 1);
  const GameManager* room = GameManager::OpenIn(game.Eng());
  // One tap on the take button brings both packs, so the records of both are looked for, in the
  // open room and in its stored text. A count of 0 would mean a lost record, 2 a pack merged
  // twice.
  for (const char* pack : {"Data/PackFree", "Data/PackPremium"}) {
    for (const std::string& guid : PackGuids(pack)) {
      SCOPED_TRACE(guid);
      EXPECT_TRUE(room->dictObjectData.Contains(guid));
      EXPECT_EQ(CountInStoredRoom(game, guid), 1);
    }
  }
  // Opened again, both panels are grey and inert: a tap takes nothing twice.
  ShopUICallback* shop = ShopUICallback::Open(game.Eng());
  game.Run(0.5);
  EXPECT_FALSE(shop->cgBuyFree.Get()->Interactable());
  EXPECT_FALSE(shop->cgBuyPremium.Get()->Interactable());
  // Tap is false when it finds nothing to press, which is what an inert button must give.
  EXPECT_FALSE(game.Tap("ButtonTake"));
  shop->BuyFree();  // and the merges are guarded by their flags anyway
  ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1" && game.Play().IsRoomLoaded(); }, 10.0));
  for (const std::string& guid : PackGuids("Data/PackFree")) EXPECT_EQ(CountInStoredRoom(game, guid), 1);
}

TEST(ServiceScreensTest, PacksTakenWhileTheHouseIsOpenSurviveItsAutosave) {
  testsupport::TempDir dir;
  {
    FlowGame game(dir.Path(), "GameRoom1");
    ASSERT_TRUE(game.RunUntil([&] { return game.Play().IsRoomLoaded(); }, 10.0));
    // The room is open and holds its own objects in memory. Were they written back over the merged
    // store, the new records would be lost.
    ShopUICallback::Open(game.Eng())->BuyFree();
    ASSERT_TRUE(game.RunUntil([&] { return game.Play().IsRoomLoaded() && !game.OverlayUp(); }, 10.0));
    // Time for the reopened room to store itself before the run ends; the second run then reads
    // what was left on disk.
    game.Run(1.0);
  }
  FlowGame again(dir.Path(), "GameRoom1");
  ASSERT_TRUE(again.RunUntil([&] { return again.Play().IsRoomLoaded(); }, 10.0));
  // BuyFree takes the premium pack along, so that pack's records are the ones followed here.
  for (const std::string& guid : PackGuids("Data/PackPremium")) {
    EXPECT_TRUE(GameManager::OpenIn(again.Eng())->dictObjectData.Contains(guid));
    EXPECT_EQ(CountInStoredRoom(again, guid), 1);
  }
}

TEST(ServiceScreensTest, AKillBetweenMergeAndFlagLosesAndDoublesNothing) {
  // The first run stored the house with the free pack in it and was killed before its flag.
  testsupport::TempDir dir;
  {
    FlowGame game(dir.Path());
    ShopUICallback::Open(game.Eng());
    game.Run(0.1);
    // The merge is called by itself, without the purchase flow around it, so the house is stored
    // with the pack in it while the title stays open.
    SDKManager* sdk = SDKManager::OpenIn(game.Eng());
    ASSERT_TRUE(sdk->GetLunarPackFree());
    game.Play().Plain().DeleteKey("PackFree");  // as if the kill came before the flag
    // The missing flag has to reach the disk before the store is abandoned, or the next run could
    // still find it set.
    ASSERT_TRUE(game.Play().Plain().Save());
    game.Eng().Module<engine::Preferences>().Abandon();
  }
  FlowGame game(dir.Path());
  // With the flag gone the free pack is merged a second time into a house that already has it.
  // Each GUID must still be stored once, so the merge may not add a record that is there.
  ShopUICallback::Open(game.Eng())->BuyFree();
  ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1" && game.Play().IsRoomLoaded(); }, 10.0));
  for (const char* pack : {"Data/PackFree", "Data/PackPremium"}) {
    for (const std::string& guid : PackGuids(pack)) {
      SCOPED_TRACE(guid);
      EXPECT_EQ(CountInStoredRoom(game, guid), 1);
    }
  }
  EXPECT_EQ(game.Play().Plain().GetInt("PackFree", 0), 1);
}

// Stands in for a device without a network; the gate takes ownership of it.
struct Unreachable final : ConnectivitySource {
  bool IsNetworkReachable() const override { return false; }
};

TEST(ServiceScreensTest, OfflineThePacksAreMergedAndBackStaysReachable) {
  testsupport::TempDir dir;
  FlowGame game(dir.Path());
  TransitionGate::OpenIn(game.Eng())->SetConnectivity(std::make_unique<Unreachable>());
  ShopUICallback* shop = ShopUICallback::Open(game.Eng());
  game.Run(0.3);
  shop->BuyFree();
  game.Run(0.5);
  // Only the change of scene needs the network. The packs are merged and flagged all the same, and
  // the shop's processing cover is down again, so the player is not stuck behind it.
  EXPECT_EQ(game.Scene(), "Home");
  EXPECT_EQ(game.Play().Plain().GetInt("PackFree", 0), 1);
  EXPECT_EQ(shop->cgProcessing.Get()->Alpha(), 0.0f);
  EXPECT_EQ(TransitionGate::OpenIn(game.Eng())->cgNoInternet.Get()->Alpha(), 1.0f);
  // The notice is put away first, then the shop's own back button has to work.
  TransitionGate::OpenIn(game.Eng())->ShowNoInternet(false);
  ASSERT_TRUE(game.Tap("ButtonBack"));
  game.Run(1.0);
  EXPECT_EQ(game.Eng().ActiveScene()->Find("ShopUI"), nullptr);
}

TEST(ServiceScreensTest, TheParentsCornerIsBehindTheCheck) {
  testsupport::TempDir dir;
  FlowGame game(dir.Path());
  ASSERT_TRUE(game.Tap("ButtonParents"));
  ASSERT_TRUE(game.Tap("Dots"));
  game.Run(0.5);
  EXPECT_EQ(game.Eng().ActiveScene()->Find("ParentsCorner"), nullptr);
  ASSERT_TRUE(Hold(game, "Dots", 3.1));
  game.Run(0.1);
  ASSERT_NE(game.Eng().ActiveScene()->Find("ParentsCorner"), nullptr);
  // Sound off is stored; the event log goes with its file.
  ASSERT_TRUE(game.Tap("ButtonSound"));
  // The default of 1 makes a missing key fail too: the 0 must really have been stored.
  EXPECT_EQ(game.Play().Plain().GetInt("Sound", 1), 0);
  // Without lines and a file to begin with, the checks after the clearing would prove nothing.
  ASSERT_FALSE(EventLog::Of(game.Eng()).Lines().empty());
  // Kept as a copy, since the path is needed again after the log has been cleared.
  const auto file = EventLog::Of(game.Eng()).File();
  ASSERT_TRUE(std::filesystem::exists(file));
  ASSERT_TRUE(game.Tap("ButtonClearLog"));
  EXPECT_TRUE(EventLog::Of(game.Eng()).Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(game.Tap("ButtonClose"));
  game.Run(0.1);
  EXPECT_EQ(game.Eng().ActiveScene()->Find("ParentsCorner"), nullptr);
}

// The corner offers the map's reset with the same confirmation: a grown-up tapping it by mistake
// can still cancel, and a confirm resets from the title.
TEST(ServiceScreensTest, TheCornersWorldResetAsksFirstAndThenResets) {
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirm" : "cancel");
    testsupport::TempDir dir;
    FlowGame game(dir.Path());
    // Something for the reset to delete: the key must be gone after a confirm and still there
    // after a cancel.
    game.Play().Plain().SetString("SceneStay", "GameRoom1");
    ParentsCorner::Open(game.Eng());
    game.Run(0.1);
    ASSERT_TRUE(game.Tap("ButtonResetWorld"));
    game.Run(0.5);
    EXPECT_EQ(game.Eng().ActiveScene()->FindByName("ParentsCorner"), nullptr);
    ASSERT_TRUE(game.Tap(confirm ? "ButtonResetConfirm" : "ButtonResetCancel"));
    game.Run(1.0);
    EXPECT_EQ(game.Play().Plain().HasKey("SceneStay"), !confirm);
    EXPECT_EQ(game.Eng().ActiveScene()->FindByName("ResetWorldCanvas"), nullptr);
    EXPECT_EQ(game.Scene(), "Home");
  }
}

TEST(ServiceScreensTest, AWorldResetPluggedInIsOffered) {
  testsupport::TempDir dir;
  FlowGame game(dir.Path());
  int resets = 0;
  // A plugged-in action replaces the built-in reset: the tap calls it at once, with no
  // confirmation in between.
  ParentsCornerActions::Of(game.Eng()).SetWorldReset([&] { ++resets; });
  ParentsCorner::Open(game.Eng());
  game.Run(0.1);
  ASSERT_TRUE(game.Tap("ButtonResetWorld"));
  EXPECT_EQ(resets, 1);
}

}  // namespace

namespace {

TEST(ServiceScreensTest, TheOverlayOffersTheSamePromptOnce) {
  testsupport::TempDir dir;
  FlowGame game(dir.Path());
  game.Run(10.5);  // the prompt is not offered in the first seconds of a run
  InstanceLoading::OpenIn(game.Eng())->CallCheckPopupRate();
  game.Run(0.6);
  engine::Node* prompt = game.Eng().ActiveScene()->Find("PopupRate");
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(prompt->GetComponent<RateUs_Control>(), nullptr);
  EXPECT_EQ(prompt->GetComponent<RateUs_Control>()->stars.size(), 5u);
  // The offer is remembered in the plain store as soon as the prompt is up, before any star is
  // touched.
  EXPECT_EQ(game.Play().Plain().GetInt("PopupRateIsShowed", 0), 1);
  EXPECT_TRUE(game.Tap("Star5"));
}

TEST(ServiceScreensTest, TheSettingsFileSwitchesTheFestiveTitle) {
  for (const bool festive : {true, false}) {
    SCOPED_TRACE(festive);
    testsupport::TempDir dir;
    // Written before the game is made, so that it is there at start-up. Without the file the
    // festive title is the default.
    if (!festive) dir.Write("settings.json", R"({"tetHoliday": false})");
    FlowGame game(dir.Path());
    game.Run(0.2);
    engine::Scene* home = game.Eng().ActiveScene();
    EXPECT_EQ(home->Find("Canvas/TetBG")->ActiveSelf(), festive);
    EXPECT_EQ(home->Find("Canvas/DefaultBG")->ActiveSelf(), !festive);
  }
}

}  // namespace

// The room's emote ring unlocks an emote marked "ads" through the gift panel, not a video.
TEST(ServiceScreensTest, ALockedEmoteInTheHouseOpensThroughTheGiftPanel) {
  testsupport::TempDir dir;
  FlowGame game(dir.Path());
  ASSERT_TRUE(game.Tap("ButtonPlay"));
  game.Run(0.2);
  ASSERT_TRUE(game.Tap("BuildingHouse"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Play().IsRoomLoaded() && !game.OverlayUp(); }, 20.0));
  auto* view = game.Eng().ActiveScene()->FindComponent<EmoGroupControl_View>(true);
  ASSERT_NE(view, nullptr);
  auto* someone = game.Eng().ActiveScene()->FindComponent<CharacterObject>();
  ASSERT_NE(someone, nullptr);
  ASSERT_NE(someone->AnimationControl(), nullptr);
  // An emote is played by the selected character, so one has to be chosen before PlayEmo is
  // called.
  view->SetSelected(someone->AnimationControl());
  const EmoRef locked = view->GetEmo(ObjectID::ID::None, "dance2");
  ASSERT_NE(locked, nullptr);
  ASSERT_FALSE(Rewards::IsUnlocked(game.Eng(), emo::UnlockKey(*locked)));

  // For a locked emote the call does two things: it returns false and it opens the gift panel.
  EXPECT_FALSE(view->PlayEmo(locked, nullptr)) << "locked: it asks for the gift first";
  GiftPanel* gift = GiftPanel::OpenIn(game.Eng());
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(gift->IsPlaying());
  ASSERT_TRUE(game.Tap("Dim"));
  game.Run(0.2);
  // The key is spelled out here, unlike above, to pin its stored form: the prefix "EmoUnlock_ads"
  // followed by the emote's name, "dance2".
  EXPECT_TRUE(Rewards::IsUnlocked(game.Eng(), "EmoUnlock_adsdance2"));
  EXPECT_TRUE(view->PlayEmo(view->GetEmo(ObjectID::ID::None, "dance2"), nullptr));
}

// The creator's gifts and roster slots are asked through the same gift panel.
TEST(ServiceScreensTest, TheCreatorsGiftsOpenThroughTheGiftPanel) {
  const std::pair<CreatorRewards::Kind, const char*> gifts[] = {
      {CreatorRewards::Kind::UnlockSkin, "CustomUnlock_Ads_Hat/Hat5"},
      {CreatorRewards::Kind::UnlockSlot, "UnlockCharacterSlot_7"},
  };
  // One gift of each kind. The key given to Ask must be the very one that Rewards reports as
  // unlocked afterwards, whatever the kind.
  for (const auto& [kind, key] : gifts) {
    SCOPED_TRACE(key);
    testsupport::TempDir dir;
    FlowGame game(dir.Path());
    bool earned = false;
    CreatorRewards::Of(game.Eng()).Ask(kind, key, [&] { earned = true; });
    GiftPanel* gift = GiftPanel::OpenIn(game.Eng());
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->IsPlaying());
    EXPECT_FALSE(earned) << "nothing is given before the gift has been opened";
    ASSERT_TRUE(game.Tap("Dim"));
    game.Run(0.2);
    EXPECT_TRUE(earned);
    EXPECT_TRUE(Rewards::IsUnlocked(game.Eng(), key));
  }
}
