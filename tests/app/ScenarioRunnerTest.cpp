/*
 * Runs scenarios, given as JSON text, through RunScenarioText and compares the printed lines, exit
 * status and files with what is expected. The scenes come from a temporary asset folder written
 * before each test. Small probe components turn updates, clicks and touches into log lines, which
 * the scenarios read back with "until" and "dump" steps. The onGameCreated hook registers those
 * probes for each new game, so a test that replaces the hook must register again whatever its own
 * scenes name.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "tests/support/TestSupport.h"

namespace {

// Logs "Ready" on its 50th update.
struct Announcer : engine::Component {
  // The count goes on past 50, and the test for equality keeps the message to a single line per
  // component.
  int updates = 0;
  void Update() override {
    if (++updates == 50) engine::LogLine() << "Ready after " << engine::CurrentTime().frameCount << " frames";
  }
};

// Logs "clicked <node>" when the button on its node is clicked.
struct ClickLogger : engine::Component {
  // The listener captures this component, so it must not outlive it; the connection is therefore
  // held as a member.
  engine::ScopedConnection click;
  void Start() override {
    if (auto* button = node().GetComponent<engine::Button>()) {
      click = button->AddClickListener([this] { engine::LogLine() << "clicked " << node().Name(); });
    }
  }
};

// Logs where fingers go down and come up, in world units rounded to tenths.
struct TouchLogger : engine::Component {
  void Update() override {
    auto& input = node().GetScene()->GetEngine().Module<engine::Input>();
    for (int i = 0; i < input.TouchCount(); ++i) {
      const engine::Touch& t = input.GetTouch(i);
      const glm::vec2 w = input.TouchWorldPosition(i);
      // A touch that neither begins nor ends gives a null label and is skipped, so a drag logs two
      // lines however many frames it lasts.
      const char* what = t.phase == engine::TouchPhase::Began ? "down" : t.IsEnding() ? "up" : nullptr;
      if (what == nullptr) continue;
      // Tenths are logged as integers to keep float noise out of the expected text: world (12, -2)
      // becomes "120,-20".
      engine::LogLine() << what << " " << t.fingerId << " " << std::lround(w.x * 10) << "," << std::lround(w.y * 10);
    }
  }
};

class ScenarioRunnerTest : public ::testing::Test {
 protected:
  // The data folder is left unset here; tests that name one set it themselves. The scenes are
  // plain files, so a type they name must be registered before they are loaded.
  void SetUp() override {
    assets.Write("scenes/GameRoom1.json", R"({"nodes": [{"name": "Room"}]})");
    assets.Write("scenes/Small.json",
                 R"({"nodes": [{"name": "Announcer", "components": [{"type": "Announcer"}]}]})");
    options.assetDir = assets.Path();
    // The camera stands at x = 10 and not at the origin, so a conversion that forgot the camera
    // position would give wrong touch coordinates.
    assets.Write("scenes/Touchy.json", R"({"nodes": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [10, 0, -20], "components": [{"type": "Camera"}]},
        {"name": "Logger", "components": [{"type": "TouchLogger"}]}]})");
    options.assetDir = assets.Path();
    // Two buttons side by side, the right one switched off, and a text above them; a third
    // button, faded out, lies over the left one.
    assets.Write("scenes/Buttons.json", R"({"nodes": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Title", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 60], "anchoredPosition": [100, 600]}},
            {"type": "Text", "fields": {"text": "Pick one"}}]},
          {"name": "ButtonGo", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100], "anchoredPosition": [100, 50]}},
            {"type": "UiImage"}, {"type": "Button"}, {"type": "ClickLogger"}],
           "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
             {"type": "Text", "fields": {"text": "Go"}}]}]},
          {"name": "ButtonStop", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100], "anchoredPosition": [400, 50]}},
            {"type": "UiImage"}, {"type": "Button", "fields": {"interactable": false}}, {"type": "ClickLogger"}]},
          {"name": "Veil", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100], "anchoredPosition": [100, 50]}},
            {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": false}},
            {"type": "UiImage"}, {"type": "Button"}]}]}]})");
    // Registration belongs to one engine's registry. A restart or kill brings a new engine, so
    // this has to run for each game and not once per test.
    options.onGameCreated = [](Game& game) {
      game.GetEngine().Scenes().Registry().Register<Announcer>("Announcer");
      game.GetEngine().Scenes().Registry().Register<TouchLogger>("TouchLogger");
      game.GetEngine().Scenes().Registry().Register<ClickLogger>("ClickLogger");
    };
  }

  // Runs the scenario and returns its output lines parsed as JSON.
  std::vector<std::shared_ptr<engine::JsonDocument>> Run(const std::string& scenario, int expectedStatus = 0) {
    // A wrong status is recorded without ending the test, with the whole output as the message,
    // and the lines are still returned for the caller's own checks.
    std::ostringstream out;
    const int status = RunScenarioText(scenario, options, out);
    EXPECT_EQ(status, expectedStatus) << out.str();
    return testsupport::JsonLines(out.str());
  }

  // GoogleTest builds a new fixture for each test, so options changed by one test do not reach the
  // next.
  testsupport::TempDir assets;
  testsupport::TempDir data;
  ScenarioOptions options;
};

TEST_F(ScenarioRunnerTest, StoresSurviveARestartAndPrintTheirValues) {
  options.dataDir = data.Path();
  auto lines = Run(R"({"steps": [
      {"do": "load", "scene": "Small"},
      {"do": "setPlain", "key": "Sound", "int": 1},
      {"do": "setPlain", "key": "Volume", "float": 0.25},
      {"do": "setPlain", "key": "SceneStay", "string": "GameRoom2"},
      {"do": "setSecure", "key": "GameRoom1", "string": "{}"},
      {"do": "deleteKey", "key": "Volume", "store": "plain"},
      {"do": "restart"},
      {"do": "dump", "what": "plain"},
      {"do": "dump", "what": "secure"},
      {"do": "dump", "what": "scene"}]})");
  // Each step prints one line, so lines[i] belongs to step i + 1. The count is asserted first
  // because the indexes below rely on it.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(engine::ToJsonString(*lines[0]), R"({"step":1,"do":"load"})");
  // Volume was deleted before the restart and must stay gone after it. The keys are printed in
  // name order and not in the order they were set: SceneStay was set last and comes first.
  EXPECT_EQ(engine::ToJsonString(*lines[7]), R"({"step":8,"do":"dump","plain":{"SceneStay":"GameRoom2","Sound":1}})");
  EXPECT_EQ(engine::ToJsonString(*lines[8]), R"({"step":9,"do":"dump","secure":{"GameRoom1":"{}"}})");
  // A restart starts the game at its first scene: the title.
  EXPECT_EQ(engine::ToJsonString(*lines[9]), R"({"step":10,"do":"dump","scene":"Home","loaded":false})");
}

TEST_F(ScenarioRunnerTest, KillLosesWhatWasNotSavedAndKeepsWhatWas) {
  options.dataDir = data.Path();
  // This replaces the hook from SetUp and runs for the game after the kill as well. Unsaved is
  // therefore set a second time, and the deleteKey step clears that new value before the dump.
  options.onGameCreated = [](Game& game) {
    game.GetEngine().Scenes().Registry().Register<Announcer>("Announcer");
    // Written by the game but never saved: gone after a crash.
    game.Plain().SetInt("Unsaved", 7);
  };
  auto lines = Run(R"({"steps": [
      {"do": "setPlain", "key": "Saved", "int": 3},
      {"do": "kill"},
      {"do": "deleteKey", "key": "Unsaved", "store": "plain"},
      {"do": "dump", "what": "plain"}]})");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(engine::ToJsonString(*lines[3]), R"({"step":4,"do":"dump","plain":{"Saved":3}})");
}

// Counts the engines torn down: one per game.
struct TornDown : engine::EngineModule {
  explicit TornDown(engine::Engine& /*engine*/) {}
  ~TornDown() override { ++count; }
  // The count is static because it is read after the engines it counts are gone. It is shared by
  // the whole process, so the test sets it to zero before it starts.
  static inline int count = 0;
};

