// The study computer: its tower, its screen and its speakers, tapped in turn as a child would, and
// the room opened again after each story.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/household/study/Computer.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// These guids tie each part to its saved record: ExpectState() reads the flags by them, and the
// last test stores records under them.
constexpr const char* kCaseGuid = "0b1ec7a1-2222-4222-8222-00000000c701";
constexpr const char* kScreenGuid = "0b1ec7a1-2222-4222-8222-00000000c702";
constexpr const char* kSpeakerGuid = "0b1ec7a1-2222-4222-8222-00000000c703";

// Up in the free air of the fixture's room, away from its appliances.
constexpr glm::vec2 kCaseTap{-3.0f, 2.5f};
// Parts stand at height 2 with a 1 by 1 box offset 0.5 upwards, so 2.5 is the middle of each box.
// They are 3 apart, which keeps a tap from reaching two of them.
constexpr glm::vec2 kScreenTap{0.0f, 2.5f};
constexpr glm::vec2 kSpeakerTap{3.0f, 2.5f};

// Builds one static, switchable part. The component text must stop inside its open "fields"
// object, without a trailing comma or closing braces: the shared fields are appended to it and the
// three braces after the guid close "objectData", "fields" and the component. An empty children
// text gives an empty list.
std::string Part(const char* name, float x, const char* guid, const std::string& component,
                 const std::string& children) {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 2], "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 1.0], "offset": [0, 0.5]}}, )" +
         component + R"(, "objectID": 0, "isStaticObject": true, "isHaveStateOnOff": true, "_guidString": ")" + guid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + guid + R"("}}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": ")" +
         name + R"(", "trnRight": ")" + name + R"("}}], "children": [)" + children + "]}";
}

// Clips: the tower on/off "on"/"off", the screen "open"/"close", the speakers' start "ting", their
// tune "loop" (after 0.4 s) and their stop "cut".
std::string Nodes() {
  // The tower names the screen and the speakers, and the speakers name the tower, so these node
  // names must match across the three parts. No part is given an "isOn", which leaves the saved
  // records to decide the state when the room opens again.
  return Part("Case", -3, kCaseGuid,
              R"({"type": "ComputerCase", "fields": {"baseScreen": "Screen", "baseSpeaker": "Speaker",
        "audioOn": "audio/on", "audioOff": "audio/off")",
              "") +
         ", " +
         Part("Screen", 0, kScreenGuid,
              R"({"type": "LightObject", "fields": {"objLightOn": "Screen/Picture", "audioOn": "audio/open",
        "audioOff": "audio/close")",
              R"({"name": "Picture", "active": false})") +
         ", " +
         Part("Speaker", 3, kSpeakerGuid,
              R"({"type": "StudySpeaker", "fields": {"objectCase": "Case", "skeletonAnim1": "Speaker/Left",
        "skeletonAnim2": "Speaker/Right", "sprConeOn": "Cone-On", "sprConeOff": "Cone", "audioOn": "audio/ting",
        "audioLoop": "audio/loop", "audioOff": "audio/cut", "timeAudioOn": 0.4)",
              R"({"name": "Left", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Cone"}}]},
      {"name": "Right", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Cone"}}]})");
}

// Rows fill this by position, so the order tower, screen, speakers matters.
struct State {
  bool caseOn;
  bool screenOn;
  bool speakerOn;
};

struct ComputerStory {
  const char* name;
  std::vector<glm::vec2> taps;
  State after;
  // Sounds of the taps alone, as the list is cleared once the room has opened.
  Clips heard;
  Clips heardReopened;  // the room opened again on what was saved
  // Differs from the state after the taps in one story: tower on and screen off comes back with
  // both on, because the running tower lights the screen.
  State reopened;
};

class StudyComputer : public ObjectsFixture {
 protected:
  // Compares the live parts first and then their saved flags, so a part that switches without
  // updating its record fails here. The screen is fetched as ObjectBase since only IsOn() is
  // needed from it.
  void ExpectState(const State& want) {
    EXPECT_EQ(Get<ComputerCase>("Case").IsOn(), want.caseOn);
    EXPECT_EQ(Get<ObjectBase>("Screen").IsOn(), want.screenOn);
    EXPECT_EQ(Find("Screen/Picture").ActiveSelf(), want.screenOn) << "the picture shows while the screen is on";
    auto& speaker = Get<StudySpeaker>("Speaker");
    EXPECT_EQ(speaker.IsOn(), want.speakerOn);
    const char* cone = want.speakerOn ? "Cone-On" : "Cone";
    EXPECT_EQ(Get<engine::SpriteRenderer>("Speaker/Left").Sprite().key, cone);
    EXPECT_EQ(Get<engine::SpriteRenderer>("Speaker/Right").Sprite().key, cone);
    // Both conditions are needed: the start and stop clips may still be playing on this source,
    // but they do not loop.
    EXPECT_EQ(speaker.audioSource->IsPlaying() && speaker.audioSource->Loop(), want.speakerOn)
        << "the tune loops exactly while the speakers are on";
    EXPECT_EQ(SavedIsOn(kCaseGuid), want.caseOn);
    EXPECT_EQ(SavedIsOn(kScreenGuid), want.screenOn);
    EXPECT_EQ(SavedIsOn(kSpeakerGuid), want.speakerOn);
  }
};

