// The swallowing bin at the left of the small house.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/families/SwallowingBin.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

// Puts two things into one bin and takes them out again by pressing it, following the child count,
// the canClick flag, the scale of the things and the saved parent. The house is not reopened
// between presses, so each row of the table starts from the state the row before it left, and
// their order matters.
constexpr const char* kBinGuid = "0b1ec7a1-2222-4222-8222-0000000000e1";
// The bin stands at y -3.5 and its collider, 1.0 high, is centred 0.5 above that, so this is the
// middle of the collider.
constexpr glm::vec2 kBinPress{-7.0f, -3.0f};

std::string BinNodes() {
  return std::string(R"({"name": "Bin", "position": [-7, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 1.0], "offset": [0, 0.5]}},
      {"type": "TrashBin", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
         kBinGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + kBinGuid +
         R"("}, "isHaveChildren": true, "capacityMax": 3, "trnContainChildren": "Bin/Contain",
        "objCollision": "Bin/Colliders"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Bin/FootL", "trnRight": "Bin/FootR"}}],
    "children": [{"name": "Contain", "position": [0, 0.6]}, {"name": "Colliders"},
      {"name": "FootL", "position": [-0.35, 0]}, {"name": "FootR", "position": [0.35, 0]}]})";
}

TEST_F(ObjectsFixture, ABinSwallowsWhatIsPutInAndGivesBackOneThingPerPress) {
  OpenHouse(BinNodes());
  auto& bin = Get<TrashBin>("Bin");
  ObjectBase* first = PutInto(bin, "Toothbrush");
  // Put in last, so the first press gives this one back; the checks after the loop rely on that.
  ObjectBase* second = PutInto(bin, "Toothbrush");
  Advance(0.3);
  for (ObjectBase* thing : {first, second}) EXPECT_NEAR(thing->node().LocalScale().x, 0.01f, 1e-4) << "swallowed";

  struct Step {
    const char* name;
    double wait;  // after the press
    int inside;   // things in the bin then
    bool busy;
  };
  // Counted from the first press, the second falls about 0.12 s in and is ignored. Its own 0.5 s
  // wait then ends after the growing is over, so canClick is true again with one thing still
  // inside.
  const std::vector<Step> steps = {
      {"a press gives the last thing back", 0.1, 1, true},
      {"a second press while it grows back does nothing", 0.5, 1, false},
      {"once it has grown back the next press gives the other", 0.6, 0, false},
      {"an empty bin does nothing", 0.6, 0, false},
  };
  // Each row presses, then waits: the second press comes 0.1 s after the first, while the thing
  // given back still grows (0.5 s).
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Tap(kBinPress, 0.02);
    Advance(step.wait);
    EXPECT_EQ(bin.GetNumberChild(), step.inside);
    EXPECT_EQ(!bin.canClick, step.busy);
  }
  EXPECT_EQ(second->ParentGuidFromNodes(), "") << "given back to the room";
  EXPECT_EQ(Store().dictObjectData.Find(second->GuidObject())->guidParent, "");
  Advance(1.0);
  EXPECT_NEAR(second->node().LocalScale().x, 1.0f, 1e-3) << "grown back to its size";
}

}  // namespace
}  // namespace objectstest