// Killed games were kept whole until the process ended (4.5 GB over 200 kills); now each is torn
// down at once, and what it saves while going still never reaches the files.
TEST_F(ScenarioRunnerTest, KilledGamesAreFreedWithoutWritingAnything) {
  options.dataDir = data.Path();
  TornDown::count = 0;
  std::vector<int> tornDownBefore;  // at each game's start
  options.onGameCreated = [&tornDownBefore](Game& game) {
    // Read before this game's own module is made, the count is the number of earlier games already
    // torn down.
    tornDownBefore.push_back(TornDown::count);
    // A module is made on first use; without this call the engine would have no TornDown and its
    // end would not be counted.
    game.GetEngine().Module<TornDown>();
    game.GetEngine().Scenes().Registry().Register<Announcer>("Announcer");
    // Saved only when the game is closed in order: a crash loses it.
    game.GetEngine().AddApplicationListener([&game](engine::ApplicationEvent event) {
      // This write tells the two endings apart: if a kill raised Quit and let the save through,
      // SavedOnClose would show up in the last dump.
      if (event != engine::ApplicationEvent::Quit) return;
      game.Plain().SetInt("SavedOnClose", 1);
      (void)game.Plain().Save();
    });
  };
  std::string steps;
  for (int i = 0; i < 20; ++i) steps += R"({"do": "kill"}, )";
  // One start, 20 kills and one dump make 22 steps. The started game and one successor for each
  // kill make 21 games.
  auto lines = Run(R"({"steps": [{"do": "start"}, )" + steps + R"({"do": "dump", "what": "plain"}]})");
  ASSERT_EQ(lines.size(), 22u);
  ASSERT_EQ(tornDownBefore.size(), 21u);
  // The 21st game is the one still running, so its hook must have seen the 20 before it gone. A
  // smaller number means a killed game was still held when the next began.
  EXPECT_EQ(tornDownBefore.back(), 20) << "every killed game is gone when the next one starts";
  EXPECT_EQ(engine::ToJsonString(*lines.back()), R"({"step":22,"do":"dump","plain":{}})");
}

