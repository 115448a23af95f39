// The switch families in the small house: the node switch (the lamp) and the switch with a
// two-stage running sound (the kitchen tap). Each row starts from a saved state, does one thing with
// a finger and checks the state, the look, what was heard and the saved record, then closes and
// reopens the game and checks that the state comes back in initial mode: same look, no switching
// sound.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/families/LightObject.h"
#include "game/objects/household/bathroom/Radio.h"
#include "game/objects/household/kitchen/Sink.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

class SwitchFamilies : public ObjectsFixture {
 protected:
  // Opens the house with the object of `guid` saved on or off.
  void OpenWithSaved(const std::string& guid, float x, float y, bool on) {
    RecordDictionary stored;
    ObjectData record = worldtest::Record(ObjectID::ID::None, x, y, "", guid);
    record.isStaticObject = true;
    record.isOn = on;
    stored.Set(guid, record);
    StoreRoom("GameRoom1", stored);
    OpenHouse();
  }
};

struct LampCase {
  const char* name;
  bool savedOn;
  double held;  // seconds the finger stays down; 0: no touch
  bool on;
  Clips heard;
};

TEST_F(SwitchFamilies, TheLampFollowsTapsAndComesBackAsSaved) {
  const std::vector<LampCase> cases = {
      {"a tap lights it", false, 0.05, true, {"audio/on"}},
      {"a tap puts it out", true, 0.05, false, {"audio/off"}},
      {"a tap of exactly the tap limit still counts", false, 0.2, true, {"audio/on"}},
      {"a press held longer is no tap", false, 0.5, false, {}},
      {"saved on, it starts lit and silent", true, 0.0, true, {}},
  };
  for (const LampCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithSaved(kLampGuid, -7, 4.9f, c.savedOn);
    EXPECT_EQ(Heard(), Clips{}) << "starting in initial mode makes no switching sound";
    if (c.held > 0.0) Tap(kLampTap, c.held);
    Frames(2);
    auto& lamp = Get<LightObject>("Lamp");
    EXPECT_EQ(lamp.IsOn(), c.on);
    EXPECT_EQ(Find("Lamp/Light").ActiveSelf(), c.on);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(SavedIsOn(kLampGuid), c.on);

    Advance(2.5);  // the autosave
    ReopenHouse();
    EXPECT_EQ(Get<LightObject>("Lamp").IsOn(), c.on);
    EXPECT_EQ(Find("Lamp/Light").ActiveSelf(), c.on);
    EXPECT_EQ(Heard(), Clips{});
    Restart();
  }
}

struct TapCase {
  const char* name;
  bool savedOn;
  std::vector<double> tapsAt;  // seconds after the room opened
  bool on;
  bool waitingAfterLastTap;  // the start clip's routine runs right after the last tap
  Clips heard;               // over the first 1.5 s
};

TEST_F(SwitchFamilies, TheTapRunsItsStartClipThenItsLoop) {
  const std::vector<TapCase> cases = {
      {"turned on: the start clip, its length later the loop", false, {0.0}, true, true, {"audio/on", "audio/loop~"}},
      {"turned off before the start clip ends: no loop follows",
       false,
       {0.0, 0.2},
       false,
       false,
       {"audio/on", "audio/off"}},
      {"saved on: the loop at once, no start clip", true, {}, true, false, {"audio/loop~"}},
      {"saved on, turned off", true, {0.3}, false, false, {"audio/loop~", "audio/off"}},
      {"on, off, on again: one loop, after the second start clip",
       false,
       {0.0, 0.1, 0.2},
       true,
       true,
       {"audio/on", "audio/off", "audio/on", "audio/loop~"}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithSaved(kSinkGuid, -4.5f, -3.5f, c.savedOn);
    double now = 0.0;
    for (double at : c.tapsAt) {
      if (at > now) Advance(at - now);
      Tap(kSinkTap, 0.02);
      now = at + 0.05;
    }
    auto& sink = Get<Sink>("Sink");
    EXPECT_EQ(sink.IsWaitingForLoop(), c.waitingAfterLastTap);
    Advance(1.5 - now);
    EXPECT_EQ(sink.IsOn(), c.on);
    EXPECT_EQ(Find("Sink/Water").ActiveSelf(), c.on) << "the stream shows while the water runs";
    EXPECT_FALSE(sink.IsWaitingForLoop());
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(SavedIsOn(kSinkGuid), c.on);
    Restart();
  }
}

TEST_F(SwitchFamilies, TheTapComesBackWheneverItIsActivated) {
  OpenWithSaved(kSinkGuid, -4.5f, -3.5f, true);
  EXPECT_EQ(Heard(), Clips{"audio/loop~"});
  Find("Sink").SetActive(false);
  Frames(1);
  Find("Sink").SetActive(true);
  Frames(1);
  EXPECT_EQ(Heard(), Clips{"audio/loop~"}) << "the loop again, without the start clip";
  EXPECT_TRUE(Find("Sink/Water").ActiveSelf());
}

struct RadioCase {
  const char* name;
  bool savedOn;
  Clips heardAtStart;  // over the first second
};

TEST_F(SwitchFamilies, TheRadioSwitchesLiveWheneverItStartsOrComesBack) {
  const std::vector<RadioCase> cases = {
      {"saved off: it clicks off once", false, {"audio/off"}},
      {"saved on: it clicks on, then its tune", true, {"audio/on", "audio/loop~"}},
  };
  for (const RadioCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordDictionary stored;
    ObjectData record = worldtest::Record(ObjectID::ID::Radio, -7, -3.5f);
    record.isOn = c.savedOn;
    stored.Set(record.guidObject, record);
    StoreRoom("GameRoom1", stored);
    OpenHouse();
    Advance(1.0);
    auto* radio = static_cast<Radio*>(Live(record.guidObject));
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->IsOn(), c.savedOn);
    EXPECT_EQ(radio->objOn->ActiveSelf(), c.savedOn);
    EXPECT_EQ(Heard(), c.heardAtStart);

    radio->node().SetActive(false);
    Frames(1);
    radio->node().SetActive(true);
    Advance(1.0);
    EXPECT_EQ(Heard(), c.heardAtStart) << "again when it is activated";
    Restart();
  }
}

}  // namespace
}  // namespace objectstest
