// The entertainment corner: which video the television shows as the controller and the dance
// carpet are switched, the carpet staying on while someone dances, and all of it coming back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/FrameSequencePlayer.h"
#include "game/objects/household/living/EntertainmentCorner.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr const char* kTvGuid = "0b1ec7a1-2222-4222-8222-00000000e001";
constexpr const char* kPadGuid = "0b1ec7a1-2222-4222-8222-00000000e002";
constexpr const char* kCarpetGuid = "0b1ec7a1-2222-4222-8222-00000000e003";

// Returns the inside of a "fields" object without its braces, so a caller opens the brace itself
// and goes on with a comma. The guid and the kind each appear twice, on the component and in its
// objectData, and one argument feeds both places so that they cannot drift apart.
std::string Static(const char* guid, int kind) {
  return std::string(R"("_guidString": ")") + guid + R"(", "objectData": {"objectID": )" + std::to_string(kind) +
         R"(, "isStaticObject": true, "guidObject": ")" + guid + R"("}, "objectID": )" + std::to_string(kind) +
         R"(, "isStaticObject": true, "isHaveStateOnOff": true)";
}

// Each video is named by its first frame; the carpet has one video more than it dances to.
std::string Corner() {
  // The three objects refer to one another by node name, so renaming a node here means changing
  // each path that leads to it. No isOn is written for any of them, so an object found on was
  // switched on or came back from a saved record.
  return R"({"name": "Tv", "position": [0, -1], "components": [{"type": "AudioSource"}, {"type": "EntertainmentTV",
      "fields": {)" +
         Static(kTvGuid, 0) + R"(, "objectPS5": "Pad", "objectCarpet": "Carpet", "objVideoPlay": "Tv/Play",
        "objLight": "Tv/Light", "audioOn": "audio/on", "audioOff": "audio/off",
        "videoNormal": ["Tv-News", "Tv-News2"], "videoPs5": ["Tv-Game"],
        "videoCarpet": [["Tv-Dance0"], ["Tv-Dance1"], ["Tv-Dance2"], ["Tv-Dance3"]], "videoPlayerTV": "Tv/Play"}}],
    "children": [{"name": "Play", "components": [{"type": "SpriteRenderer"},
      {"type": "FrameSequencePlayer", "fields": {"playOnAwake": false}}]}, {"name": "Light"}]},
    {"name": "Pad", "position": [2, -3], "components": [{"type": "AudioSource"}, {"type": "PS5Controller", "fields": {)" +
         Static(kPadGuid, 0) + R"(, "entertainmentTV": "Tv", "objOn": "Pad/Lit", "audioOn": "audio/open",
        "audioOff": "audio/close"}}], "children": [{"name": "Lit"}]},
    {"name": "Carpet", "position": [-3, -3.5], "components": [{"type": "AudioSource"}, {"type": "CarpetAudition",
      "fields": {)" +
         Static(kCarpetGuid, 613) +
         R"(, "isHaveChildren": true, "capacityMax": 10, "trnContainChildren": "Carpet/Contain",
        "objectTV": "Tv", "objOn": "Carpet/Lights", "audioOn": ["audio/loop", "audio/wash", "audio/cook"]}}],
    "children": [{"name": "Contain"}, {"name": "Lights"}]})";
}

class EntertainmentCorner : public ObjectsFixture {
 protected:
  EntertainmentTV& Tv() { return Get<EntertainmentTV>("Tv"); }
  PS5Controller& Pad() { return Get<PS5Controller>("Pad"); }
  CarpetAudition& Carpet() { return Get<CarpetAudition>("Carpet"); }

  // "off", or the first frame of the video on the screen, as the player shows it.
  std::string Screen() {
    EntertainmentTV& tv = Tv();
    if (!tv.IsOn()) return "off";
    const auto* player = Find("Tv/Play").GetComponent<engine::FrameSequencePlayer>();
    // Must come before front() is read below, which has no meaning on an empty list.
    if (tv.ShownVideo() == nullptr || player->Frames().empty()) return "nothing";
    // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(player->IsPlaying());
    // rfind with position 0 tests for a prefix below: "Tv-Dance2" becomes "dance", while
    // "Tv-Dance3" keeps its own name and so fails a comparison with "dance".
    const std::string first = player->Frames().front().key;
    // Every dance video counts as one: which of them is chosen is left to chance.
    return first.rfind("Tv-Dance", 0) == 0 && first != "Tv-Dance3" ? "dance" : first;
  }

