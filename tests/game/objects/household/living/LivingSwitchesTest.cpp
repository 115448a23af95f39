// The living room's switches: the air conditioner's hum and flap, the floor lamp's glow, the
// speaker pair's start jingle and tune, and the game pad lit while it is played with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/families/GamingHandle.h"
#include "game/objects/household/living/LivingSwitches.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;
using Names = std::vector<std::string>;

constexpr glm::vec2 kSwitchTap{2.0f, -3.0f};

// A static switch of the living room at (2, -3.5) with a touch box over kSwitchTap.
std::string Switch(const std::string& type, const std::string& guid, bool savedOn, const std::string& fields,
                   const std::string& children) {
  // The state is written twice, on the component and in objectData, and both come from this one
  // value. The sprite starts as "Off" either way, so a switch opened on has to change its look
  // itself. The fields text goes after a comma and must not be empty; the children text is either
  // empty or starts with its own comma.
  const std::string on = savedOn ? "true" : "false";
  return R"({"name": "Switch", "position": [2, -3.5], "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 1.2], "offset": [0, 0.6]}},
      {"type": ")" +
         type + R"(", "fields": {"objectID": 0, "isStaticObject": true, "isHaveStateOnOff": true, "isOn": )" + on +
         R"(, "spriteRender": "Switch/Sprite", "_guidString": ")" + guid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + guid +
         R"(", "localPosX": 2, "localPosY": -3.5, "isOn": )" + on + "}, " + fields + R"(}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Switch", "trnRight": "Switch", "fixedPositionWhenStart": false}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Off"}}]})" +
         children + "]}";
}

// The node must carry a SpriteRenderer, as the component is used without a check.
const std::string& SpriteOf(engine::Node& node) { return node.GetComponent<engine::SpriteRenderer>()->Sprite().key; }

// --- the air conditioner ---

constexpr const char* kAirGuid = "0b1ec7a1-2222-4222-8222-00000000b230";

std::string Air(bool savedOn) {
  return Switch(
      "Airconditioner", kAirGuid, savedOn,
      R"("sprOn": "On", "sprOff": "Off", "timeAnimation": 0.4, "audioOn": "audio/wash", "audioOff": "audio/cut")", "");
}

struct AirCase {
  const char* name;
  bool savedOn;
  bool tap;
  bool on;
  // The list runs from the room's opening, so a switch that was already on has its hum ahead of
  // the click. Clips that go on sounding are listed with a trailing ~, single sounds without it.
  Clips heard;  // since the room opened
  const char* anim;
  bool looping;
  Names queued;
  const char* later;  // what plays half a second on
};

