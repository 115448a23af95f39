#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/InterfaceDump.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Json.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/LoadSceneButton.h"
#include "game/scenes/SceneKeys.h"
#include "game/services/AnalyticsChannel.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

// Counts the analytics events whose name ends with `suffix`.
int EventsEndingWith(engine::Engine& eng, const std::string& suffix) {
  int count = 0;
  for (const auto& event : AnalyticsChannel::Of(eng).Events()) {
    if (event.size() >= suffix.size() && event.compare(event.size() - suffix.size(), suffix.size(), suffix) == 0) {
      ++count;
    }
  }
  return count;
}

// Goes from the map into the house by its building and watches every frame on the way: while the
// house is open but not whole, the overlay must cover it.
void EnterHouseFromMap(FlowGame& game, const std::string& expectedRoom) {
  ASSERT_EQ(game.Scene(), "SelectMap");
  ASSERT_TRUE(game.Tap("BuildingHouse"));
  EXPECT_TRUE(game.OverlayUp()) << "the overlay goes up as the building is touched";
  int uncovered = 0;
  const bool whole = game.RunUntil(
      [&] { return game.Scene() == expectedRoom && game.Play().IsRoomLoaded() && !game.OverlayUp(); }, 20.0,
      [&] {
        if (game.Scene() == expectedRoom && !game.Play().IsRoomLoaded() && !game.OverlayUp()) ++uncovered;
      });
  EXPECT_TRUE(whole) << "the room opened and the overlay came down (scene " << game.Scene() << ")";
  EXPECT_EQ(uncovered, 0) << "frames where the room was building with no overlay over it";
}

TEST(SceneFlow, TitleToMapToHouseAndBackAgainUnderTheOverlay) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  EXPECT_EQ(game.Scene(), "Home");
  ASSERT_TRUE(game.Tap("ButtonPlay"));
  game.Run(0.2);
  EXPECT_EQ(game.Scene(), "SelectMap");
  EXPECT_FALSE(game.OverlayUp()) << "the title goes to the map without the overlay";

  EnterHouseFromMap(game, "GameRoom1");
  ASSERT_TRUE(game.Tap("ButtonBack"));
  game.Run(0.2);
  EXPECT_EQ(game.Scene(), "SelectMap");
  EnterHouseFromMap(game, "GameRoom1");

  // Each covered change sent one start and one end.
  EXPECT_EQ(EventsEndingWith(game.Eng(), "_loading_start"), 2);
  EXPECT_EQ(EventsEndingWith(game.Eng(), "_loading_end"), 2);
}

TEST(SceneFlow, TheMainBuildingOpensTheRoomRememberedAcrossARestart) {
  testsupport::TempDir data;
  {
    FlowGame game(data.Path());
    game.Play().Plain().SetString("SceneStay", "GameRoom2");
    ASSERT_TRUE(game.Play().Plain().Save());
  }
  FlowGame again(data.Path());
  ASSERT_TRUE(again.Tap("ButtonPlay"));
  again.Run(0.2);
  EnterHouseFromMap(again, "GameRoom2");
}

// A stored room that is not a room opens the first house; the key is outside input.
TEST(SceneFlow, AStoredSceneThatIsNoRoomOpensTheFirstHouse) {
  struct Case {
    const char* stored;
    const char* opens;
  };
  const Case cases[] = {
      {"../../etc", "GameRoom1"}, {"SelectMap", "GameRoom1"}, {"Home", "GameRoom1"},      {"", "GameRoom1"},
      {"gameroom2", "GameRoom1"}, {"GameRoom2", "GameRoom2"}, {"GameRoom4", "GameRoom4"},
  };
  testsupport::TempDir data;
  FlowGame game(data.Path(), "SelectMap");
  engine::Node* house = game.Eng().ActiveScene()->FindByName("BuildingHouse");
  ASSERT_NE(house, nullptr);
  auto* trigger = house->GetComponent<LoadSceneTrigger>();
  ASSERT_NE(trigger, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    game.Play().Plain().SetString("SceneStay", c.stored);
    EXPECT_EQ(trigger->Destination(), c.opens);
  }
  // And through the touch itself: the map never loads itself under a waiting overlay.
  game.Play().Plain().SetString("SceneStay", "SelectMap");
  EnterHouseFromMap(game, "GameRoom1");
}

TEST(SceneFlow, TheSceneBeforeTheCharacterSceneMustBeAKnownOne) {
  struct Case {
    const char* stored;
    const char* fallback;
    const char* result;
  };
  const Case cases[] = {
      {"GameRoom3", "SelectMap", "GameRoom3"}, {"Home", "SelectMap", "Home"},
      {"Customize", "SelectMap", "SelectMap"}, {"../x", "SelectMap", "SelectMap"},
      {"../x", "GameRoom1", "GameRoom1"},      {"nowhere", "nowhere", "SelectMap"},
  };
  testsupport::TempDir data;
  FlowGame game(data.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.fallback);
    game.Play().Plain().SetString("LastSceneBeforeCustomizeScene", c.stored);
    EXPECT_EQ(scene_keys::SceneBeforeCustomize(game.Play().Plain(), c.fallback), c.result);
  }
}

