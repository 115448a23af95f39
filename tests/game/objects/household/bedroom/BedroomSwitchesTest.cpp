// The bedroom's plain switches, each with its own sound rule: the alarm clock rings over its ticking
// and sounds also when the room opens; the galaxy lamp clicks only when switched; the loudspeaker
// plays its start and then its tune. The clock and the speaker come back when activated again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/bedroom/BedroomSwitches.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

std::string Switch(const char* name, const char* type, const char* guid, int kind, const std::string& fields) {
  const std::string k = std::to_string(kind);
  return std::string(R"({"name": ")") + name + R"(", "position": [0, 0], "components": [{"type": "AudioSource"},
      {"type": ")" +
         type + R"(", "fields": {"objectID": )" + k + R"(, "isStaticObject": true, "isHaveStateOnOff": true,
        "_guidString": ")" +
         guid + R"(", "objectData": {"objectID": )" + k + R"(, "isStaticObject": true, "guidObject": ")" + guid +
         R"("}, )" + fields + R"(}}],
    "children": [{"name": "Lit", "active": false}]})";
}

struct SwitchCase {
  const char* name;
  std::string nodes;
  Clips heardOn;           // switched on live
  Clips heardOff;          // switched off live
  Clips heardReopenedOn;   // the room opened again with it on
  Clips heardReactivated;  // its node switched off and on again while on
};

class BedroomSwitches : public ObjectsFixture {};

TEST_F(BedroomSwitches, EachSwitchLightsItsNodeAndSoundsByItsOwnRule) {
  const std::vector<SwitchCase> cases = {
      {"alarm clock: rings over the ticking, also when the room opens",
       Switch("Thing", "AlarmClock", "0b1ec7a1-2222-4222-8222-00000000b122", 122,
              R"("objAlarm": "Thing/Lit", "audioIdle": "audio/loop", "audioAlarm": "audio/wash")"),
       {"audio/wash~"},
       {"audio/loop~"},
       {"audio/wash~"},
       {"audio/wash~"}},
      {"galaxy lamp: a click each way, silent when the room opens",
       Switch("Thing", "LampGalaxy", "0b1ec7a1-2222-4222-8222-00000000b119", 119,
              R"("objLightOn": "Thing/Lit", "audioOn": "audio/on", "audioOff": "audio/off")"),
       {"audio/on"},
       {"audio/off"},
       {},
       {}},
      {"loudspeaker: its start then its tune; the tune at once when the room opens",
       Switch("Thing", "LoudSpeaker", "0b1ec7a1-2222-4222-8222-00000000b117", 117,
              R"("objOn": "Thing/Lit", "audioOn": "audio/on", "audioLoop": "audio/loop", "audioOff": "audio/off",
        "timeAudioOn": 0.4)"),
       {"audio/on", "audio/loop~"},
       {"audio/off"},
       {"audio/loop~"},
       {"audio/loop~"}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(c.nodes);
    Advance(0.2);
    auto* thing = Find("Thing").GetComponent<ObjectBase>();
    ASSERT_NE(thing, nullptr);
    ClearHeard();
    thing->OnState(false);
    Advance(0.6);
    EXPECT_EQ(Heard(), c.heardOn);
    EXPECT_TRUE(Find("Thing/Lit").ActiveSelf());
    thing->OffState(false);
    Advance(0.6);
    EXPECT_EQ(Heard(), c.heardOff);
    EXPECT_FALSE(Find("Thing/Lit").ActiveSelf());

    thing->OnState(false);
    Restart();
    ClearHeard();
    OpenHouse(c.nodes);
    Advance(0.6);
    EXPECT_TRUE(Find("Thing").GetComponent<ObjectBase>()->IsOn());
    EXPECT_TRUE(Find("Thing/Lit").ActiveSelf());
    EXPECT_EQ(Heard(), c.heardReopenedOn);

    Find("Thing").SetActive(false);
    Frames(1);
    Find("Thing").SetActive(true);
    Advance(0.6);
    EXPECT_EQ(Heard(), c.heardReactivated);
    EXPECT_TRUE(Find("Thing/Lit").ActiveSelf());
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

}  // namespace
}  // namespace objectstest