TEST_F(ObjectsFixture, TheAirConditionerHumsWhileOnAndSwingsItsFlap) {
  // Third case traced: right after the tap openAnim runs unlooped with openAnimIdle queued behind
  // it, and half a second on, past the 0.4 of timeAnimation, openAnimIdle is the current clip.
  const std::vector<AirCase> cases = {
      {"opened on: blowing at once, humming",
       true,
       false,
       true,
       {"audio/wash~"},
       "openAnimIdle",
       true,
       {},
       "openAnimIdle"},
      {"opened off: shut and silent", false, false, false, {}, "closeAnimIdle", false, {}, "closeAnimIdle"},
      {"switched on: the flap swings open, then it blows",
       false,
       true,
       true,
       {"audio/wash~"},
       "openAnim",
       false,
       {"openAnimIdle"},
       "openAnimIdle"},
      {"switched off: a click, the flap swings shut and rests",
       true,
       true,
       false,
       {"audio/wash~", "audio/cut"},
       "closeAnim",
       false,
       {"closeAnimIdle"},
       "closeAnimIdle"},
  };
  for (const AirCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Air(c.savedOn));
    auto& air = Get<Airconditioner>("Switch");
    if (c.tap) Tap(kSwitchTap, 0.05);
    EXPECT_EQ(air.IsOn(), c.on);
    EXPECT_EQ(Heard(), c.heard);
    // The clip, its looping and the queue are read before the half second below passes; by then
    // the swing has given way to the resting or blowing clip.
    EXPECT_EQ(air.Track().Current(), c.anim);
    EXPECT_EQ(air.Track().IsLooping(), c.looping);
    EXPECT_EQ(air.Track().Queued(), c.queued);
    EXPECT_EQ(SpriteOf(Find("Switch/Sprite")), c.on ? "On" : "Off");
    Advance(0.5);
    EXPECT_EQ(air.Track().Current(), c.later);
    Advance(1.5);
    // Two seconds on, the looping openAnimIdle is still playing, whereas closeAnimIdle, which does
    // not loop, has come to its end.
    EXPECT_EQ(air.Track().IsPlaying(), c.on) << "blowing goes on, shut it rests";
    EXPECT_EQ(SavedIsOn(kAirGuid), c.on);
    Restart();
    // Opened with the first state again, not the present one: in the last case the scene says on
    // and the record says off, and the record has to win.
    OpenHouse(Air(c.savedOn));
    EXPECT_EQ(Get<Airconditioner>("Switch").IsOn(), c.on) << "after the game was closed";
    // There is no ClearHeard before this, as the expected list holds only what the reopened room
    // plays.
    EXPECT_EQ(Heard(), c.on ? Clips{"audio/wash~"} : Clips{}) << "the hum again, no click";
    Restart();
    // The reopened room is closed first, since closing writes its records and would undo this
    // clearing.
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

// --- the floor lamp ---

constexpr const char* kLampLivingGuid = "0b1ec7a1-2222-4222-8222-00000000b231";

std::string FloorLamp(bool savedOn) {
  // Glow starts inactive in either state, so a lamp opened on has to light it itself.
  return Switch(
      "Lamp", kLampLivingGuid, savedOn,
      R"("sprOn": "On", "sprOff": "Off", "objLight": "Switch/Glow", "audioOn": "audio/ting", "audioOff": "audio/cut")",
      R"(, {"name": "Glow", "active": false})");
}

struct LampCase {
  const char* name;
  bool savedOn;
  bool tap;
  bool on;
  Clips heard;
  const char* anim;
  bool looping;
};

TEST_F(ObjectsFixture, TheFloorLampGlowsExactlyWhileOn) {
  // Clip names are compared to the letter: the lamp rests in CloseAnimIdle with a capital C,
  // unlike the air conditioner's closeAnimIdle.
  const std::vector<LampCase> cases = {
      {"opened on: glowing, no click", true, false, true, {}, "openAnimIdle", true},
      {"opened off: dark, resting", false, false, false, {}, "CloseAnimIdle", false},
      {"switched on: a click, it lights up", false, true, true, {"audio/ting"}, "openAnim", false},
      {"switched off: a click, it dims", true, true, false, {"audio/cut"}, "closeAnim", false},
  };
  for (const LampCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(FloorLamp(c.savedOn));
    auto& lamp = Get<Lamp>("Switch");
    if (c.tap) Tap(kSwitchTap, 0.05);
    EXPECT_EQ(lamp.IsOn(), c.on);
    EXPECT_EQ(Find("Switch/Glow").ActiveSelf(), c.on);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(lamp.Track().Current(), c.anim);
    EXPECT_EQ(lamp.Track().IsLooping(), c.looping);
    EXPECT_EQ(SpriteOf(Find("Switch/Sprite")), c.on ? "On" : "Off");
    Advance(0.5);
    // Unlike the air conditioner, a lamp that was switched off keeps closeAnim as its current
    // clip; no resting clip takes over.
    EXPECT_EQ(lamp.Track().Current(), c.on ? "openAnimIdle" : c.anim) << "lit it glows on; dimmed it rests";
    Restart();
    OpenHouse(FloorLamp(c.savedOn));
    EXPECT_EQ(Find("Switch/Glow").ActiveSelf(), c.on) << "after the game was closed";
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

// --- the speaker pair ---

constexpr const char* kSpeakerGuid = "0b1ec7a1-2222-4222-8222-00000000b232";

std::string Speakers(bool savedOn) {
  // The boxes under test are Left and Right, each with its own sprite and emitter. Both emitters
  // have playOnAwake off, so notes in the air show that the speaker started them. timeAudioOn is
  // the wait between the jingle and the tune.
  return Switch("Speaker", kSpeakerGuid, savedOn,
                R"("skeletonAnim1": "Switch/Left", "skeletonAnim2": "Switch/Right", "parMusic1": "Switch/Left/Notes",
                   "parMusic2": "Switch/Right/Notes", "sprOn": "On", "sprOff": "Off", "audioOn": "audio/on",
                   "audioLoop": "audio/loop", "audioOff": "audio/off", "timeAudioOn": 0.4)",
                R"(, {"name": "Left", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Off"}}],
                      "children": [{"name": "Notes", "components": [{"type": "ParticleEmitter", "fields": {"ratePerSecond": 4, "playOnAwake": false}}]}]},
                   {"name": "Right", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Off"}}],
                      "children": [{"name": "Notes", "components": [{"type": "ParticleEmitter", "fields": {"ratePerSecond": 4, "playOnAwake": false}}]}]})");
}

struct SpeakerCase {
  const char* name;
  bool savedOn;
  std::vector<double> taps;  // seconds after the room opened
  bool on;
  Clips heard;  // by one second after the last tap
};

