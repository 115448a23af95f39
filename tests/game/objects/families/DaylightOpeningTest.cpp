// A curtain and a sliding window at the top of the small house, each with its daylight: a glow
// sprite whose alpha is the light.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/families/DaylightOpening.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// Each GUID goes into both the node's fields and the stored record. The two must stay equal, or
// the saved state would not meet its object, and the curtain's must differ from the window's.
constexpr const char* kCurtainGuid = "0b1ec7a1-2222-4222-8222-0000000000a7";
constexpr const char* kWindowGuid = "0b1ec7a1-2222-4222-8222-0000000000a8";
// Both points are the middle of the touch boxes: a node at y 2 with its boxes centred 0.5 higher
// gives y 2.5. The wide and the narrow box share that centre, so a tap lands whichever of the two
// is enabled.
constexpr glm::vec2 kCurtainTap{-2.0f, 2.5f};
constexpr glm::vec2 kWindowTap{2.0f, 2.5f};

// Builds the JSON of one opening with its "Sprite" and "Light" children. `fields` is spliced in
// right after the "audioOff" value, so it has to begin with a comma or be empty.
std::string Opening(const std::string& name, const std::string& type, const char* guid, float x,
                    const std::string& fields) {
  // The order of the two BoxCollider2D entries matters: the curtain test reads arrayPoly[0] as the
  // shut shape and arrayPoly[1] as the open one. The glow is made with alpha 0.3, which is neither
  // the dark 0 nor the full 0.5 the tests look for.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 2], "components": [
      {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 1.2], "offset": [0, 0.5]}},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 1.2], "offset": [0, 0.5]}},
      {"type": ")" +
         type + R"(", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")" + guid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + guid +
         R"("}, "isHaveStateOnOff": true, "light2D": ")" + name + R"(/Light", "audioOn": "audio/on",
        "audioOff": "audio/off")" +
         fields + R"(}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": ")" +
         name + R"(", "trnRight": ")" + name + R"("}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": ")" +
         name +
         R"("}}]}, {"name": "Light", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Daylight",
      "color": [1, 1, 1, 0.3]}}]}]})";
}

std::string OpeningNodes() {
  return Opening("Curtain", "Curtain", kCurtainGuid, -2, R"(, "sprOpen": "Curtain-Open", "sprClose": "Curtain",
                                                 "spriteRender": "Curtain/Sprite")") +
         ", " + Opening("Window", "Window", kWindowGuid, 2, R"(, "posOpen": [2, 2.6, 0], "posClose": [2, 2, 0])");
}

class DaylightOpeningTest : public ObjectsFixture {
 protected:
  // The records have to be in the store before OpenHouse, because the openings take their first
  // state while the room loads.
  void OpenWithSaved(bool curtainOpen, bool windowOpen) {
    RecordDictionary stored;
    for (const auto& [guid, open] : {std::pair{kCurtainGuid, curtainOpen}, std::pair{kWindowGuid, windowOpen}}) {
      ObjectData record = worldtest::Record(ObjectID::ID::None, 0, 0, "", guid);
      record.isStaticObject = true;
      record.isOn = open;
      stored.Set(guid, record);
    }
    StoreRoom("GameRoom1", stored);
    OpenHouse(OpeningNodes());
  }
  float Light(const DaylightOpening& opening) { return opening.LightAlpha(); }
};

struct CurtainCase {
  const char* name;
  bool savedOpen;
  std::vector<double> taps;  // seconds after the room opened
  double lookAt;
  bool open;
  float alpha;
};

// The light runs between 0 and 0.5 in half a second, so alpha changes by about 1 per second.
// Opened at 0 and shut at 0.2, it climbs to about 0.2 and by 0.35 has lost 0.15, leaving 0.05. A
// fade that began again from full would still show about 0.35.
TEST_F(DaylightOpeningTest, TheCurtainsLightFadesInHalfASecondAndGoesOnFromWhereItIs) {
  const float step = 1.0f / 60.0f;  // one frame's fade may overshoot
  const std::vector<CurtainCase> cases = {
      {"saved shut: dark at once", false, {}, 0.05, false, 0.0f},
      {"saved open: light at once", true, {}, 0.05, true, 0.5f},
      {"opened: half way after a quarter second", false, {0.0}, 0.3, true, 0.25f},
      {"opened: full after half a second", false, {0.0}, 0.8, true, 0.5f},
      {"opened then shut after 0.2 s: it fades down from there", false, {0.0, 0.2}, 0.35, false, 0.05f},
      {"shut: dark after half a second", true, {0.0}, 0.8, false, 0.0f},
  };
  for (const CurtainCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithSaved(c.savedOpen, false);
    // Times are read from the engine clock against this moment, so whatever a Tap itself takes is
    // already counted when the next wait is worked out.
    const double opened = Eng().GetTime().time;
    for (double t : c.taps) {
      const double now = Eng().GetTime().time - opened;
      if (t > now) Advance(t - now);
      Tap(kCurtainTap, 0.02);
    }
    const double now = Eng().GetTime().time - opened;
    if (c.lookAt > now) Advance(c.lookAt - now);
    auto& curtain = Get<Curtain>("Curtain");
    EXPECT_EQ(curtain.IsOn(), c.open);
    EXPECT_NEAR(Light(curtain), c.alpha, 0.06f + step);
    EXPECT_EQ(curtain.spriteRender->Sprite().key, c.open ? "Curtain-Open" : "Curtain");
    EXPECT_EQ(curtain.arrayPoly[1]->IsEnabled(), c.open) << "the open shape";
    EXPECT_EQ(curtain.arrayPoly[0]->IsEnabled(), !c.open);
    EXPECT_EQ(SavedIsOn(kCurtainGuid), c.open);
    Restart();
  }
}

TEST_F(DaylightOpeningTest, TheWindowSlidesOpenWithItsLightUpAtOnce) {
  OpenWithSaved(false, false);
  auto& window = Get<Window>("Window");
  EXPECT_NEAR(window.node().LocalPosition().y, 2.0f, 1e-4);
  // Drops what was heard while the room loaded, so that the later check sees the tap's clip alone.
  ClearHeard();
  Tap(kWindowTap, 0.02);
  Frames(1);
  EXPECT_NEAR(Light(window), 0.5f, 1e-4) << "the light is up at once";
  Advance(0.4);
  EXPECT_NEAR(window.node().LocalPosition().y, 2.6f, 1e-3) << "slid open in 0.2 s";
  EXPECT_EQ(Heard(), Clips{"audio/on"});
  EXPECT_TRUE(SavedIsOn(kWindowGuid));

  Restart();
  // No record is stored here: the window has to come back open from what the first half of the
  // test saved.
  OpenHouse(OpeningNodes());
  auto& again = Get<Window>("Window");
  Frames(1);
  EXPECT_NEAR(again.node().LocalPosition().y, 2.6f, 1e-4) << "open at once after a reopen";
  Advance(0.8);
  EXPECT_NEAR(Light(again), 0.5f, 1.0f / 60.0f) << "its light fades up from dark";
  EXPECT_EQ(Heard(), Clips{});
}

}  // namespace
}  // namespace objectstest
