/*
 * Drives scene loading through the engine's SceneManager: single, additive, asynchronous and
 * code-built loads, plus the failures. The fixture writes small scene files to a temporary
 * directory, points the engine at it and registers the Counted component those files name.
 * Counted's shared counters then show which objects a load created and which it destroyed.
 * Asynchronous loads advance only as the tests run frames, so those tests pump frames in a bounded
 * loop.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::LoadSceneMode;
using engine::Node;

// Counts how many live instances exist, to see scene loads destroy what they replace.
struct Counted : engine::Component {
  // Both counters are shared by all instances and outlive a single test, so SetUp puts them back
  // to zero.
  static inline int alive = 0;
  static inline int destroyed = 0;
  void Awake() override { ++alive; }
  void OnDestroy() override {
    --alive;
    ++destroyed;
  }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Counted::alive = 0;
    Counted::destroyed = 0;
    dir.Write("scenes/Home.json", R"({"format": 1, "nodes": [
        {"name": "Title", "components": [{"type": "Counted"}]},
        {"name": "Menu", "children": [{"name": "Play"}]}]})");
    dir.Write("scenes/Room.json", R"({"nodes": [{"name": "Floor", "components": [{"type": "Counted"}]}]})");
    // The type "Nope" is never registered, which makes this scene readable but impossible to
    // build.
    dir.Write("scenes/Broken.json", R"({"nodes": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    eng = std::make_unique<engine::Engine>();
    eng->SetAssetRoot(dir.Path());
    // The name given here is the one the "type" entries in the scene files use, so it must be
    // registered before any of them loads.
    eng->Scenes().Registry().Register<Counted>("Counted");
  }
  engine::SceneManager& scenes() { return eng->Scenes(); }
  // Declared before the engine, so it is destroyed after it: members go in reverse order, and the
  // directory outlasts the engine reading from it.
  testsupport::TempDir dir;
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(SceneManagerTest, SingleLoadReplacesEverythingButPersistentNodes) {
  auto op = scenes().LoadScene("Home");
  ASSERT_TRUE(op.Ok()) << op.Error();
  EXPECT_EQ(scenes().ActiveSceneName(), "Home");
  EXPECT_NE(eng->ActiveScene()->Find("Menu/Play"), nullptr);
  EXPECT_EQ(Counted::alive, 1);

  Node* keeper = eng->ActiveScene()->CreateNode("Keeper");
  keeper->AddComponent<Counted>();
  eng->DontDestroyOnLoad(keeper);
  // The handle can be tested after the load, where a raw pointer could not show whether its node
  // still exists.
  engine::Handle<Node> keep(keeper);

  ASSERT_TRUE(scenes().LoadScene("Room").Ok());
  EXPECT_EQ(scenes().ActiveSceneName(), "Room");
  EXPECT_EQ(eng->FindScene("Home"), nullptr);
  EXPECT_TRUE(keep) << "persistent nodes survive";
  // Home's title made 1 and the keeper 2; the load takes the title away and adds the floor, so the
  // count is 2 again.
  EXPECT_EQ(Counted::alive, 2) << "the keeper and the room's floor";
  EXPECT_EQ(Counted::destroyed, 1) << "the title went with its scene";
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveScene) {
  ASSERT_TRUE(scenes().LoadScene("Home").Ok());
  ASSERT_TRUE(scenes().LoadScene("Room", LoadSceneMode::Additive).Ok());
  EXPECT_EQ(scenes().ActiveSceneName(), "Home");
  EXPECT_NE(eng->FindScene("Room"), nullptr);
  EXPECT_EQ(Counted::alive, 2);
  scenes().UnloadScene("Room");
  EXPECT_EQ(eng->FindScene("Room"), nullptr);
  EXPECT_EQ(Counted::alive, 1);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndCanHoldActivation) {
  ASSERT_TRUE(scenes().LoadScene("Home").Ok());
  auto op = scenes().LoadSceneAsync("Room");
  // Activation is held back before any frame runs, so the load cannot finish ahead of the checks
  // below.
  op.SetAllowSceneActivation(false);
  EXPECT_LT(op.Progress(), 0.9f);
  // The short sleeps give the load time to work between frames, and the limit of 500 turns makes a
  // stuck load fail the test instead of hanging it.
  for (int i = 0; i < 500 && op.Progress() < 0.9f; ++i) {
    eng->Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(op.Progress(), 0.9f);
  eng->RunFrames(5);
  EXPECT_FALSE(op.IsDone()) << "held at 0.9 while activation is not allowed";
  EXPECT_EQ(scenes().ActiveSceneName(), "Home");
  op.SetAllowSceneActivation(true);
  // Once activation is allowed, a single frame has to complete the switch.
  eng->Frame();
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(op.Ok());
  EXPECT_FLOAT_EQ(op.Progress(), 1.0f);
  EXPECT_EQ(scenes().ActiveSceneName(), "Room");
}

TEST_F(SceneManagerTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  ASSERT_TRUE(scenes().LoadScene("Home").Ok());
  struct Changer : engine::Component {
    std::string seenDuringUpdate;
    void Update() override {
      // The request comes from a component of the very scene being replaced. Swapping on the spot
      // would destroy that component while its Update is still running.
      node().GetScene()->GetEngine().Scenes().LoadScene("Room");
      seenDuringUpdate = node().GetScene()->GetEngine().Scenes().ActiveSceneName();
    }
  };
  auto* changer = eng->ActiveScene()->CreateNode("Changer")->AddComponent<Changer>();
  engine::Handle<Changer> h(changer);
  eng->Frame();
  EXPECT_EQ(scenes().ActiveSceneName(), "Room");
  EXPECT_FALSE(h) << "the old scene's objects are gone";
}

TEST_F(SceneManagerTest, MissingOrBrokenScenesFailWithAClearError) {
  engine::LogCapture log;
  auto missing = scenes().LoadScene("Attic");
  // A synchronous load that fails is already done when it returns; the asynchronous one below
  // needs frames to get there.
  EXPECT_TRUE(missing.IsDone());
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error(), "TEMPLATE: no file 'scenes/Attic.json' for scene 'Attic'");
  auto broken = scenes().LoadScene("Broken");
  EXPECT_FALSE(broken.Ok());
  EXPECT_TRUE(log.Contains("unknown component type 'Nope' on node 'X'"));
  auto asyncMissing = scenes().LoadSceneAsync("Attic");
  for (int i = 0; i < 500 && !asyncMissing.IsDone(); ++i) {
    eng->Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(asyncMissing.IsDone());
  EXPECT_FALSE(asyncMissing.Ok());
}

TEST_F(SceneManagerTest, CodeBuiltScenesLoadByName) {
  // The returned empty Status means success, and the scene takes its name from the registration
  // instead of a file.
  scenes().RegisterBuilder("Generated", [](engine::Scene& scene) -> engine::Status {
    scene.CreateNode("Made")->AddComponent<Counted>();
    return {};
  });
  ASSERT_TRUE(scenes().LoadScene("Generated").Ok());
  EXPECT_NE(eng->ActiveScene()->Find("Made"), nullptr);
  EXPECT_TRUE(scenes().HasScene("Generated"));
  // Home has not been loaded here: a scene file on disk is enough for HasScene, just as a
  // registered builder is.
  EXPECT_TRUE(scenes().HasScene("Home"));
  EXPECT_FALSE(scenes().HasScene("Attic"));
}

}  // namespace
