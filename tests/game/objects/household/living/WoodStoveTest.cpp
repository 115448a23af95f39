// The living room's wood stove burns exactly while it holds wood, also after the game is closed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/living/WoodStove.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr const char* kStoveGuid = "0b1ec7a1-2222-4222-8222-00000000b204";

// The fire node starts inactive and no "isOn" is given: a burning stove, fresh or reopened, has to
// light the fire itself.
std::string Stove() {
  return std::string(R"({"name": "Stove", "position": [2, -3.5], "components": [{"type": "AudioSource"},
      {"type": "WoodStove", "fields": {"objectID": 204, "isStaticObject": true, "isHaveChildren": true,
        "capacityMax": 3, "trnContainChildren": "Stove/Contain", "objFire": "Stove/Fire", "audioOn": "audio/loop",
        "audioOff": "audio/off", "_guidString": ")") +
         kStoveGuid + R"(", "objectData": {"objectID": 204, "isStaticObject": true, "guidObject": ")" + kStoveGuid +
         R"(", "localPosX": 2, "localPosY": -3.5}}}],
    "children": [{"name": "Contain", "position": [0, 0.28]}, {"name": "Fire", "active": false}]})";
}

class WoodStoveFire : public ObjectsFixture {};

struct FireCase {
  const char* name;
  int logsIn;
  // Must not exceed logsIn, because the logs to take out are picked by index from those put in.
  int logsOut;
  bool burning;
  Clips heard;
};

// Each row fills the stove, lifts some logs out, checks state, flame and sound, and checks again
// after a restart.
TEST_F(WoodStoveFire, ItBurnsExactlyWhileItHoldsWoodAndAfterTheGameIsClosed) {
  const std::vector<FireCase> cases = {
      {"a log lights it, the fire crackles on", 1, 0, true, {"audio/loop~"}},
      {"one of two logs taken out: it still burns", 2, 1, true, {"audio/loop~", "audio/loop~"}},
      {"the last log taken out: it goes out", 1, 1, false, {"audio/loop~", "audio/off"}},
      {"no wood: cold and silent", 0, 0, false, {}},
  };
  for (const FireCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Stove());
    Advance(0.2);
    auto& stove = Get<WoodStove>("Stove");
    engine::Node& fire = Find("Stove/Fire");
    ClearHeard();
    std::vector<ObjectBase*> logs;
    // Each log put in starts the crackle anew, so two logs are heard as two "audio/loop~" entries.
    for (int i = 0; i < c.logsIn; ++i) logs.push_back(PutInto(stove, "Toothbrush"));
    // The first logs put in leave first, and their drags stay open during the checks. With two in
    // and one out the second still burns; with one in and one out the stove goes dark and
    // "audio/off" sounds.
    for (int i = 0; i < c.logsOut; ++i) logs[static_cast<std::size_t>(i)]->StartDrag();
    EXPECT_EQ(stove.IsOn(), c.burning);
    EXPECT_EQ(fire.ActiveSelf(), c.burning);
    EXPECT_EQ(Heard(), c.heard);
    // The drags are ended and some frames run before the room is closed, so that no log is saved
    // while still in the hand.
    for (int i = 0; i < c.logsOut; ++i) logs[static_cast<std::size_t>(i)]->StopDrag();
    Frames(30);

    Restart();  // closing writes the room
    OpenHouse(Stove());
    Advance(0.2);
    EXPECT_EQ(Get<WoodStove>("Stove").IsOn(), c.burning) << "after the game was closed";
    EXPECT_EQ(Find("Stove/Fire").ActiveSelf(), c.burning);
    // Heard() returns only what sounded since it was last read, so this covers the reopening. A
    // single crackle is expected however many logs were put in before.
    EXPECT_EQ(Heard(), c.burning ? Clips{"audio/loop~"} : Clips{}) << "burning again without a switch sound";
    Restart();
    // The next row starts with no wood in the stove.
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

}  // namespace
}  // namespace objectstest