TEST_F(ObjectsFixture, TheSpeakersPlayTheirJingleThenTheTuneAndStopTogether) {
  // In the fourth case the second tap comes at 0.2, inside the 0.4 seconds of timeAudioOn, so the
  // tune that was due must be called off.
  const std::vector<SpeakerCase> cases = {
      {"opened on: the tune at once", true, {}, true, {"audio/loop~"}},
      {"opened off: silent", false, {}, false, {}},
      {"switched on: the jingle, then the tune", false, {0.0}, true, {"audio/on", "audio/loop~"}},
      {"switched off before the jingle ends: no tune follows", false, {0.0, 0.2}, false, {"audio/on", "audio/off"}},
      {"switched off while the tune plays", true, {0.0}, false, {"audio/loop~", "audio/off"}},
  };
  for (const SpeakerCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Speakers(c.savedOn));
    auto& speaker = Get<Speaker>("Switch");
    double now = 0.0;
    for (double t : c.taps) {
      if (t > now) Advance(t - now);
      Tap(kSwitchTap, 0.05);
      // A tap is counted as 0.1 seconds, so after the tap at 0.0 only another 0.1 is advanced to
      // reach the one at 0.2.
      now = t + 0.1;
    }
    // Long enough for the 0.4 second wait to run out, so a tune left waiting after the switch-off
    // would show up in the list of sounds.
    Advance(1.0);
    EXPECT_EQ(speaker.IsOn(), c.on);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_FALSE(speaker.IsWaitingForLoop());
    for (const char* box : {"Switch/Left", "Switch/Right"}) {
      SCOPED_TRACE(box);
      EXPECT_EQ(SpriteOf(Find(box)), c.on ? "On" : "Off");
      EXPECT_EQ(Find(std::string(box) + "/Notes").GetComponent<engine::ParticleEmitter>()->IsEmitting(), c.on);
    }
    EXPECT_EQ(speaker.Track1().Current(), c.on ? "on" : "off");
    EXPECT_EQ(speaker.Track2().Current(), speaker.Track1().Current()) << "the boxes move together";
    EXPECT_EQ(speaker.Track1().IsPlaying(), c.on) << "thumping on while on";
    EXPECT_EQ(SavedIsOn(kSpeakerGuid), c.on);
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

// --- the game pad ---

constexpr const char* kPadGuid = "0b1ec7a1-2222-4222-8222-00000000b207";

std::string Pad(int indexSprite) {
  // The pad has no touch box; the test drives it through AnimOn alone. The colour index is written
  // both on the component and in objectData. Using starts inactive and without a sprite, so a lit
  // look seen there was put there by the pad.
  return std::string(R"({"name": "Pad", "position": [2, -3.5], "components": [{"type": "AudioSource"},
      {"type": "GamingHandle", "fields": {"objectID": 207, "isStaticObject": true, "spriteRender": "Pad/Sprite",
        "indexSprite": )" +
                     std::to_string(indexSprite) + R"(,
        "spriteUsingRender": "Pad/Using", "spriteIndex": ["PadRed", "PadBlue"], "sprUsing": ["PadRedLit", "PadBlueLit"],
        "_guidString": ")") +
         kPadGuid + R"(", "objectData": {"objectID": 207, "isStaticObject": true, "guidObject": ")" + kPadGuid +
         R"(", "localPosX": 2, "localPosY": -3.5, "indexSprite": )" + std::to_string(indexSprite) + R"(}}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "PadRed"}}]},
                 {"name": "Using", "active": false, "components": [{"type": "SpriteRenderer"}]}]})";
}

struct PadCase {
  const char* name;
  int indexSprite;
  const char* resting;
  const char* lit;
};

TEST_F(ObjectsFixture, TheGamePadShowsItsLitLookOfItsColourWhilePlayedWith) {
  // Both sprite lists hold two entries, so index 7 is past their end, and each renderer is
  // expected to keep what the scene gave it.
  const std::vector<PadCase> cases = {
      {"the first colour", 0, "PadRed", "PadRedLit"},
      {"the second colour", 1, "PadBlue", "PadBlueLit"},
      {"a colour the pad lacks keeps the authored look", 7, "PadRed", ""},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Pad(c.indexSprite));
    auto& pad = Get<GamingHandle>("Pad");
    engine::Node& resting = Find("Pad/Sprite");
    engine::Node& using_ = Find("Pad/Using");
    EXPECT_EQ(SpriteOf(resting), c.resting);
    // The lit sprite is in place while its node is still hidden, so playing with the pad only has
    // to swap the two nodes.
    EXPECT_EQ(SpriteOf(using_), c.lit);
    EXPECT_TRUE(resting.ActiveSelf());
    EXPECT_FALSE(using_.ActiveSelf());
    // What the character's "gaming" emote and its hands at rest call.
    EmoteGamePad& asPad = pad;
    // Exactly one of the two looks is active at a time. The swap is expected for index 7 as well,
    // where Using was given no sprite to show.
    asPad.AnimOn(true);
    EXPECT_FALSE(resting.ActiveSelf());
    EXPECT_TRUE(using_.ActiveSelf());
    asPad.AnimOn(false);
    EXPECT_TRUE(resting.ActiveSelf());
    EXPECT_FALSE(using_.ActiveSelf());
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

}  // namespace
}  // namespace objectstest