// Each story taps the parts in order, checks them, then reopens the room and checks again. With
// tower, speakers, tower, the first tap also lights the screen, the second starts the tune, and
// the third stops the speakers before the tower's own off sound, hence "audio/cut" ahead of
// "audio/off". The screen is left lit, as the tower only ever switches it on.
TEST_F(StudyComputer, TheSpeakersPlayOnlyThroughARunningComputerAndTheScreenFollowsTheTowerOn) {
  const std::vector<ComputerStory> cases = {
      {"speakers tapped with the computer off: nothing at all",
       {kSpeakerTap},
       {false, false, false},
       {},
       {},
       {false, false, false}},
      {"computer on, then the speakers: the screen lights and the tune plays after the start",
       {kCaseTap, kSpeakerTap},
       {true, true, true},
       {"audio/on", "audio/open", "audio/ting", "audio/loop~"},
       {"audio/loop~"},
       {true, true, true}},
      {"computer off while they play: the speakers stop, the screen stays on",
       {kCaseTap, kSpeakerTap, kCaseTap},
       {false, true, false},
       {"audio/on", "audio/open", "audio/ting", "audio/loop~", "audio/cut", "audio/off"},
       {},
       {false, true, false}},
      {"a screen switched off by hand lights again when the computer comes on again",
       {kCaseTap, kScreenTap, kCaseTap, kCaseTap},
       {true, true, false},
       {"audio/on", "audio/open", "audio/close", "audio/off", "audio/on", "audio/open"},
       {},
       {true, true, false}},
      {"computer on, screen off by hand: as the room opens again the running computer lights it",
       {kCaseTap, kScreenTap},
       {true, false, false},
       {"audio/on", "audio/open", "audio/close"},
       {"audio/open"},
       {true, true, false}},
      {"a lit screen is left as it is when the computer comes on",
       {kScreenTap, kCaseTap},
       {true, true, false},
       {"audio/open", "audio/on"},
       {},
       {true, true, false}},
      {"speakers off by hand, then the computer off: only the tower sounds",
       {kCaseTap, kSpeakerTap, kSpeakerTap, kCaseTap},
       {false, true, false},
       {"audio/on", "audio/open", "audio/ting", "audio/loop~", "audio/cut", "audio/off"},
       {},
       {false, true, false}},
  };
  for (const ComputerStory& c : cases) {
    SCOPED_TRACE(c.name);
    // Each story starts from an empty saved room, otherwise the parts would open in the state the
    // previous story left.
    StoreRoom("GameRoom1", RecordDictionary());
    OpenHouse(Nodes());
    Advance(0.3);
    ClearHeard();
    for (const glm::vec2 at : c.taps) {
      Tap(at, 0.02);
      // Longer than the speakers' "timeAudioOn" of 0.4 s, so the tune has taken over from the
      // start clip before the next tap or check.
      Advance(0.6);
    }
    EXPECT_EQ(Heard(), c.heard);
    ExpectState(c.after);

    Restart();
    OpenHouse(Nodes());
    Advance(0.6);
    // Needs no clearing first, because reading Heard() above emptied the list. Speakers saved on
    // go straight to the loop, without "audio/ting".
    EXPECT_EQ(Heard(), c.heardReopened);
    ExpectState(c.reopened);
    Restart();
  }
}

TEST_F(StudyComputer, SpeakersSavedOnOverAComputerSavedOffDoNotPlayWhenTheRoomOpens) {
  // Such a save is not made by play (the tower off stops the speakers), but an older or damaged one
  // may hold it: the speakers stay quiet, and the tower, taking back its off state, switches them off.
  RecordDictionary stored;
  for (const char* guid : {kCaseGuid, kScreenGuid, kSpeakerGuid}) {
    ObjectData record = worldtest::Record(ObjectID::ID::None, 0, 2, "", guid);
    record.isStaticObject = true;
    // This compares pointers, not text. It works because the loop runs over the very constants;
    // guids copied into strings would need a comparison by content.
    record.isOn = guid == kSpeakerGuid;
    stored.Set(guid, record);
  }
  StoreRoom("GameRoom1", stored);
  OpenHouse(Nodes());
  Advance(0.6);
  // Exactly one stop clip: neither the start clip nor the tune is heard, and the tower takes back
  // its off state without a sound of its own.
  EXPECT_EQ(Heard(), (Clips{"audio/cut"}));
  ExpectState({false, false, false});
}

}  // namespace
}  // namespace objectstest
