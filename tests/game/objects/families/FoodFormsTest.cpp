// The food bag, a changed-state food whose open form is as wide as the shut one and which starts by
// its own step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/objects/families/ChangedStateFood.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

constexpr const char* kFoodBagGuid = "0b1ec7a1-2222-4222-8222-0000000000aa";
// The shut box covers y 0 to 0.6 and the open one 0 to 0.8, so this point is in both and a tap
// also reaches a bag that is already open.
constexpr glm::vec2 kFoodBagTap{-7.0f, 0.3f};

// The feet stand at -0.3 and 0.3, which makes the shut width 0.6. The "localPosX" values are set
// far from them on purpose of the check: feet moved to -0.9 and 0.9 would give 1.8 and fail the
// width test.
std::string FoodBagNodes() {
  return std::string(R"({"name": "FoodBag", "position": [-7, 0], "components": [{"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.6, 0.6], "offset": [0, 0.3]}},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.6, 0.8], "offset": [0, 0.4]}},
      {"type": "FoodBag", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
         kFoodBagGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + kFoodBagGuid +
         R"("}, "isFood": true, "isHaveStateOnOff": true, "spriteRender": "FoodBag/Sprite",
        "sprChangeState": "FoodBag-Open", "localPosXLeft": -0.9, "localPosXRight": 0.9}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FoodBag/FootL", "trnRight": "FoodBag/FootR"}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "FoodBag"}}]},
      {"name": "FootL", "position": [-0.3, 0]}, {"name": "FootR", "position": [0.3, 0]}]})";
}

struct BagCase {
  const char* name;
  bool savedOpen;
  bool tap;
  bool open;
};

// Opening goes one way: the tapped row that begins open must end open, where an on/off object
// would have shut. The rows without a tap show that the state comes from the stored record.
TEST_F(ObjectsFixture, TheFoodBagOpensForGoodKeepsItsWidthAndComesBackAsSaved) {
  const std::vector<BagCase> cases = {
      {"shut, a tap opens it", false, true, true},
      {"open, a tap leaves it open", true, true, true},
      {"saved open, it starts open", true, false, true},
      {"saved shut, it starts shut", false, false, false},
  };
  for (const BagCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordDictionary stored;
    ObjectData record = worldtest::Record(ObjectID::ID::None, -7, 0, "", kFoodBagGuid);
    record.isStaticObject = true;
    record.isOn = c.savedOpen;
    stored.Set(kFoodBagGuid, record);
    StoreRoom("GameRoom1", stored);
    OpenHouse(FoodBagNodes());
    // The bag gets its first frame before the tap, so its own start step has run and the tap meets
    // a bag already in its saved form.
    Frames(1);
    auto& bag = Get<FoodBag>("FoodBag");
    if (c.tap) Tap(kFoodBagTap, 0.02);
    Frames(2);
    EXPECT_EQ(bag.IsOn(), c.open);
    EXPECT_EQ(bag.IsCooked(), c.open) << "open, it can be eaten";
    EXPECT_EQ(bag.spriteRender->Sprite().key, c.open ? "FoodBag-Open" : "FoodBag");
    // Exactly one shape may be enabled, so both are checked: the taller second box when open, the
    // first when shut.
    EXPECT_EQ(bag.arrayPoly[1]->IsEnabled(), c.open);
    EXPECT_EQ(bag.arrayPoly[0]->IsEnabled(), !c.open);
    EXPECT_NEAR(bag.dragAndDrop->GetWidth(), 0.6f, 0.05f) << "an open bag is as wide as a shut one";
    EXPECT_EQ(SavedIsOn(kFoodBagGuid), c.open);
    Restart();
  }
}

}  // namespace
}  // namespace objectstest
