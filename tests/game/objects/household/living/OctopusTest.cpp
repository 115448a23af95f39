// The reversible octopus turns inside out on a tap, squeaks both ways, squirms while held, and keeps
// its side when the game is closed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/living/Octopus.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;
using Names = std::vector<std::string>;

// The same guid goes into "_guidString" and into "guidObject", and SavedIsOn() later looks the
// octopus up by it, so the three must stay equal.
constexpr const char* kOctopusGuid = "0b1ec7a1-2222-4222-8222-00000000b213";
// The node stands at (2, -3.5) and its 1 by 1 box is offset 0.5 upwards, so this point is the
// middle of the box. Move one and the other has to follow.
constexpr glm::vec2 kOctopusTap{2.0f, -3.0f};

// The saved side is written twice, in the component's fields and in "objectData", so that the two
// agree. The child sprite says "Happy" even when savedOn is false: a grumpy look can then come
// only from the component putting "sprSkin2" on.
std::string OctopusNode(bool savedOn) {
  const std::string on = savedOn ? "true" : "false";
  return R"({"name": "Octopus", "position": [2, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 1.0], "offset": [0, 0.5]}},
      {"type": "Octopus", "fields": {"objectID": 213, "isStaticObject": true, "isHaveStateOnOff": true, "isOn": )" +
         on + R"(, "spriteRender": "Octopus/Sprite", "sprSkin1": "Happy", "sprSkin2": "Grumpy", "audioOn": "audio/ting",
        "timeAnimIdle": 1.0, "timeAnimTouch": 0.4, "_guidString": ")" +
         kOctopusGuid + R"(", "objectData": {"objectID": 213, "isStaticObject": true, "guidObject": ")" + kOctopusGuid +
         R"(", "localPosX": 2, "localPosY": -3.5, "isOn": )" + on + R"(}}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Octopus", "trnRight": "Octopus", "fixedPositionWhenStart": false}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Happy"}}]}]})";
}

enum class Touch { None, Tap, Hold };

struct OctopusCase {
  const char* name;
  bool savedOn;
  Touch touch;
  bool on;             // after the touch
  const char* sprite;  // the side's look
  Clips heard;         // since the room opened
  const char* anim;    // what plays right after the touch
};

// Each row opens the octopus on one side, touches it or not, checks side, look, sound and
// animation, lets it come to rest, then reopens the room. A tap flips the side and adds a second
// squeak to the one from opening; a hold does neither.
TEST_F(ObjectsFixture, TheOctopusTurnsInsideOutOnATapAndSquirmsWhenTouched) {
  const std::vector<OctopusCase> cases = {
      {"opened happy: its side at once, a squeak, idle once",
       true,
       Touch::None,
       true,
       "Happy",
       {"audio/ting"},
       "animIdle"},
      {"opened grumpy: the other side, also a squeak", false, Touch::None, false, "Grumpy", {"audio/ting"}, "animIdle"},
      {"a tap turns the happy side in: it squirms once",
       true,
       Touch::Tap,
       false,
       "Grumpy",
       {"audio/ting", "audio/ting"},
       "animTouch"},
      {"a tap turns the grumpy side in", false, Touch::Tap, true, "Happy", {"audio/ting", "audio/ting"}, "animTouch"},
      {"held longer than a tap: it squirms but stays", true, Touch::Hold, true, "Happy", {"audio/ting"}, "animTouch"},
  };
  for (const OctopusCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before the room opens, not after, because the squeak of the opening is part of what
    // each row expects.
    ClearHeard();
    OpenHouse(OctopusNode(c.savedOn));
    auto& octopus = Get<Octopus>("Octopus");
    engine::Node& body = Find("Octopus/Sprite");
    auto* look = body.GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(octopus.Track().Current(), "animIdle");
    EXPECT_FALSE(octopus.Track().IsLooping());
    if (c.touch == Touch::Tap) {
      Tap(kOctopusTap, 0.05);
    } else if (c.touch == Touch::Hold) {
      Press(kOctopusTap);
      // Longer than the 0.4 s of "timeAnimTouch", so a squirm played once would have ended by now.
      Advance(0.6);
      EXPECT_EQ(octopus.Track().Current(), "animTouch") << "held, it squirms";
      EXPECT_TRUE(octopus.Track().IsLooping());
      // With this, 1.2 s have gone by, three lengths of the squirm; only a looping one can still
      // be playing.
      Advance(0.6);
      EXPECT_TRUE(octopus.Track().IsPlaying()) << "on and on while held";
      Release();
    }
    EXPECT_EQ(octopus.IsOn(), c.on);
    EXPECT_EQ(octopus.Skin(), c.on ? "1" : "2");
    EXPECT_EQ(look->Sprite().key, c.sprite);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(octopus.Track().Current(), c.anim);
    // For a hold this shows that letting go ends the loop, while the squirm itself stays the
    // current animation.
    EXPECT_FALSE(octopus.Track().IsLooping());
    EXPECT_EQ(octopus.Track().Queued(), Names{}) << "no idle after the squirm of a touch or an opening";
    EXPECT_EQ(SavedIsOn(kOctopusGuid), c.on);
    // The squirm ends and the plush is at rest again.
    Advance(2.0);
    EXPECT_FALSE(octopus.Track().IsPlaying());
    EXPECT_EQ(body.LocalScale(), glm::vec3(1.0f));

    Restart();  // closing writes the room
    // The scene is built from the old side again. After a tap on the happy side it still says true
    // while the record says false, so the check below passes only if the record wins.
    OpenHouse(OctopusNode(c.savedOn));
    EXPECT_EQ(Get<Octopus>("Octopus").IsOn(), c.on) << "after the game was closed";
    EXPECT_EQ(Find("Octopus/Sprite").GetComponent<engine::SpriteRenderer>()->Sprite().key, c.sprite);
    Restart();
    // An empty room keeps the next row from starting with this row's side. It has to come after
    // Restart(), which writes the room and would otherwise put the record back.
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

// Unlike a touch, a switch made through OffState() queues the idle behind the squirm.
TEST_F(ObjectsFixture, TheOctopusSwitchedByCodeSquirmsThenSitsIdle) {
  OpenHouse(OctopusNode(true));
  auto& octopus = Get<Octopus>("Octopus");
  ClearHeard();
  octopus.OffState(false);
  EXPECT_EQ(octopus.Track().Current(), "animTouch");
  EXPECT_EQ(octopus.Track().Queued(), Names{"animIdle"});
  EXPECT_EQ(Heard(), Clips{"audio/ting"});
  // The squirm takes 0.4 s, so the idle is now 0.1 s in; the further 1.0 s below carries it past
  // its own length of 1.0 s.
  Advance(0.5);
  EXPECT_EQ(octopus.Track().Current(), "animIdle") << "the idle follows the squirm";
  EXPECT_TRUE(octopus.Track().IsPlaying());
  Advance(1.0);
  EXPECT_FALSE(octopus.Track().IsPlaying()) << "the idle plays once";

  // Put away in the middle of a squirm, it is found again at rest.
  octopus.OnState(false);
  Advance(0.2);
  engine::Node& body = Find("Octopus/Sprite");
  // Without this guard the last check would prove nothing, as a body that was never squashed also
  // has a scale of one.
  ASSERT_NE(body.LocalScale(), glm::vec3(1.0f)) << "squashed halfway";
  Find("Octopus").SetActive(false);
  Find("Octopus").SetActive(true);
  EXPECT_FALSE(octopus.Track().IsPlaying());
  EXPECT_EQ(body.LocalScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace objectstest
