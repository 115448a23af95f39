// The bedroom's wall lamp and LEDs. The lamp's light follows its motion's "OnOff" event when
// switched by a finger and is there at once when the room opens; the LEDs glow while on, and the
// sweet one lights up in its starting look first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "game/objects/household/bedroom/BedroomLights.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// Each GUID goes into its object's fields and is also what SavedIsOn looks up, so a test reads the
// record of exactly that object. The two LEDs share one house and need different GUIDs.
constexpr const char* kLampGuidBedroom = "0b1ec7a1-2222-4222-8222-00000000b1a1";
constexpr const char* kLedGuid = "0b1ec7a1-2222-4222-8222-00000000b1a2";
constexpr const char* kSweetGuid = "0b1ec7a1-2222-4222-8222-00000000b1a3";
// Lies inside both touch shapes. From the lamp's y of 2 and the 0.5 offset, the small box spans
// 2.0 to 3.0 and the large one 1.8 to 3.2, so y 2.3 hits whichever is in use.
constexpr glm::vec2 kWallLampTap{-3.0f, 2.3f};

// Returns bare fields without braces, to be spliced into a component's "fields"; the caller adds
// the comma for whatever follows. The GUID must be the same in both places, and x and y must
// repeat the node's own position.
std::string Static(const char* guid, float x, float y) {
  return std::string(R"("objectID": 0, "isStaticObject": true, "isHaveStateOnOff": true, "_guidString": ")") + guid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + guid + R"(", "localPosX": )" +
         std::to_string(x) + R"(, "localPosY": )" + std::to_string(y) + "}";
}

// Names the object's own node as both left and right, so these objects need no extra child nodes
// for dragging.
std::string Drag(const std::string& path) {
  return R"({"type": "DragAndDrop2D", "fields": {"trnLeft": ")" + path + R"(", "trnRight": ")" + path +
         R"(", "fixedPositionWhenStart": false}})";
}

// The wall lamp at (-3, 2): touched by a small shape while off and a larger one while lit.
std::string WallLamp() {
  // The light child starts inactive and the sprite starts as "Lamp", so a lit look in a test can
  // only come from the lamp's own switching or its saved record. The tests step 0.35 s to get past
  // the 0.3 of timeAnimation; change the two together.
  return R"({"name": "WallLamp", "position": [-3, 2], "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 1.0], "offset": [0, 0.5]}},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 1.4], "offset": [0, 0.5]}},
      {"type": "LampBedRoom", "fields": {)" +
         Static(kLampGuidBedroom, -3, 2) + R"(, "spriteRender": "WallLamp/Sprite", "sprOpen": "Lamp-On",
        "sprClose": "Lamp", "timeAnimation": 0.3, "objLight": "WallLamp/Light", "audioOn": "audio/on",
        "audioOff": "audio/off"}}, )" +
         Drag("WallLamp") + R"(],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Lamp"}}]},
      {"name": "Light", "active": false}]})";
}

// Builds either kind of LED. The name doubles as the root of the child paths, so the node must
// stand at the top level. Extra fields in more must begin with a comma, since they are added
// straight after audioOff.
std::string LedNode(const char* name, const char* type, const char* guid, float x, const std::string& more) {
  const std::string n = name;
  return R"({"name": ")" + n + R"(", "position": [)" + std::to_string(x) + R"(, 3], "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 1.0]}},
      {"type": ")" +
         type + R"(", "fields": {)" + Static(guid, x, 3) + R"(, "spriteRender": ")" + n + R"(/Sprite",
        "objLight": ")" +
         n + R"(/Glow", "sprOn": "Led-On", "sprOff": "Led", "audioOn": "audio/on", "audioOff": "audio/off")" + more +
         R"(}}, )" + Drag(n) + R"(],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Led"}}]},
      {"name": "Glow", "active": false}]})";
}