TEST_F(ScenarioRunnerTest, UntilAdvancesToTheLogLineAndTimesOut) {
  // Fifty updates at 0.02 s take 1 s, well within the 3 s limit.
  auto lines = Run(R"({"fixedDt": 0.02, "steps": [
      {"do": "load", "scene": "Small"},
      {"do": "until", "log": "Ready", "seconds": 3},
      {"do": "dump", "what": "log"}]})");
  ASSERT_EQ(lines.size(), 3u);
  const auto& until = *lines[1];
  // The step asks for "Ready" and gets the full line back, so the match is on part of a line.
  EXPECT_STREQ(until["line"].GetString(), "Ready after 50 frames");
  EXPECT_EQ(until["frames"].GetInt(), 50);
  EXPECT_NE(engine::ToJsonString(*lines[2]).find("Ready after 50 frames"), std::string::npos);

  // The awaited text is never logged, so the step runs to its limit of 0.5 s and the scenario must
  // end with status 1.
  auto timedOut = Run(R"({"steps": [
      {"do": "load", "scene": "Small"},
      {"do": "until", "log": "Never said", "seconds": 0.5},
      {"do": "dump", "what": "plain"}]})",
                      1);
  ASSERT_EQ(timedOut.size(), 2u) << "nothing runs after a failed step";
  EXPECT_EQ(engine::ToJsonString(*timedOut[1]), R"({"step":2,"error":"no log line containing \"Never said\" within 0.5 s"})");
}

