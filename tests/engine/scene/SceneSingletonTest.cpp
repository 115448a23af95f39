#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneSingleton.h"
#include "tests/support/TestSupport.h"

namespace {

// A scene-wide service in the shape the game's stores use: claim on wake, remove a second copy,
// release when destroyed.
class Store : public engine::Component {
 public:
  Store() = default;
  // The flag outlives the copy that removes itself.
  explicit Store(bool* removedItself) : removedItself_(removedItself) {}

 protected:
  void Awake() override {
    if (!engine::SceneSingleton<Store>::Claim(*this)) {
      if (removedItself_ != nullptr) *removedItself_ = true;
      engine::Destroy(&node());
    }
  }
  void OnDestroy() override { engine::SceneSingleton<Store>::Release(*this); }

 private:
  bool* removedItself_ = nullptr;
};

class Other : public engine::Component {};

TEST(SceneSingleton, EachEngineReachesOnlyItsOwnLiveInstance) {
  testsupport::EngineFixture first;
  testsupport::EngineFixture second;
  EXPECT_EQ(engine::SceneSingleton<Store>::OpenIn(first.engine), nullptr);

  Store* a = first.scene->CreateNode("A")->AddComponent<Store>();
  Store* b = second.scene->CreateNode("B")->AddComponent<Store>();
  first.engine.Frame();
  second.engine.Frame();
  EXPECT_EQ(engine::SceneSingleton<Store>::OpenIn(first.engine), a);
  EXPECT_EQ(engine::SceneSingleton<Store>::OpenIn(second.engine), b);
  EXPECT_EQ(engine::SceneSingleton<Other>::OpenIn(first.engine), nullptr);

  // A second copy in the same engine removes itself and leaves the first in place.
  bool copyRemoved = false;
  first.scene->CreateNode("Copy")->AddComponent<Store>(&copyRemoved);
  first.engine.Frame();
  EXPECT_TRUE(copyRemoved);
  EXPECT_EQ(engine::SceneSingleton<Store>::OpenIn(first.engine), a);

  // Marked for destruction, the instance is no longer open, though it still holds its slot until
  // its own OnDestroy lets go.
  engine::Destroy(&a->node());
  EXPECT_EQ(engine::SceneSingleton<Store>::OpenIn(first.engine), nullptr);
  EXPECT_TRUE(engine::SceneSingleton<Store>::IsHeldBy(*a));
  first.engine.Frame();
  EXPECT_EQ(engine::SceneSingleton<Store>::OpenIn(first.engine), nullptr);
  EXPECT_EQ(engine::SceneSingleton<Store>::OpenIn(second.engine), b);

  // The slot is free again for a new instance.
  bool nextRemoved = false;
  Store* next = first.scene->CreateNode("Next")->AddComponent<Store>(&nextRemoved);
  first.engine.Frame();
  EXPECT_FALSE(nextRemoved);
  EXPECT_EQ(engine::SceneSingleton<Store>::OpenIn(first.engine), next);
}

TEST(ComponentRegistry, RefusesASecondTypeUnderARegisteredName) {
  engine::ComponentRegistry registry;
  registry.Register<Store>("Store");
  engine::LogCapture log;
  registry.Register<Other>("Store");
  ASSERT_NE(registry.Find("Store"), nullptr);
  const std::unique_ptr<engine::Component> made = registry.Find("Store")->create();
  EXPECT_NE(dynamic_cast<Store*>(made.get()), nullptr);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             "SCENE: component type 'Store' is registered already; the second registration is refused"});
}

}  // namespace
