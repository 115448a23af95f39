// The living room's chest: what is kept in its drawer shows and can be reached only while the
// drawer is pulled out, and the drawer and its contents are as they were after the game is closed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SortingGroup.h"
#include "engine/scene/Node.h"
#include "game/objects/household/living/LivingDrawers.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

constexpr const char* kDrawerGuid = "0b1ec7a1-2222-4222-8222-00000000b240";
// The touch box is 1.4 by 1.0 with its centre half a unit above the drawer's place at (2, -3.5),
// so it spans y from -3.5 to -2.5 and this point is its middle.
constexpr glm::vec2 kDrawerTap{2.0f, -3.0f};

std::string Drawer() {
  // The place is written twice, as the node's position and as localPosX and localPosY; keep the
  // two equal.
  return std::string(R"({"name": "Drawer", "position": [2, -3.5], "components": [{"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.4, 1.0], "offset": [0, 0.5]}},
      {"type": "LivingDrawers", "fields": {"objectID": 0, "isStaticObject": true, "isHaveChildren": true,
        "isHaveBlock": true, "isHaveStateOnOff": true, "capacityMax": 2, "trnContainChildren": "Drawer/Contain",
        "objCollision": "Drawer/Colliders", "timeAnimation": 0.3, "audioOpen": "audio/open", "audioClose": "audio/close",
        "sortingGroupChild": "Drawer/Contain", "orderGroupOpen": 10, "orderGroupClose": -10, "_guidString": ")") +
         kDrawerGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + kDrawerGuid +
         R"(", "localPosX": 2, "localPosY": -3.5}}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Drawer", "trnRight": "Drawer", "fixedPositionWhenStart": false}}],
    "children": [{"name": "Contain", "position": [0, -0.1], "components": [{"type": "SortingGroup"}]},
                 {"name": "Colliders", "active": false}]})";
}

struct DrawerCase {
  const char* name;
  std::vector<double> taps;  // seconds after the toothbrush was put in the open drawer
  double lookAt;
  bool open;
  bool insideShown;
};

TEST_F(ObjectsFixture, TheChestShowsWhatIsInItsDrawerOnlyWhileItIsPulledOut) {
  // The drawer's timeAnimation is 0.3. With taps at 0.0 and 0.5, a look at 0.6 finds the drawer on
  // but its contents still hidden, and a look at 1.0 finds them shown.
  const std::vector<DrawerCase> cases = {
      {"left pulled out: the toothbrush in view", {}, 0.1, true, true},
      {"pushed in: out of sight and reach at once", {0.0}, 0.05, false, false},
      {"pulled out again: still hidden until the motion's event", {0.0, 0.5}, 0.6, true, false},
      {"pulled out again: in view at the event", {0.0, 0.5}, 1.0, true, true},
  };
  for (const DrawerCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Drawer());
    auto& drawer = Get<LivingDrawers>("Drawer");
    engine::Node& inside = Find("Drawer/Contain");
    EXPECT_FALSE(inside.ActiveSelf()) << "a shut drawer as the room opens";
    EXPECT_FALSE(Find("Drawer/Colliders").ActiveSelf()) << "shut, nothing can be dropped in";
    Tap(kDrawerTap, 0.05);
    Advance(0.6);
    ASSERT_TRUE(drawer.IsOn());
    ASSERT_TRUE(inside.ActiveSelf());
    ObjectBase* brush = PutInto(drawer, "Toothbrush");
    ASSERT_EQ(brush->parentCache.Get(), &drawer);

    double now = 0.0;
    for (double t : c.taps) {
      if (t > now) Advance(t - now);
      Tap(kDrawerTap, 0.05);
      // A tap is counted as 0.1 seconds, so a lookAt earlier than that, such as 0.05 with a tap at
      // 0.0, is taken right after the tap.
      now = t + 0.1;
    }
    if (c.lookAt > now) Advance(c.lookAt - now);
    EXPECT_EQ(drawer.IsOn(), c.open);
    EXPECT_EQ(inside.ActiveSelf(), c.insideShown);
    if (c.insideShown) {
      EXPECT_EQ(inside.GetComponent<engine::SortingGroup>()->SortingOrder(), 10) << "in front";
    }
    // The colliders go with the contents in view, not with IsOn: in the third case the drawer is
    // already on and still takes no drops.
    EXPECT_EQ(Find("Drawer/Colliders").ActiveSelf(), c.insideShown) << "drops only while it is pulled out";
    EXPECT_EQ(SavedIsOn(kDrawerGuid), c.open);
    Advance(1.0);

    Restart();  // closing writes the room
    OpenHouse(Drawer());
    auto& again = Get<LivingDrawers>("Drawer");
    EXPECT_EQ(again.IsOn(), c.open) << "after the game was closed";
    // Compared with open, not insideShown: the third case was still hidden when looked at, yet a
    // reopened drawer shows its contents without waiting for a motion.
    EXPECT_EQ(Find("Drawer/Contain").ActiveSelf(), c.open) << "in view at once as the room opens";
    ASSERT_NE(again.trnContainChildren, nullptr);
    EXPECT_EQ(again.trnContainChildren->ChildCount(), 1u) << "the toothbrush is kept in the drawer";
    Restart();
    // Otherwise the next case would open with this one's toothbrush already in the drawer, and its
    // count of one child would no longer hold.
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

}  // namespace
}  // namespace objectstest