TEST_F(ScenarioRunnerTest, TouchStepsReachTheGameInWorldAndScreenSpace) {
  // Press, move and release are one touch split over three steps: finger 1 stays down in between,
  // so it logs one "down" at (8, 0) and one "up" at (8, 3). The two frames before the dump give
  // the logger updates in which to see the last release.
  auto lines = Run(R"({"screen": [1280, 720], "steps": [
      {"do": "load", "scene": "Touchy"},
      {"do": "drag", "from": [9, 1], "to": [12, -2], "seconds": 0.3},
      {"do": "tap", "at": [640, 360], "space": "screen"},
      {"do": "press", "at": [8, 0], "finger": 1},
      {"do": "move", "to": [8, 3], "seconds": 0.2, "finger": 1},
      {"do": "release", "finger": 1},
      {"do": "frames", "count": 2},
      {"do": "dump", "what": "log"}]})");
  ASSERT_EQ(lines.size(), 8u);
  const std::string log = engine::ToJsonString((*lines[7])["log"]);
  // The camera looks at x = 10: the screen centre is world (10, 0).
  EXPECT_EQ(log, R"(["down 0 90,10","up 0 120,-20","down 0 100,0","up 0 100,0","down 1 80,0","up 1 80,30"])");
}

TEST_F(ScenarioRunnerTest, BadStepsAndFilesFailWithAnErrorLine) {
  // Step 0 stands for an error in the scenario itself, such as broken JSON or a bad header value;
  // step 1 is the first entry of "steps". Some values pass one limit and fail another: 86400 s is
  // the longest wait allowed, but at a fixedDt of 0.001 it needs 86400000 frames, above the
  // 6000000 for one step. The float 1e300 fits a double, yet is far beyond the largest 32-bit
  // float, about 3.4e38.
  const struct {
    const char* name;
    const char* scenario;
    const char* error;
  } cases[] = {
      {"unknown step", R"({"steps": [{"do": "fly"}]})", R"({"step":1,"error":"unknown step 'fly'"})"},
      {"no do", R"({"steps": [{"scene": "Small"}]})", R"({"step":1,"error":"step has no \"do\""})"},
      {"missing field", R"({"steps": [{"do": "wait"}]})", R"({"step":1,"error":"\"seconds\" must be a non-negative number"})"},
      {"bad store", R"({"steps": [{"do": "deleteKey", "key": "A", "store": "cloud"}]})",
       R"({"step":1,"error":"\"store\" must be \"plain\" or \"secure\""})"},
      {"missing scene", R"({"steps": [{"do": "load", "scene": "Attic"}]})",
       R"({"step":1,"error":"TEMPLATE: no file 'scenes/Attic.json' for scene 'Attic'"})"},
      {"touch without a point", R"({"steps": [{"do": "tap"}]})",
       R"({"step":1,"error":"\"at\" must be [x, y], each from -1000000 to 1000000"})"},
      {"bad space", R"({"steps": [{"do": "tap", "at": [0, 0], "space": "moon"}]})",
       R"({"step":1,"error":"\"space\" must be \"world\" or \"screen\""})"},
      {"not json", "{", R"({"step":0,"error":"scenario: invalid JSON at line 1, column 2: Missing a name for object member."})"},
      {"bad header", R"({"fixedDt": 0, "steps": []})",
       R"({"step":0,"error":"scenario: \"fixedDt\" must be a number of seconds from 0.001 to 1"})"},
      // Out-of-range numbers hung the runner, ran nothing without a word, or aborted it.
      {"tiny fixed step", R"({"fixedDt": 1e-300, "steps": []})",
       R"({"step":0,"error":"scenario: \"fixedDt\" must be a number of seconds from 0.001 to 1"})"},
      {"huge fixed step", R"({"fixedDt": 2, "steps": []})",
       R"({"step":0,"error":"scenario: \"fixedDt\" must be a number of seconds from 0.001 to 1"})"},
      {"huge screen", R"({"screen": [100000, 720], "steps": []})",
       R"({"step":0,"error":"scenario: \"screen\" must be [width, height] in pixels, each from 1 to 4096"})"},
      {"huge wait", R"({"steps": [{"do": "wait", "seconds": 1e300}]})",
       R"({"step":1,"error":"\"seconds\" must be at most 86400"})"},
      {"wait of too many frames", R"({"fixedDt": 0.001, "steps": [{"do": "wait", "seconds": 86400}]})",
       R"({"step":1,"error":"\"seconds\" of 86400 s at this fixedDt is more than the 6000000 frames one step may run"})"},
      {"huge frame count", R"({"steps": [{"do": "frames", "count": 1000000000000}]})",
       R"({"step":1,"error":"\"count\" must be an integer from 0 to 6000000"})"},
      {"huge until", R"({"steps": [{"do": "until", "log": "x", "seconds": 1e300}]})",
       R"({"step":1,"error":"\"seconds\" must be at most 86400"})"},
      {"huge touch time", R"({"steps": [{"do": "tap", "at": [0, 0], "seconds": 1e300}]})",
       R"({"step":1,"error":"\"seconds\" must be at most 60"})"},
      {"huge hold", R"({"steps": [{"do": "drag", "from": [0, 0], "to": [1, 1], "hold": 61}]})",
       R"({"step":1,"error":"\"hold\" must be at most 60"})"},
      {"far point", R"({"steps": [{"do": "tap", "at": [1e300, 0]}]})",
       R"({"step":1,"error":"\"at\" must be [x, y], each from -1000000 to 1000000"})"},
      {"float out of range", R"({"steps": [{"do": "setPlain", "key": "A", "float": 1e300}]})",
       R"({"step":1,"error":"\"float\" must be a number within the range of a 32-bit float"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = Run(c.scenario, 1);
    // Calling back() on an empty vector is undefined, so a run that printed nothing has to stop
    // here.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(engine::ToJsonString(*lines.back()), c.error);
  }
}

