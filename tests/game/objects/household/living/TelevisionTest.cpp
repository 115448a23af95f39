// The plain television: a tap switches it, its standby light, picture and glow follow, its
// programme plays from the start while it is on, and the room opens on it as it was left, heard
// coming on or going off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/render/FrameSequencePlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/household/living/Television.h"
#include "tests/game/objects/ObjectsFixture.h"
#include "tests/game/world/ShippedHouse.h"
#include "tests/support/TestSupport.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr const char* kTvGuid = "0b1ec7a1-2222-4222-8222-00000000e101";
constexpr glm::vec2 kTvTap{2.0f, -3.0f};

// A static television at (2, -3.5) with a touch box over kTvTap; its programme is three frames at
// 4 frames a second. Without a standby light the field and the node are both left out.
std::string Tv(bool savedOn, bool withStandby) {
  const std::string on = savedOn ? "true" : "false";
  return R"({"name": "Tv", "position": [2, -3.5], "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 1.2], "offset": [0, 0.6]}},
      {"type": "Television", "fields": {"objectID": 0, "isStaticObject": true, "isHaveStateOnOff": true, "isOn": )" +
         on + R"(, "spriteRender": "Tv/Sprite", "_guidString": ")" + kTvGuid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + kTvGuid +
         R"(", "localPosX": 2, "localPosY": -3.5, "isOn": )" + on + "}, " +
         (withStandby ? R"("objOn": "Tv/Standby", )" : "") +
         R"("objVideoPlay": "Tv/Play", "objLight": "Tv/Glow", "audioOn": "audio/on", "audioOff": "audio/off",
        "videoNormal": ["Show-1", "Show-2", "Show-3"], "videoPlayerTV": "Tv/Play"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Tv", "trnRight": "Tv", "fixedPositionWhenStart": false}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Off"}}]},
      {"name": "Play", "components": [{"type": "SpriteRenderer"},
        {"type": "FrameSequencePlayer", "fields": {"framesPerSecond": 4, "playOnAwake": false}}]},
      {"name": "Glow"})" +
         (withStandby ? R"(, {"name": "Standby"})" : "") + "]}";
}

struct TvCase {
  const char* name;
  bool savedOn;      // as the room opens
  bool withStandby;  // the template gives objOn
};

class TelevisionTest : public ObjectsFixture {
 protected:
  engine::FrameSequencePlayer& Player() { return *Find("Tv/Play").GetComponent<engine::FrameSequencePlayer>(); }
  const std::string& Picture() { return Find("Tv/Play").GetComponent<engine::SpriteRenderer>()->Sprite().key; }

  // Everything that shows the television's state, and the programme only while it is on.
  void ExpectLooks(bool on, bool withStandby) {
    EXPECT_EQ(Get<Television>("Tv").IsOn(), on);
    EXPECT_EQ(Find("Tv/Play").ActiveSelf(), on);
    EXPECT_EQ(Find("Tv/Glow").ActiveSelf(), on);
    if (withStandby) {
      EXPECT_EQ(Find("Tv/Standby").ActiveSelf(), on);
    }
    EXPECT_EQ(Player().IsPlaying(), on);
    if (on) {
      EXPECT_EQ(Player().Frames().size(), 3u);
      EXPECT_EQ(Player().CurrentFrame(), 0) << "the programme starts from its first frame";
      EXPECT_EQ(Picture(), "Show-1");
    }
  }
};

TEST_F(TelevisionTest, ATapSwitchesItAndTheRoomOpensOnItAsItWasLeftHeardToo) {
  const std::vector<TvCase> cases = {
      {"off, tapped on", false, true},
      {"on, tapped off", true, true},
      {"without a standby light, tapped on", false, false},
      {"without a standby light, tapped off", true, false},
  };
  for (const TvCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool after = !c.savedOn;
    OpenHouse(Tv(c.savedOn, c.withStandby));
    // Its clip sounds also as the room opens.
    EXPECT_EQ(Heard(), Clips{c.savedOn ? "audio/on" : "audio/off"});
    ExpectLooks(c.savedOn, c.withStandby);

    Tap(kTvTap, 0.05);
    EXPECT_EQ(Heard(), Clips{after ? "audio/on" : "audio/off"});
    ExpectLooks(after, c.withStandby);
    EXPECT_EQ(SavedIsOn(kTvGuid), after);
    Advance(0.6);
    if (after) {
      EXPECT_EQ(Picture(), "Show-3") << "the programme runs on while it is on";
    } else {
      EXPECT_FALSE(Player().IsPlaying());
    }

    // The scene still says the old state: what comes back is the saved one.
    Restart();
    OpenHouse(Tv(c.savedOn, c.withStandby));
    EXPECT_EQ(Heard(), Clips{after ? "audio/on" : "audio/off"}) << "after the game was closed";
    ExpectLooks(after, c.withStandby);
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

TEST_F(TelevisionTest, SwitchedOnAgainTheProgrammeStartsOver) {
  OpenHouse(Tv(false, true));
  Tap(kTvTap, 0.05);
  Advance(0.3);
  ASSERT_EQ(Player().CurrentFrame(), 1);
  Tap(kTvTap, 0.05);
  ASSERT_FALSE(Get<Television>("Tv").IsOn());
  Advance(0.5);
  EXPECT_EQ(Player().CurrentFrame(), 1) << "off, the picture does not run on behind the dark screen";
  Tap(kTvTap, 0.05);
  ExpectLooks(true, true);
}

// The study as it ships: a finger on the wall television switches it, and the study opens on it as
// it was left, through its record in the study's seed.
TEST(ShippedStudyTelevision, AFingerSwitchesItAndTheStudyKeepsItsState) {
  constexpr const char* kStudyTv = "d8334a91-e9d1-4e3d-801f-116baf80f7e5";
  const std::string open =
      R"({"do": "load", "scene": "GameRoom2"}, {"do": "until", "log": "Load All:", "seconds": 36000},
      {"do": "frames", "count": 5})";
  const std::string dump = R"(, {"do": "dump", "what": "objects"}, {"do": "dump", "what": "room"})";
  testsupport::TempDir data;
  const auto savedOn = [&](const housetest::Lines& lines) {
    const engine::JsonValue& records = housetest::LastRoom(lines);
    EXPECT_TRUE(records.HasMember(kStudyTv));
    return records.HasMember(kStudyTv) && records[kStudyTv]["isOn"].GetBool();
  };
  const housetest::Lines first = housetest::Run(data.Path(), open + dump);
  EXPECT_FALSE(savedOn(first)) << "the study first opens with the television off";
  std::vector<housetest::LiveObject> objects;
  for (const auto& line : first) {
    if (line->HasMember("objects")) objects = housetest::ObjectsOf(*line);
  }
  const housetest::LiveObject* tv = housetest::ByGuid(objects, kStudyTv);
  ASSERT_NE(tv, nullptr);
  // A tap on the middle of the screen, then long enough for the room to save.
  const std::string tap = R"(, {"do": "tap", "at": [)" + std::to_string(tv->x) + ", " + std::to_string(tv->y) +
                          R"(]}, {"do": "wait", "seconds": 2.5})";
  EXPECT_TRUE(savedOn(housetest::Run(data.Path(), open + tap + dump)));
  EXPECT_TRUE(savedOn(housetest::Run(data.Path(), open + dump))) << "on again after the game was closed";
  EXPECT_FALSE(savedOn(housetest::Run(data.Path(), open + tap + dump)));
  EXPECT_FALSE(savedOn(housetest::Run(data.Path(), open + dump))) << "and off again";
}

}  // namespace
}  // namespace objectstest
