// The bathtub and its tap, at the left of the small house: the tub's touch box is its front, the
// tap's a small box above its right end.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/household/bathroom/Bathtub.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// Both GUIDs are written into the nodes below and used again to read the saved state, so the two
// uses must stay the same.
constexpr const char* kBathGuid = "0b1ec7a1-2222-4222-8222-0000000000d1";
constexpr const char* kBathTapGuid = "0b1ec7a1-2222-4222-8222-0000000000d2";
// The bath's touch box spans x -7.8 to -6.2 and y -3.5 to -2.7, which holds this point.
constexpr glm::vec2 kBathTap{-7.3f, -3.1f};
// The centre of the tap's box: the bath at (-7, -3.5), plus the tap's (0.6, 1.0), plus the box
// offset of 0.2 in y. That box starts at y -2.5, above the bath's top at -2.7, so neither point
// can reach the other object.
constexpr glm::vec2 kWaterTap{-6.4f, -2.3f};

// Bath and tap name each other by node path, so renaming a node means changing both references as
// well as the lookups in the test. Each GUID stands in the component and again in its objectData.
std::string BathNodes() {
  return std::string(R"({"name": "Bath", "position": [-7, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.6, 0.8], "offset": [0, 0.4]}},
      {"type": "Bathtub", "fields": {"objectID": 609, "isStaticObject": true, "_guidString": ")") +
         kBathGuid + R"(", "objectData": {"objectID": 609, "isStaticObject": true, "guidObject": ")" + kBathGuid +
         R"("}, "isHaveStateOnOff": true, "spriteRender": "Bath/Sprite", "sprOn": "Bathtub-Full", "sprOff": "Bathtub",
        "objectBaseBathtubWaterTap": "Bath/Tap"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Bath", "trnRight": "Bath"}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Bathtub"}}]},
      {"name": "Tap", "position": [0.6, 1.0], "components": [{"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 0.4], "offset": [0, 0.2]}},
        {"type": "BathtubWaterTap", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")" +
         kBathTapGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + kBathTapGuid +
         R"("}, "isHaveStateOnOff": true, "objectBaseBathtub": "Bath", "objWater": "Bath/Tap/Water",
          "audioOn": "audio/on", "audioLoop": "audio/loop", "audioOff": "audio/off", "timeAudioOn": 0.4}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "Bath/Tap", "trnRight": "Bath/Tap"}}],
       "children": [{"name": "Water", "active": false}]}]})";
}

TEST_F(ObjectsFixture, TheBathFillsFromItsTapAndKeepsItsWaterWhileTheTapRuns) {
  OpenHouse(BathNodes());
  auto& bath = Get<Bathtub>("Bath");
  auto& tap = Get<BathtubWaterTap>("Bath/Tap");
  struct Step {
    const char* name;
    glm::vec2 at;
    bool bathFull;
    bool tapOn;
  };
  // The rows share one open house and each starts from the state the row before left, so their
  // order matters. The second and fourth tap the same spot on a full bath, and only the running
  // water makes the outcome differ.
  const std::vector<Step> steps = {
      {"the tap turned on fills the empty bath", kWaterTap, true, true},
      {"a tap on the bath while the water runs: it stays full", kBathTap, true, true},
      {"the tap turned off: the water stays", kWaterTap, true, false},
      {"a tap on the bath empties it", kBathTap, false, false},
      {"a tap on the empty bath fills it without its tap", kBathTap, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Tap(step.at, 0.02);
    // Longer than the 0.4 s start clip, so the loop has begun before the next step.
    Advance(0.6);
    EXPECT_EQ(bath.IsOn(), step.bathFull);
    EXPECT_EQ(tap.IsOn(), step.tapOn);
    EXPECT_EQ(SavedIsOn(kBathGuid), step.bathFull);
    EXPECT_EQ(SavedIsOn(kBathTapGuid), step.tapOn);
    EXPECT_EQ(bath.spriteRender->Sprite().key, step.bathFull ? "Bathtub-Full" : "Bathtub");
    // The water node follows the tap and not the bath: in the last row the bath is full while this
    // node is hidden.
    EXPECT_EQ(Find("Bath/Tap/Water").ActiveSelf(), step.tapOn);
  }
  // Read once after all five steps, so it also shows that the three taps on the bath added nothing
  // and that the loop started a single time.
  EXPECT_EQ(Heard(), (Clips{"audio/on", "audio/loop~", "audio/off"})) << "the bath itself makes no sound";
}

}  // namespace
}  // namespace objectstest