  // A tap's switch: the other way from how the object is.
  static void Toggle(ObjectBase& object) {
    if (object.IsOn()) {
      object.OffState(false);
    } else {
      object.OnState(false);
    }
  }
};

struct Step {
  char what;  // 't' television, 'p' controller, 'c' carpet: toggled as a tap does
  const char* screen;
};

struct VideoCase {
  const char* name;
  // Played in order in one open room, so each expected screen rests on all the steps before it.
  std::vector<Step> steps;
};

TEST_F(EntertainmentCorner, TheVideoFollowsTheLastChangeTheCarpetBeforeTheController) {
  // Traced for the third case: the carpet turns the television on to a dance, the controller comes
  // on without changing the picture, the carpet going off uncovers the game since the controller
  // is still on, and the controller off leaves the programme. In no case does switching off the
  // carpet or the controller turn the television off.
  const std::vector<VideoCase> cases = {
      {"the television alone shows its programme", {{'t', "Tv-News"}, {'t', "off"}}},
      {"the controller turns the television on to the game, and back to the programme",
       {{'p', "Tv-Game"}, {'p', "Tv-News"}}},
      {"the carpet turns it on to a dance; the controller leaves the dance; the carpet off: the game",
       {{'c', "dance"}, {'p', "dance"}, {'c', "Tv-Game"}, {'p', "Tv-News"}}},
      {"the controller off under the carpet keeps the dance; the carpet off: the programme",
       {{'p', "Tv-Game"}, {'c', "dance"}, {'p', "dance"}, {'c', "Tv-News"}}},
      {"the television switched on again picks the dance while the carpet is on",
       {{'c', "dance"}, {'t', "off"}, {'t', "dance"}}},
      {"switching the others off leaves a television that is off, off",
       {{'p', "Tv-Game"}, {'c', "dance"}, {'t', "off"}, {'p', "off"}, {'c', "off"}}},
  };
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Corner());
    Advance(0.2);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(std::string(1, step.what));
      // Without the casts the branches would be of three different classes, with no common type
      // for the conditional to settle on. A letter other than 't' or 'p' picks the carpet.
      ObjectBase& object = step.what == 't'   ? static_cast<ObjectBase&>(Tv())
                           : step.what == 'p' ? static_cast<ObjectBase&>(Pad())
                                              : static_cast<ObjectBase&>(Carpet());
      Toggle(object);
      EXPECT_EQ(Screen(), step.screen);
      EXPECT_EQ(Find("Tv/Light").ActiveSelf(), Tv().IsOn());
    }
    Restart();
    // Restart writes the room as it was left, so the empty records go in after it. Stored earlier
    // they would be overwritten, and the next case would open with this one's switches.
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

TEST_F(EntertainmentCorner, TheCarpetDancesOnlyToItsFirstVideosAndTunes) {
  OpenHouse(Corner());
  Advance(0.2);
  // The choice is random, hence the repeats. If all four videos were drawn evenly, 24 rounds would
  // miss the fourth with a chance of 0.75^24, about one in a thousand; the third tune would slip
  // by even more rarely, at (2/3)^24.
  for (int i = 0; i < 24; ++i) {
    ClearHeard();
    Carpet().OnState(false);
    EXPECT_EQ(Screen(), "dance");
    const Clips heard = Heard();
    ASSERT_FALSE(heard.empty());
    // Only the first sound is judged: in the first round the same call also turns the television
    // on, which has a sound of its own.
    EXPECT_TRUE(heard.front() == "audio/loop~" || heard.front() == "audio/wash~") << heard.front();
    Carpet().OffState(false);
  }
}

struct DanceCase {
  const char* name;
  std::vector<std::string> anims;  // of the characters on the carpet
  bool staysOn;
};