// The LEDs stand at x 0 and x 2 with boxes 1 wide, covering -0.5 to 0.5 and 1.5 to 2.5, so a tap
// on one cannot touch the other.
std::string Leds() {
  return LedNode("Led", "Led", kLedGuid, 0, "") + ", " +
         LedNode("Sweet", "LedSweet", kSweetGuid, 2, R"(, "sprOnStart": "Led-Start", "timeOnStart": 0.4)");
}

class BedroomLights : public ObjectsFixture {
 protected:
  // The path must name a node that has a SpriteRenderer, because the component is dereferenced
  // unchecked.
  std::string Sprite(const std::string& path) {
    return Find(path).GetComponent<engine::SpriteRenderer>()->Sprite().key;
  }
  // Reads the node's own active flag, whatever the state of its parents.
  bool Lit(const std::string& path) { return Find(path).ActiveSelf(); }
};

TEST_F(BedroomLights, AFingerOnTheWallLampSwitchesItsLightAtTheMotionsEvent) {
  OpenHouse(WallLamp());
  auto& lamp = Get<LampBedRoom>("WallLamp");
  ASSERT_EQ(lamp.arrayPoly.size(), 2u);
  EXPECT_FALSE(lamp.IsOn());
  EXPECT_FALSE(Lit("WallLamp/Light"));
  EXPECT_FALSE(lamp.IsOpenShapeActive());

  Tap(kWallLampTap);
  EXPECT_TRUE(lamp.IsOn());
  // The record changes with the tap itself, while the light and the larger touch shape wait for
  // the event.
  EXPECT_TRUE(SavedIsOn(kLampGuidBedroom));
  EXPECT_EQ(Sprite("WallLamp/Sprite"), "Lamp-On") << "the switching-on pose shows at once";
  EXPECT_EQ(Heard(), Clips{"audio/on"});
  EXPECT_FALSE(Lit("WallLamp/Light")) << "the light waits for the event";
  EXPECT_FALSE(lamp.IsOpenShapeActive());
  Advance(0.35);
  EXPECT_TRUE(Lit("WallLamp/Light"));
  EXPECT_TRUE(lamp.IsOpenShapeActive());

  Tap(kWallLampTap);
  EXPECT_FALSE(lamp.IsOn());
  // Only the new clip is expected although nothing was cleared in between: reading Heard() also
  // empties it.
  EXPECT_EQ(Heard(), Clips{"audio/off"});
  EXPECT_TRUE(Lit("WallLamp/Light")) << "still lit until the event";
  Advance(0.35);
  EXPECT_FALSE(Lit("WallLamp/Light"));
  EXPECT_FALSE(lamp.IsOpenShapeActive());
  EXPECT_FALSE(SavedIsOn(kLampGuidBedroom));
}

// On at 0 s, off at 0.1 s, checked at 0.6 s. The first switch's event would fall at about 0.3 s
// and the second's at about 0.4 s, so a leftover "on" event would have had time to light the lamp
// wrongly.
TEST_F(BedroomLights, AWallLampSwitchedOnAndOffBeforeItsEventEndsDark) {
  OpenHouse(WallLamp());
  auto& lamp = Get<LampBedRoom>("WallLamp");
  lamp.OnState(false);
  Advance(0.1);
  lamp.OffState(false);
  Advance(0.5);
  EXPECT_FALSE(Lit("WallLamp/Light"));
  EXPECT_FALSE(lamp.IsOpenShapeActive());
  EXPECT_EQ(Heard(), (Clips{"audio/on", "audio/off"}));
}

TEST_F(BedroomLights, ALitWallLampIsLitAtOnceAndSilentlyWhenTheRoomOpensAgain) {
  OpenHouse(WallLamp());
  Get<LampBedRoom>("WallLamp").OnState(false);
  Advance(2.5);  // saved
  Restart();
  // The same markup is loaded again, with its light inactive and its unlit sprite, so what is
  // checked next comes from the saved record. No time is advanced before the checks, which is what
  // proves the lamp does not wait for its event here.
  OpenHouse(WallLamp());
  auto& lamp = Get<LampBedRoom>("WallLamp");
  EXPECT_TRUE(lamp.IsOn());
  EXPECT_TRUE(Lit("WallLamp/Light"));
  EXPECT_TRUE(lamp.IsOpenShapeActive());
  EXPECT_EQ(Sprite("WallLamp/Sprite"), "Lamp-On");
  EXPECT_EQ(Heard(), Clips{});
}

