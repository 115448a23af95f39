// Drawers at the left of the small house, with the busy guard: the things in them are drawn in
// front and their touch colliders are on only while they are pulled out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SortingGroup.h"
#include "engine/scene/Node.h"
#include "game/objects/household/kitchen/Drawers.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

// Opens a room with one set of drawers, taps it at listed times and looks at it at a chosen moment
// of its motion. The drawers' node and a record stored beforehand share one guid, which ties the
// scene object to its saved state. Each row checks the live state, the sorting order and touch
// colliders of the contents, and the saved state together.
constexpr const char* kDrawersGuid = "0b1ec7a1-2222-4222-8222-0000000000c3";
// The middle of the touch box, which spans x -7.6 to -6.4 and y -3.5 to -2.5.
constexpr glm::vec2 kDrawersTap{-7.0f, -3.0f};

// The guid is spliced in twice, as the component's own and inside objectData; both must match the
// key of the stored record. The orders 30 and -5 are the values the test expects for contents in
// front and behind.
std::string DrawersNodes() {
  return std::string(R"({"name": "Drawers", "position": [-7, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 1.0], "offset": [0, 0.5]}},
      {"type": "Drawers", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
         kDrawersGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + kDrawersGuid +
         R"("}, "isHaveStateOnOff": true, "timeAnimation": 0.3, "audioOpen": "audio/open", "audioClose": "audio/close",
        "objCollision": "Drawers/Colliders", "sortingGroupChild": "Drawers/Inside", "orderGroupOpen": 30,
        "orderGroupClose": -5}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Drawers", "trnRight": "Drawers"}}],
    "children": [{"name": "Inside", "components": [{"type": "SortingGroup"}]}, {"name": "Colliders"}]})";
}

struct DrawersCase {
  const char* name;
  std::vector<double> taps;  // seconds after the room opened
  double lookAt;
  bool open;
  bool contentsInFront;
};

// The state flips at the tap, while the contents follow only at the motion's event. In the last
// row the second tap is accepted and the third refused; three accepted taps would have left the
// drawers open.
TEST_F(ObjectsFixture, DrawersShowTheirContentsAtTheMotionsEventAndRefuseReopeningUntilThen) {
  const std::vector<DrawersCase> cases = {
      {"shut: behind the front, no touch", {}, 0.1, false, false},
      {"pulled out: still behind until the event", {0.0}, 0.15, true, false},
      {"pulled out: in front at the event", {0.0}, 0.6, true, true},
      {"pushed in while it opens, then a tap before the event: refused", {0.0, 0.1, 0.2}, 0.8, false, false},
  };
  for (const DrawersCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordDictionary stored;
    ObjectData record = worldtest::Record(ObjectID::ID::None, -7, -3.5f, "", kDrawersGuid);
    record.isStaticObject = true;
    // Stored before the house opens, and anew for each row, so a row that ended open does not hand
    // its state to the next.
    stored.Set(kDrawersGuid, record);
    StoreRoom("GameRoom1", stored);
    OpenHouse(DrawersNodes());
    double now = 0.0;
    for (double t : c.taps) {
      if (t > now) Advance(t - now);
      Tap(kDrawersTap, 0.02);
      // Each tap is counted as 0.05 s. With taps at 0.0, 0.1 and 0.2 and a look at 0.8, the waits
      // are 0.05, 0.05 and 0.55 s.
      now = t + 0.05;
    }
    if (c.lookAt > now) Advance(c.lookAt - now);
    auto& drawers = Get<Drawers>("Drawers");
    EXPECT_EQ(drawers.IsOn(), c.open);
    EXPECT_EQ(Find("Drawers/Inside").GetComponent<engine::SortingGroup>()->SortingOrder(), c.contentsInFront ? 30 : -5);
    EXPECT_EQ(Find("Drawers/Colliders").ActiveSelf(), c.contentsInFront);
    EXPECT_EQ(SavedIsOn(kDrawersGuid), c.open);
    Restart();
  }
}

}  // namespace
}  // namespace objectstest