TEST(SceneFlow, UnknownSceneNamesLoadNothing) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  auto* loader = game.Eng().ActiveScene()->FindComponent<LoadSceneButton>();
  ASSERT_NE(loader, nullptr);
  for (const char* name : {"../../etc/passwd", "RenderDemo", "", "GameRoom5"}) {
    SCOPED_TRACE(name);
    loader->LoadScene(name);
    loader->LoadFromAds(name);
    game.Run(0.1);
    EXPECT_EQ(game.Scene(), "Home");
  }
}

// An empty room reports "loaded" when its store is made, before an overlay that starts late has
// begun waiting: the overlay still comes down.
TEST(SceneFlow, AnEmptyRoomLoadedBeforeTheOverlayStartsDoesNotLeaveItUp) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  InstanceLoading* loading = InstanceLoading::OpenIn(game.Eng());
  ASSERT_NE(loading, nullptr);
  loading->BeginSceneChange("GameRoom2");
  ASSERT_TRUE(game.Play().Load("GameRoom2"));
  game.Run(0.1);
  ASSERT_EQ(game.Scene(), "GameRoom2");
  EXPECT_TRUE(loading->IsLoadDoneLatched()) << "the empty room said it was loaded";
  loading->ShowOverlay();
  ASSERT_TRUE(game.OverlayUp());
  EXPECT_TRUE(game.RunUntil([&] { return !game.OverlayUp(); }, 10.0)) << "the overlay stayed up";
}

// Whatever goes wrong with a change, the screen does not stay covered.
TEST(SceneFlow, AnOverlayWaitingForASceneThatNeverComesGivesUpAfterAMinute) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  InstanceLoading* loading = InstanceLoading::OpenIn(game.Eng());
  loading->BeginSceneChange("GameRoom4");
  loading->ShowOverlay();
  game.Run(50.0);
  EXPECT_TRUE(game.OverlayUp()) << "a slow room is waited for";
  EXPECT_TRUE(game.RunUntil([&] { return !game.OverlayUp(); }, 15.0));
  EXPECT_EQ(game.Scene(), "Home");
}

TEST(SceneFlow, TheLoaderSceneOpensTheHouseAndUncoversIt) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "LoadingScene");
  EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1" && game.OverlayUp(); }, 2.0));
  EXPECT_TRUE(game.RunUntil([&] { return game.Play().IsRoomLoaded() && !game.OverlayUp(); }, 20.0));
}

TEST(SceneFlow, AnOverlayAskedToBeSkippedIsSkippedOnceAndTheKeyGoesBack) {
  testsupport::TempDir data;
  FlowGame game(data.Path());
  InstanceLoading* loading = InstanceLoading::OpenIn(game.Eng());
  Loading_Control* overlay = loading->loading.Get();
  ASSERT_NE(overlay, nullptr);
  game.Play().Plain().SetInt("NoLoading", 1);
  overlay->isManualEnd = false;
  overlay->node().SetActive(true);
  EXPECT_FALSE(game.OverlayUp());
  EXPECT_EQ(game.Play().Plain().GetInt("NoLoading", -1), 0);
  // The next one shows, and ends by itself half a second after its fill.
  overlay->node().SetActive(true);
  EXPECT_TRUE(game.OverlayUp());
  EXPECT_TRUE(game.RunUntil([&] { return !game.OverlayUp(); }, 4.0));
  EXPECT_EQ(EventsEndingWith(game.Eng(), "_loading_start"), 1);
  EXPECT_EQ(EventsEndingWith(game.Eng(), "_loading_end"), 1);
}

TEST(SceneFlow, EventNamesCarryTheVersionWithoutDots) {
  EXPECT_EQ(InstanceLoading::VersionWithoutDots("1.2.10"), "1210");
  testsupport::TempDir data;
  FlowGame game(data.Path());
  InstanceLoading* loading = InstanceLoading::OpenIn(game.Eng());
  loading->version = "123";
  loading->CallEventTracking("[ver]_a_[ver]");
  ASSERT_FALSE(AnalyticsChannel::Of(game.Eng()).Events().empty());
  EXPECT_EQ(AnalyticsChannel::Of(game.Eng()).Events().back(), "123_a_123");
}

// At 1280 x 720 on a six-inch phone a pixel is about 1/11 mm; a finger needs 48 dp, 7.6 mm, so
// every button must be at least 84 pixels each way.
TEST(SceneFlow, EveryButtonIsLargeEnoughForAFingerAtPhoneSize) {
  testsupport::TempDir data;
  for (const char* scene : {"Home", "SelectMap", "Customize", "GameRoom1"}) {
    SCOPED_TRACE(scene);
    FlowGame game(data.Path(), scene);
    game.Run(1.0);
    int buttons = 0;
    for (const InterfaceEntry& e : ListInterface(game.Eng())) {
      if (!e.visible || !e.interactable) continue;
      ++buttons;
      EXPECT_GE(e.size.x, 84.0f) << e.path;
      EXPECT_GE(e.size.y, 84.0f) << e.path;
    }
    EXPECT_GE(buttons, 1);
  }
}

}  // namespace

