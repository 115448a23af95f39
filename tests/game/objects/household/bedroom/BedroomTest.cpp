// The bedroom's switches that do more than switch: the robot vacuum cleaner goes quiet while held
// and carries on once put down; the desk lamp's beam shines the way the lamp faces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/bedroom/RobotVacuumCleaner.h"
#include "game/objects/household/bedroom/StudyDeskLamp.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr const char* kCleanerGuid = "0b1ec7a1-2222-4222-8222-00000000b105";
constexpr const char* kDeskLampGuid = "0b1ec7a1-2222-4222-8222-00000000b112";

// Returns bare fields for splicing, with the GUID in both places it is needed. It leaves out
// isHaveStateOnOff, so each caller adds that itself.
std::string StaticFields(const char* guid, float x, float y) {
  return std::string(R"("objectID": 0, "isStaticObject": true, "_guidString": ")") + guid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + guid + R"(", "localPosX": )" +
         std::to_string(x) + R"(, "localPosY": )" + std::to_string(y) + "}";
}

// It has neither a collider nor a drag component, so the tests call the pick-up and put-down
// handlers directly instead of using a finger. The light starts inactive and stands for the
// running look.
std::string Cleaner() {
  return R"({"name": "Cleaner", "position": [-2, -3.5], "components": [{"type": "AudioSource"},
      {"type": "RobotVacuumCleaner", "fields": {)" +
         StaticFields(kCleanerGuid, -2, -3.5f) + R"(, "isHaveStateOnOff": true, "objOn": "Cleaner/Light",
        "audioLoop": "audio/loop", "audioEnd": "audio/off"}}],
    "children": [{"name": "Light", "active": false}]})";
}

// The glow and the two beams are separate children, all inactive at first, so a test can tell
// "lit" apart from "which way it shines".
std::string DeskLamp() {
  return R"({"name": "DeskLamp", "position": [2, 0], "components": [{"type": "AudioSource"},
      {"type": "StudyDeskLamp", "fields": {)" +
         StaticFields(kDeskLampGuid, 2, 0) + R"(, "isHaveStateOnOff": true, "objLightOn": "DeskLamp/Glow",
        "objLightLeft": "DeskLamp/BeamLeft", "objLightRight": "DeskLamp/BeamRight", "audioOn": "audio/on",
        "audioOff": "audio/off"}}],
    "children": [{"name": "Glow", "active": false}, {"name": "BeamLeft", "active": false},
      {"name": "BeamRight", "active": false}]})";
}

class Bedroom : public ObjectsFixture {};

// startOn is also the expected switch state and saved state at the end, since holding must not
// change either. running describes only the light, so a held cleaner can be on and yet not
// running.
struct CleanerCase {
  const char* name;
  bool startOn;  // switched on live before the steps
  bool pickUp;   // a finger takes it
  bool putDown;  // and lets it go again
  bool running;  // its running look afterwards
  Clips heard;   // after the switch-on
};

TEST_F(Bedroom, TheCleanerGoesQuietWhileHeldAndCarriesOnOncePutDown) {
  const std::vector<CleanerCase> cases = {
      {"running, picked up: quiet but still on", true, true, false, false, {}},
      {"running, picked up and put down: runs again, no switch sound", true, true, true, true, {"audio/loop~"}},
      {"off, picked up and put down: stays off and silent", false, true, true, false, {}},
  };
  for (const CleanerCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Cleaner());
    auto& cleaner = Get<RobotVacuumCleaner>("Cleaner");
    if (c.startOn) {
      cleaner.OnState(false);
    } else {
      // Sets the off state explicitly, so the row does not depend on a record kept from the row
      // before, which uses the same GUID.
      cleaner.OffState(true);
    }
    // Drops the sound of the switch-on, leaving only what picking up and putting down cause.
    ClearHeard();
    if (c.pickUp) cleaner.OnChangeStateDrag();
    // Checked between the two steps, so a cleaner that keeps running in the hand fails even if its
    // final state is right.
    EXPECT_FALSE(Find("Cleaner/Light").ActiveSelf()) << "nothing runs while it is held";
    if (c.putDown) cleaner.OnDropped();
    Frames(1);
    EXPECT_EQ(cleaner.IsOn(), c.startOn) << "holding it never switches it";
    EXPECT_EQ(SavedIsOn(kCleanerGuid), c.startOn);
    EXPECT_EQ(Find("Cleaner/Light").ActiveSelf(), c.running);
    EXPECT_EQ(Heard(), c.heard);
    Restart();
  }
}

// The end sound belongs to a live switch-off, after the loop has begun. Picking the cleaner up
// also stops it, but there the table expects no sound at all.
TEST_F(Bedroom, SwitchedOffLiveTheCleanerWindsDownAudibly) {
  OpenHouse(Cleaner());
  auto& cleaner = Get<RobotVacuumCleaner>("Cleaner");
  cleaner.OnState(false);
  cleaner.OffState(false);
  EXPECT_EQ(Heard(), (Clips{"audio/loop~", "audio/off"}));
  EXPECT_FALSE(Find("Cleaner/Light").ActiveSelf());
  EXPECT_FALSE(SavedIsOn(kCleanerGuid));
}

// turned is the facing the lamp ends with, in every row. A row with turnWhileOn must also have on
// set, because that path lights the lamp without looking at on.
struct BeamCase {
  const char* name;
  bool on;
  bool turned;       // the lamp faces the other way
  bool turnWhileOn;  // turned after it was lit
  bool left;
  bool right;
};

TEST_F(Bedroom, TheDeskLampShinesTheWayItFaces) {
  const std::vector<BeamCase> cases = {
      {"lit, facing its default way", true, false, false, true, false},
      {"lit, then turned: the beam swings over", true, true, true, false, true},
      {"turned, then lit", true, true, false, false, true},
      {"turned back while lit", true, false, true, true, false},
      {"off: no beam either way", false, true, false, false, false},
  };
  for (const BeamCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(DeskLamp());
    auto& lamp = Get<StudyDeskLamp>("DeskLamp");
    if (c.turnWhileOn) {
      // Starts from the opposite facing, so the last flip is a real turn while lit. For "turned
      // back while lit", turned is false: the lamp is flipped, lit, then flipped back, and the
      // left beam must show.
      lamp.FlipObject(!c.turned);
      lamp.OnState(false);
      lamp.FlipObject(c.turned);
    } else {
      lamp.FlipObject(c.turned);
      if (c.on) {
        lamp.OnState(false);
      } else {
        lamp.OffState(true);
      }
    }
    // The glow follows the switch alone; the facing only decides between the beams. An unlit lamp
    // shows neither beam even when turned.
    EXPECT_EQ(Find("DeskLamp/Glow").ActiveSelf(), c.on);
    EXPECT_EQ(Find("DeskLamp/BeamLeft").ActiveSelf(), c.left);
    EXPECT_EQ(Find("DeskLamp/BeamRight").ActiveSelf(), c.right);
    Restart();
  }
}

}  // namespace
}  // namespace objectstest
