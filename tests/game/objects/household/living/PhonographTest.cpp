// The record player plays only with a disk on it, that disk's tune, and comes back playing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/living/Phonograph.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr const char* kPlayerGuid = "0b1ec7a1-2222-4222-8222-00000000b201";

// No "isOn" is given, so a player found on after a restart has it from its record. Two tunes are
// listed, for disk looks 0 and 1, and "Player/Colliders" is the node that goes inactive while a
// disk lies on the player.
std::string Player() {
  return std::string(R"({"name": "Player", "position": [2, -3.5], "components": [{"type": "AudioSource"},
      {"type": "Phonograph", "fields": {"objectID": 201, "isStaticObject": true, "isHaveChildren": true,
        "capacityMax": 3, "trnContainChildren": "Player/Contain", "objCollision": "Player/Colliders",
        "isHaveStateOnOff": true, "audioSoundClip": ["audio/loop", "audio/wash"], "audioOff": "audio/off",
        "listTranformFixedPosition": ["Player/Contain"], "_guidString": ")") +
         kPlayerGuid + R"(", "objectData": {"objectID": 201, "isStaticObject": true, "guidObject": ")" + kPlayerGuid +
         R"(", "localPosX": 2, "localPosY": -3.5}}}],
    "children": [{"name": "Contain", "position": [0, 0.5]}, {"name": "Colliders"}]})";
}

class RecordPlayer : public ObjectsFixture {};

struct PlayCase {
  const char* name;
  bool disk;      // a disk is put on first
  // Used as the index into "audioSoundClip": 0 gives audio/loop, 1 gives audio/wash, and 5 is past
  // the end, which leaves the player on but silent.
  int diskIndex;  // its look, which chooses the tune
  bool takeOff;   // taken off again after switching on
  bool playing;
  Clips heard;
};

// Every row puts on a disk or none, switches the player on and may lift the disk again, then
// compares the state and the sounds.
TEST_F(RecordPlayer, ItPlaysTheTuneOfTheDiskOnItAndOnlyWithOne) {
  const std::vector<PlayCase> cases = {
      {"no disk: switching on does nothing", false, 0, false, false, {}},
      {"the first disk plays the first tune", true, 0, false, true, {"audio/loop~"}},
      {"the second disk plays the second tune", true, 1, false, true, {"audio/wash~"}},
      {"a disk with no tune of its own plays nothing", true, 5, false, true, {}},
      {"the disk taken off stops the music", true, 0, true, false, {"audio/loop~", "audio/off"}},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Player());
    auto& player = Get<Phonograph>("Player");
    engine::Node& drops = Find("Player/Colliders");
    // Stays null in the row without a disk, so a row may set takeOff only together with disk.
    ObjectBase* disk = nullptr;
    if (c.disk) {
      // A toothbrush does as the disk, since the tune is chosen by the object's sprite index.
      disk = PutInto(player, "Toothbrush");
      disk->SetIndexSprite(c.diskIndex);
      EXPECT_FALSE(drops.ActiveSelf()) << "the turntable takes one disk";
    }
    ClearHeard();
    player.OnState(false);
    // The disk is only lifted here; the checks below run while it is still in the hand, and
    // StopDrag() comes after them.
    if (c.takeOff) disk->StartDrag();
    EXPECT_EQ(player.IsOn(), c.playing);
    EXPECT_EQ(Heard(), c.heard);
    if (c.takeOff) {
      EXPECT_TRUE(drops.ActiveSelf());
      disk->StopDrag();
    }
    // Closing writes the room, so the empty one is stored afterwards and the next row finds no
    // disk.
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

// OnState() is called before the restart and not after it, so the player must start by itself from
// the saved state and the saved disk.
TEST_F(RecordPlayer, SavedPlayingItPlaysAgainWhenTheRoomOpensWithoutAClick) {
  OpenHouse(Player());
  Advance(0.3);
  auto& player = Get<Phonograph>("Player");
  PutInto(player, "Toothbrush");
  player.OnState(false);
  ASSERT_TRUE(player.IsOn());
  Restart();  // closing writes the room
  // Emptied between closing and opening, so the one tune expected below can only come from the
  // reopened room.
  ClearHeard();
  OpenHouse(Player());
  Advance(0.3);
  EXPECT_TRUE(Get<Phonograph>("Player").IsOn());
  EXPECT_EQ(Heard(), Clips{"audio/loop~"});
}

}  // namespace
}  // namespace objectstest