TEST_F(ScenarioRunnerTest, ListsTheInterfaceTopmostFirstAndTapsItByName) {
  // The first tap gives a bare name and the second a path; both must find the same button. Veil
  // lies over ButtonGo, but its group does not block raycasts, so the taps reach the button
  // beneath.
  auto lines = Run(R"({"screen": [1280, 720], "steps": [
      {"do": "load", "scene": "Buttons"},
      {"do": "dump", "what": "ui"},
      {"do": "tap", "ui": "ButtonGo"},
      {"do": "tap", "ui": "Canvas/ButtonGo"},
      {"do": "dump", "what": "log"}]})");
  ASSERT_EQ(lines.size(), 5u);
  // The scene's own canvas (the game's run-long notice, hidden, is listed too, further up).
  std::string scene;
  // The notice is looked for separately because its path lies outside the scene's canvas and would
  // disturb the exact text compared below.
  bool hiddenNoticeListed = false;
  for (const auto& entry : (*lines[1])["ui"].GetArray()) {
    const std::string path = entry["path"].GetString();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (path.rfind("Canvas/", 0) == 0) {
      // Entries are joined in the order they are listed, so the comparison checks the stacking
      // order too: later siblings first, and a child before its parent.
      scene += (scene.empty() ? "" : ",") + engine::ToJsonString(entry);
    } else if (path.rfind("MobileAdsController/", 0) == 0 && !entry["visible"].GetBool()) {
      hiddenNoticeListed = true;
    }
  }
  EXPECT_TRUE(hiddenNoticeListed);
  // Label is anchored to all of its parent with no extra size, so it reports ButtonGo's own
  // rectangle, 200 by 100 at (100, 50). ButtonGo has no Text itself and shows "Go" from that
  // label. Veil counts as not visible because its alpha is 0.
  EXPECT_EQ(
      scene,
      R"({"path":"Canvas/Veil","name":"Veil","text":"","x":100,"y":50,"w":200,"h":100,"visible":false,"interactable":false},)"
      R"({"path":"Canvas/ButtonStop","name":"ButtonStop","text":"","x":400,"y":50,"w":200,"h":100,"visible":true,"interactable":false},)"
      R"({"path":"Canvas/ButtonGo/Label","name":"Label","text":"Go","x":100,"y":50,"w":200,"h":100,"visible":true,"interactable":false},)"
      R"({"path":"Canvas/ButtonGo","name":"ButtonGo","text":"Go","x":100,"y":50,"w":200,"h":100,"visible":true,"interactable":true},)"
      R"({"path":"Canvas/Title","name":"Title","text":"Pick one","x":100,"y":600,"w":400,"h":60,"visible":true,"interactable":false})");
  // The answer gives the full path although the step named only the button, so the output shows
  // which element was hit.
  EXPECT_EQ(engine::ToJsonString(*lines[2]), R"({"step":3,"do":"tap","path":"Canvas/ButtonGo"})");
  EXPECT_EQ(engine::ToJsonString(*lines[4]), R"({"step":5,"do":"dump","log":["clicked ButtonGo","clicked ButtonGo"]})");

  // Nothing visible and interactable of that name: a clear failure, and nothing is tapped.
  for (const char* name : {"ButtonStop", "Veil", "Title", "Go", "uttonGo"}) {
    // ButtonStop is switched off, Veil is faded out and Title has no button. "Go" is a label's
    // text and not a node name, and "uttonGo" is only the end of one, so a name must match as a
    // whole.
    SCOPED_TRACE(name);
    auto failed = Run(
        std::string(R"({"steps": [{"do": "load", "scene": "Buttons"}, {"do": "tap", "ui": ")") + name + R"("}]})", 1);
    // Two lines are the load and the failed tap; the text of the second is checked next.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(
        engine::ToJsonString(*failed[1]),
        std::string(R"({"step":2,"error":"no visible, interactable interface element named \")") + name + R"(\""})");
  }
}