namespace {

// The same way through, as an outside tool drives it: by the scenario runner's interface steps.
TEST(SceneFlowScenario, ToolsWalkTheWayThroughByTheInterface) {
  ScenarioOptions options;
  options.assetDir = testsupport::SourceAssets();
  options.secureKeyHex = std::string(64, 'd');
  std::ostringstream out;
  const int status = RunScenarioText(R"({"steps": [
      {"do": "tap", "ui": "ButtonPlay"},
      {"do": "wait", "seconds": 0.2},
      {"do": "dump", "what": "scene"},
      {"do": "tap", "ui": "BuildingHouse"},
      {"do": "dump", "what": "ui"},
      {"do": "until", "log": "_loading_end", "seconds": 30},
      {"do": "dump", "what": "scene"},
      {"do": "dump", "what": "ui"},
      {"do": "tap", "ui": "Canvas/RoomUI/ButtonBack"},
      {"do": "wait", "seconds": 0.2},
      {"do": "dump", "what": "scene"},
      {"do": "setPlain", "key": "SceneStay", "string": "GameRoom2"},
      {"do": "restart"},
      {"do": "dump", "what": "scene"},
      {"do": "tap", "ui": "ButtonPlay"},
      {"do": "wait", "seconds": 0.2},
      {"do": "tap", "ui": "BuildingHouse"},
      {"do": "until", "log": "_loading_end", "seconds": 30},
      {"do": "dump", "what": "scene"}]})",
                                     options, out);
  ASSERT_EQ(status, 0) << out.str();
  const auto lines = testsupport::JsonLines(out.str());
  ASSERT_EQ(lines.size(), 19u);
  // Whether the loading screen's version text is on the screen.
  const auto covered = [](const engine::JsonValue& line) {
    for (const auto& e : line["ui"].GetArray()) {
      if (std::string(e["path"].GetString()) == "InstanceLoading/Loading/Version" && e["visible"].GetBool())
        return true;
    }
    return false;
  };
  EXPECT_EQ(engine::ToJsonString(*lines[2]), R"({"step":3,"do":"dump","scene":"SelectMap","loaded":false})");
  EXPECT_TRUE(covered(*lines[4])) << "the house opens under the loading screen";
  EXPECT_EQ(engine::ToJsonString(*lines[6]), R"({"step":7,"do":"dump","scene":"GameRoom1","loaded":true})");
  EXPECT_FALSE(covered(*lines[7])) << "and it is gone once the house is whole";
  EXPECT_EQ(engine::ToJsonString(*lines[10]), R"({"step":11,"do":"dump","scene":"SelectMap","loaded":false})");
  EXPECT_EQ(engine::ToJsonString(*lines[13]), R"({"step":14,"do":"dump","scene":"Home","loaded":false})");
  EXPECT_EQ(engine::ToJsonString(*lines[18]), R"({"step":19,"do":"dump","scene":"GameRoom2","loaded":true})");
}

}  // namespace

namespace {

// Whether the title shows the element of that name.
bool Shows(FlowGame& game, const std::string& name) {
  const engine::Node* node = game.Eng().ActiveScene()->Find("Canvas/" + name);
  return node != nullptr && node->ActiveInHierarchy();
}

TEST(SceneFlow, ADamagedSaveFileIsToldOnTheTitleOnceARun) {
  testsupport::TempDir data;
  { FlowGame first(data.Path()); }
  {
    SCOPED_TRACE("an undamaged store says nothing");
    FlowGame game(data.Path());
    EXPECT_FALSE(Shows(game, "SalvageNote"));
  }
  // The plain store's file, damaged beyond reading: the game moves it aside and starts a new one.
  std::filesystem::remove(data.Path() / "plain.db-wal");
  std::filesystem::remove(data.Path() / "plain.db-shm");
  {
    std::ofstream damaged(data.Path() / "plain.db", std::ios::binary | std::ios::trunc);
    damaged << std::string(8192, 'x');
  }
  FlowGame game(data.Path());
  EXPECT_TRUE(Shows(game, "SalvageNote"));
  // A touch puts it away; back at the title later in the same run, it is not told again.
  ASSERT_TRUE(game.Tap("SalvageNote"));
  game.Run(0.5);
  EXPECT_FALSE(Shows(game, "SalvageNote"));
  ASSERT_TRUE(game.Tap("ButtonPlay"));
  game.Run(0.3);
  ASSERT_EQ(game.Scene(), "SelectMap");
  ASSERT_TRUE(game.Play().Load("Home").ok());
  game.Run(0.3);
  ASSERT_EQ(game.Scene(), "Home");
  EXPECT_FALSE(Shows(game, "SalvageNote"));
}

}  // namespace
