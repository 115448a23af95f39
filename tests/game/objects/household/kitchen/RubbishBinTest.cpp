// The rubbish bin under its lid at the left of the small house: the bin's touch box is its front,
// the lid's a band above it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/kitchen/RubbishBin.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// Follows one bin through a whole use: shut, opened by its lid, filled, emptied by presses and
// shut again. The lid is a child node with its own guid and touch area, and its state drives the
// bin's, which decides whether the bin swallows things, gives them back and has its colliders on.
// The steps share one room and build on each other, so their order matters. A thing's scale tells
// whether it is swallowed: 0.01 inside, 1 outside.
constexpr const char* kRubbishBinGuid = "0b1ec7a1-2222-4222-8222-0000000000c1";
constexpr const char* kRubbishLidGuid = "0b1ec7a1-2222-4222-8222-0000000000c2";
// Inside the bin's box, y -3.5 to -2.6, and below the lid's band, which starts at -2.5.
constexpr glm::vec2 kBinPress{-7.0f, -3.1f};
// The middle of both lid boxes, 0.8 and 0.3 wide, so the tap meets the lid whichever of the two is
// active.
constexpr glm::vec2 kLidTap{-7.0f, -2.3f};

// Builds the scene text around the two guids, each written twice: as the component's own and
// inside objectData. The lid finds its bin through objectBaseRubbishBin, the path of the parent
// node.
std::string RubbishNodes() {
  return std::string(R"({"name": "Rubbish", "position": [-7, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.9], "offset": [0, 0.45]}},
      {"type": "RubbishBin", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
         kRubbishBinGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" +
         kRubbishBinGuid + R"("}, "isHaveChildren": true, "capacityMax": 3, "trnContainChildren": "Rubbish/Contain",
        "objCollision": "Rubbish/Colliders", "spriteRender": "Rubbish/Sprite"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Rubbish/FootL", "trnRight": "Rubbish/FootR"}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "RubbishBin"}}]},
      {"name": "Contain", "position": [0, 0.5]}, {"name": "Colliders"},
      {"name": "FootL", "position": [-0.35, 0]}, {"name": "FootR", "position": [0.35, 0]},
      {"name": "Lid", "position": [0, 1.0], "components": [{"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.4], "offset": [0, 0.2]}},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.3, 0.4], "offset": [0, 0.2]}},
        {"type": "RubbishBinDoor", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")" +
         kRubbishLidGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" +
         kRubbishLidGuid + R"("}, "isHaveStateOnOff": true, "timeAnimation": 0.2, "audioOn": "audio/open",
          "audioOff": "audio/close", "objectBaseRubbishBin": "Rubbish"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "Rubbish/Lid", "trnRight": "Rubbish/Lid"}}]}]})";
}

TEST_F(ObjectsFixture, TheRubbishBinWorksOnlyWithItsLidOpenAndGivesBackOneThingPerPress) {
  OpenHouse(RubbishNodes());
  auto& bin = Get<RubbishBin>("Rubbish");
  auto& lid = Get<RubbishBinDoor>("Rubbish/Lid");
  EXPECT_FALSE(Find("Rubbish/Colliders").ActiveSelf()) << "a shut bin takes no touch";
  // PutInto makes the toothbrush a child even though the bin is shut, so the scale, not the child
  // count, shows that it was not swallowed.
  ObjectBase* dropped = PutInto(bin, "Toothbrush");
  Advance(0.3);
  EXPECT_NEAR(dropped->node().LocalScale().x, 1.0f, 1e-3) << "a shut bin swallows nothing";
  Tap(kBinPress, 0.02);
  Advance(0.5);
  EXPECT_EQ(bin.GetNumberChild(), 1) << "and gives nothing back";
  // Taken out again so that the open bin starts empty; the count of 0 further down depends on it.
  dropped->UnlinkFromHost();
  UntilSettled(*dropped);

  Tap(kLidTap, 0.02);
  // Well past the lid's 0.2 s motion, so the state and shape checked next are final.
  Advance(0.5);
  ASSERT_TRUE(lid.IsOn());
  EXPECT_TRUE(bin.IsOn());
  EXPECT_TRUE(Find("Rubbish/Colliders").ActiveSelf());
  EXPECT_TRUE(lid.IsOpenShapeActive());
  // The exact list also shows that the press on the shut bin played nothing.
  EXPECT_EQ(Heard(), Clips{"audio/open"});
  ObjectBase* first = PutInto(bin, "Toothbrush");
  ObjectBase* second = PutInto(bin, "Toothbrush");
  Advance(0.3);
  for (ObjectBase* thing : {first, second}) EXPECT_NEAR(thing->node().LocalScale().x, 0.01f, 1e-4) << "swallowed";

  // No busy mark: a second press at once throws out the next one.
  Tap(kBinPress, 0.02);
  // Two presses for two things: had the second been refused, one child would remain and the count
  // below would be 1.
  Tap(kBinPress, 0.02);
  Advance(0.5);
  EXPECT_EQ(bin.GetNumberChild(), 0);
  for (ObjectBase* thing : {first, second}) {
    EXPECT_EQ(thing->ParentGuidFromNodes(), "");
    EXPECT_NEAR(thing->node().LocalScale().x, 1.0f, 1e-3) << "grown back in 0.3 s";
  }

  // Shutting the lid must bring the bin back to its first state, and both records, the lid's and
  // the bin's, must be saved as off.
  Tap(kLidTap, 0.02);
  Advance(0.5);
  EXPECT_FALSE(bin.IsOn());
  EXPECT_FALSE(Find("Rubbish/Colliders").ActiveSelf());
  EXPECT_FALSE(SavedIsOn(kRubbishLidGuid));
  EXPECT_FALSE(SavedIsOn(kRubbishBinGuid));
}

}  // namespace
}  // namespace objectstest