TEST_F(EntertainmentCorner, TheCarpetRefusesToStopWhileSomeoneOnItDances) {
  // One dancer is enough to hold the carpet on, whatever the others do; being on the carpet
  // without a dance animation is not.
  const std::vector<DanceCase> cases = {
      {"nobody on it", {}, false},
      {"one standing still", {"idle"}, false},
      {"one just put on, no animation yet", {""}, false},
      {"one dancing", {"dance_1"}, true},
      {"one still, one dancing", {"idle", "dance_2"}, true},
  };
  for (const DanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Corner());
    Advance(0.2);
    Carpet().OnState(false);
    std::vector<ObjectBase*> dancers;
    for (std::size_t i = 0; i < c.anims.size(); ++i) {
      ObjectBase* dancer = PutInto(Carpet(), "Character");
      ASSERT_NE(dancer, nullptr);
      dancers.push_back(dancer);
    }
    // Set after all are on: being put down sets a character's own posture.
    for (std::size_t i = 0; i < dancers.size(); ++i) dancers[i]->SetCurrentAnim(c.anims[i]);
    // Drops the sounds of starting the carpet and putting the characters down, so that what is
    // heard next comes from the attempted stop alone.
    ClearHeard();
    Carpet().OffState(false);
    EXPECT_EQ(Carpet().IsOn(), c.staysOn);
    EXPECT_EQ(Find("Carpet/Lights").ActiveSelf(), c.staysOn);
    EXPECT_EQ(Screen(), c.staysOn ? "dance" : "Tv-News");
    if (c.staysOn) {
      EXPECT_EQ(Heard(), Clips{}) << "a refused stop is silent";
    }
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

TEST_F(EntertainmentCorner, TheCornerComesBackAsItWasLeft) {
  OpenHouse(Corner());
  Advance(0.2);
  Pad().OnState(false);
  Carpet().OnState(false);
  ASSERT_EQ(Screen(), "dance");
  Restart();
  ClearHeard();
  // The scene text is the same as before and says nothing of being on, so the states checked below
  // can come only from the saved records.
  OpenHouse(Corner());
  Advance(0.2);
  EXPECT_TRUE(Pad().IsOn());
  EXPECT_TRUE(Find("Pad/Lit").ActiveSelf());
  EXPECT_TRUE(Carpet().IsOn());
  EXPECT_EQ(Screen(), "dance");
  const Clips heard = Heard();
  // The screen's own sound and a dance tune; the controller does not click on its way back.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "audio/on"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "audio/open"), 0);
  EXPECT_TRUE(std::count(heard.begin(), heard.end(), "audio/loop~") +
                  std::count(heard.begin(), heard.end(), "audio/wash~") ==
              1);
  // Off is kept too: the controller off comes back off with the television on its programme.
  Pad().OffState(false);
  Carpet().OffState(false);
  Restart();
  OpenHouse(Corner());
  Advance(0.2);
  EXPECT_FALSE(Pad().IsOn());
  EXPECT_FALSE(Carpet().IsOn());
  EXPECT_EQ(Screen(), "Tv-News");
}

TEST_F(EntertainmentCorner, ShortListsPlayWhatTheyHave) {
  // No dance videos and a single tune.
  std::string corner = Corner();
  const std::string videos = R"("videoCarpet": [["Tv-Dance0"], ["Tv-Dance1"], ["Tv-Dance2"], ["Tv-Dance3"]])";
  const std::string tunes = R"("audioOn": ["audio/loop", "audio/wash", "audio/cook"])";
  // The two texts must match Corner() to the letter. Without these checks a change there would
  // hand npos to replace, which throws out_of_range.
  ASSERT_NE(corner.find(videos), std::string::npos);
  ASSERT_NE(corner.find(tunes), std::string::npos);
  corner.replace(corner.find(videos), videos.size(), R"("videoCarpet": [])");
  // The full list holds this tune third, where the carpet does not play it; alone in the list it
  // is first and must be played.
  corner.replace(corner.find(tunes), tunes.size(), R"("audioOn": ["audio/cook"])");
  OpenHouse(corner);
  Advance(0.2);
  ClearHeard();
  Carpet().OnState(false);
  EXPECT_TRUE(Tv().IsOn());
  EXPECT_EQ(Screen(), "nothing") << "no dance video: a blank screen, not another video";
  const Clips heard = Heard();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "audio/cook~"), 1);
  Carpet().OffState(false);
  EXPECT_EQ(Screen(), "Tv-News");
}

}  // namespace
}  // namespace objectstest