// One row per LED and way of switching on. The two looks differ only for the sweet sign switched
// by a finger, which shows "Led-Start" before "Led-On".
struct LedCase {
  const char* name;
  const char* node;
  const char* guid;
  bool live;               // switched on by a finger (else: the room reopened with it on)
  std::string lookAtOnce;  // right after it is switched on
  std::string lookLater;   // 0.5 s later
  Clips heard;
};

TEST_F(BedroomLights, AnLedGlowsWhileOnAndTheSweetOneLightsUpInItsStartingLookFirst) {
  const std::vector<LedCase> cases = {
      {"strip, by a finger", "Led", kLedGuid, true, "Led-On", "Led-On", {"audio/on"}},
      {"strip, as the room opens", "Led", kLedGuid, false, "Led-On", "Led-On", {}},
      {"sweet sign, by a finger: its starting look, then on",
       "Sweet",
       kSweetGuid,
       true,
       "Led-Start",
       "Led-On",
       {"audio/on"}},
      {"sweet sign, as the room opens: on at once", "Sweet", kSweetGuid, false, "Led-On", "Led-On", {}},
  };
  for (const LedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string node = c.node;
    OpenHouse(Leds());
    // The sweet sign is fetched as a Led too, so one loop serves both kinds.
    auto& led = Get<Led>(node);
    EXPECT_EQ(Sprite(node + "/Sprite"), "Led");
    EXPECT_FALSE(Lit(node + "/Glow"));
    if (c.live) {
      Tap(glm::vec2(led.node().Position()));
    } else {
      led.OnState(false);
      Advance(2.5);  // saved
      Restart();
      OpenHouse(Leds());
    }
    EXPECT_TRUE(SavedIsOn(c.guid));
    EXPECT_EQ(Sprite(node + "/Sprite"), c.lookAtOnce);
    // The glow is expected at once in every row, even while the sweet sign still shows its
    // starting look.
    EXPECT_TRUE(Lit(node + "/Glow"));
    EXPECT_EQ(Heard(), c.heard);
    // Longer than the sweet sign's timeOnStart of 0.4, so its starting look is over by now.
    Advance(0.5);
    EXPECT_EQ(Sprite(node + "/Sprite"), c.lookLater);

    // The node is looked up afresh, because after a restart the led reference belongs to the house
    // that was closed.
    Tap(glm::vec2(Find(node).Position()));
    EXPECT_FALSE(SavedIsOn(c.guid));
    EXPECT_EQ(Sprite(node + "/Sprite"), "Led");
    EXPECT_FALSE(Lit(node + "/Glow"));
    EXPECT_EQ(Heard(), Clips{"audio/off"});
    Restart();
    // Rows share GUIDs, so a record left behind would decide how the next row starts. The wipe
    // comes after the restart because closing the game can itself write records, and it has to be
    // saved to last.
    Secure().DeleteAll();
    ASSERT_TRUE(Secure().Save().ok());
  }
}

// Switched off at 0.1 s, inside the 0.4 s starting look, then watched until 0.7 s. The pending
// change to the on look would have come at 0.4 s, so it must be dropped by the switch-off.
TEST_F(BedroomLights, TheSweetSignSwitchedOffWhileLightingUpStaysDark) {
  OpenHouse(Leds());
  auto& sweet = Get<LedSweet>("Sweet");
  sweet.OnState(false);
  EXPECT_TRUE(sweet.IsStarting());
  Advance(0.1);
  sweet.OffState(false);
  EXPECT_FALSE(sweet.IsStarting());
  Advance(0.6);
  EXPECT_EQ(Sprite("Sweet/Sprite"), "Led") << "the on look does not come back after the off";
  EXPECT_FALSE(Lit("Sweet/Glow"));
}

}  // namespace
}  // namespace objectstest
