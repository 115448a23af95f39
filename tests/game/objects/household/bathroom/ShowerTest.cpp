// The shower at the left of the small house: its running sound waits out the start clip (0.4 s)
// even when the room opens with the water on, and then loops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/bathroom/WaterTap.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr const char* kShowerGuid = "0b1ec7a1-2222-4222-8222-0000000000f4";
// The centre of the touch box: the node at (-7, 0) plus the box offset of 0.2.
constexpr glm::vec2 kShowerTap{-7.0f, 0.2f};

// The water node is authored inactive and the authored record has no isOn, so a shower that opens
// running can only have got that from the stored room.
std::string ShowerNodes() {
  return std::string(R"({"name": "Shower", "position": [-7, 0], "components": [{"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.6, 0.6], "offset": [0, 0.2]}},
      {"type": "WaterTap", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
         kShowerGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + kShowerGuid +
         R"("}, "isHaveStateOnOff": true, "objWater": "Shower/Water", "onShower": "audio/on",
        "showerLoop": "audio/loop", "offShower": "audio/off", "timeAudioOn": 0.4}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Shower", "trnRight": "Shower"}}],
    "children": [{"name": "Water", "active": false}]})";
}

struct ShowerCase {
  const char* name;
  bool savedOn;
  // Must be in ascending order, since the loop below can only move time forward.
  std::vector<double> taps;  // seconds after the room opened
  double lookAt;
  bool on;
  Clips heard;
};

TEST_F(ObjectsFixture, TheShowerWaitsOutItsStartClipInBothModes) {
  // The looks at 0.3 and 0.6 lie on either side of the 0.4 s start clip. In the third row the
  // second tap comes at 0.2, before the loop is due, and the look at 1.0 would show a loop that
  // had started anyway.
  const std::vector<ShowerCase> cases = {
      {"turned on: the start clip, then the loop", false, {0.0}, 0.6, true, {"audio/on", "audio/loop~"}},
      {"turned on: no loop before the start clip ends", false, {0.0}, 0.3, true, {"audio/on"}},
      {"turned off before the loop: none follows", false, {0.0, 0.2}, 1.0, false, {"audio/on", "audio/off"}},
      {"saved on: silent for the start clip's length", true, {}, 0.3, true, {}},
      {"saved on: then the loop", true, {}, 0.6, true, {"audio/loop~"}},
      {"saved on, turned off at once: silent, then the off clip", true, {0.1}, 1.0, false, {"audio/off"}},
  };
  for (const ShowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordDictionary stored;
    ObjectData record = worldtest::Record(ObjectID::ID::None, -7, 0, "", kShowerGuid);
    record.isStaticObject = true;
    record.isOn = c.savedOn;
    stored.Set(kShowerGuid, record);
    // The room has to be stored before the house opens, because opening is what reads the saved
    // state.
    StoreRoom("GameRoom1", stored);
    OpenHouse(ShowerNodes());
    // Seconds since the room opened, counting each tap as 0.05 s. For taps at 0.0 and 0.2 with a
    // look at 1.0, the waits are 0.15 between the taps and 0.75 after the second.
    double now = 0.0;
    for (double t : c.taps) {
      if (t > now) Advance(t - now);
      Tap(kShowerTap, 0.02);
      now = t + 0.05;
    }
    if (c.lookAt > now) Advance(c.lookAt - now);
    EXPECT_EQ(Get<WaterTap>("Shower").IsOn(), c.on);
    EXPECT_EQ(Find("Shower/Water").ActiveSelf(), c.on);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(SavedIsOn(kShowerGuid), c.on);
    Restart();
  }
}

}  // namespace
}  // namespace objectstest
