// Changed-state food: the egg of the small house cracks on a tap, once and for good.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/objects/families/ChangedStateFood.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

constexpr glm::vec3 kEggAt{-7.0f, -3.5f, 0.0f};

struct FoodCase {
  const char* name;
  std::vector<double> taps;  // how long each tap is held
  bool changed;
};

TEST_F(ObjectsFixture, AnEggCracksOnATapForGoodAndStaysCrackedAfterAReload) {
  const std::vector<FoodCase> cases = {
      {"a tap cracks it", {0.05}, true},
      {"a press held longer does not", {0.5}, false},
      {"a second tap leaves it cracked", {0.05, 0.05}, true},
  };
  for (const FoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse();
    auto* egg = static_cast<Egg*>(PutAt("Egg", kEggAt));
    UntilSettled(*egg);
    const std::string guid = egg->GuidObject();
    for (double held : c.taps) {
      Tap(glm::vec2(egg->node().Position()) + glm::vec2(0.0f, 0.2f), held);
      Frames(2);
    }
    EXPECT_EQ(egg->IsOn(), c.changed);
    EXPECT_EQ(egg->IsCooked(), c.changed) << "the changed form is what can be eaten";
    EXPECT_EQ(egg->spriteRender->Sprite().key, c.changed ? "Egg-Cooked" : "Egg");
    // Measured in the room, while the press may still be growing it a little.
    EXPECT_NEAR(egg->dragAndDrop->GetWidth(), c.changed ? 0.6f : 0.4f, 0.04f) << "the cracked egg lies wider";
    EXPECT_EQ(Store().dictObjectData.Find(guid)->isOn, c.changed);

    Advance(2.5);
    ReopenHouse();
    Frames(2);  // its first frame
    auto* again = static_cast<Egg*>(Live(guid));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->IsOn(), c.changed);
    EXPECT_EQ(again->IsCooked(), c.changed);
    EXPECT_EQ(again->spriteRender->Sprite().key, c.changed ? "Egg-Cooked" : "Egg");
    Restart();
    Secure().DeleteAll();
    ASSERT_TRUE(Secure().Save().ok());
  }
}

}  // namespace
}  // namespace objectstest