TEST_F(ScenarioRunnerTest, TheSummaryTellsEachStepInWordsAndPutsPicturesInItsFolder) {
  testsupport::TempDir pictures;
  // Summary mode prints sentences instead of JSON, so this test calls the runner directly: Run
  // would try to parse the output as JSON.
  options.summary = true;
  options.screenshotDir = pictures.Path();
  std::ostringstream out;
  const int status = RunScenarioText(R"({"steps": [
      {"do": "load", "scene": "Buttons"},
      {"do": "tap", "ui": "ButtonGo", "say": "Pressed go"},
      {"do": "wait", "seconds": 0.5},
      {"do": "dump", "what": "scene"},
      {"do": "screenshot", "path": "somewhere/else/shot.png"},
      {"do": "tap", "ui": "Nowhere"}]})",
                                     options, out);
  // The last step fails on purpose. The status must be 1, while the five steps before it are still
  // told in full.
  EXPECT_EQ(status, 1);
  // The "say" text takes the place of the sentence for its tap. The picture line repeats the path
  // as the scenario wrote it, although the file is stored elsewhere.
  EXPECT_EQ(out.str(),
            "Opened \"Buttons\"\n"
            "Pressed go\n"
            "Waited 0.5 s\n"
            "Looked at the scene: the game shows \"Buttons\"\n"
            "Took a picture: somewhere/else/shot.png\n"
            "Step 6 failed: no visible, interactable interface element named \"Nowhere\"\n");
  // Only the file name of the requested path is kept: somewhere/else/shot.png ends up as shot.png
  // in the picture folder, and no "somewhere" folder appears in the working directory.
  EXPECT_TRUE(std::filesystem::exists(pictures.Path() / "shot.png"));
  EXPECT_FALSE(std::filesystem::exists("somewhere"));
}

TEST_F(ScenarioRunnerTest, WithoutADataFolderItUsesATemporaryOneAndRemovesIt) {
  std::filesystem::path seen;
  // The test sets no data folder, so the one the runner picked can be learned only from the game's
  // own options.
  options.onGameCreated = [&seen](Game& game) { seen = game.Options().dataDir; };
  Run(R"({"steps": [{"do": "setPlain", "key": "A", "int": 1}]})");
  // An empty path does not exist either, so without this check the next one would pass even if the
  // hook had never run.
  ASSERT_FALSE(seen.empty());
  EXPECT_FALSE(std::filesystem::exists(seen));
}

}  // namespace
