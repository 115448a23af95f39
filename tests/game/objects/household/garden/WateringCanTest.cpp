// The garden's watering can pours only while it is carried over a plant: carried elsewhere, or
// standing by a plant, it keeps its water; taken away from the plant or let go, it stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/garden/Sprinkler.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr glm::vec3 kCanAt{-7.0f, -3.5f, 0.0f};
constexpr glm::vec2 kCanGrip{-7.0f, -3.2f};
// Where a finger holds the can with its spout over the plant, and well away from it.
constexpr glm::vec2 kOverPlant{-2.6f, -1.5f};
constexpr glm::vec2 kAway{-6.0f, -1.5f};

// A plant at x -2, a tall box so that the spout meets it however high the can is carried, and
// also when the can stands on the floor beside it.
std::string Plant() {
  return R"({"name": "Plant", "tag": "FlowerSlot", "position": [-2, -3.5], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 5.0], "offset": [0, 1.5]}}]})";
}

class WateringCan : public ObjectsFixture {
 protected:
  void SetUp() override {
    ObjectsFixture::SetUp();
    WriteTemplate("Sprinkler", R"({"format": 1, "root": {"name": "Sprinkler", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.8], "offset": [0, 0.4]}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
        {"type": "Sprinkler", "fields": {"objectID": 503, "weight": 0.3, "spriteRender": "Sprite",
          "localRotate": [0, 0, -35], "parWater": "Water/Drops", "objWaterCollision": "Water", "audioWater": "audio/loop"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
      "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Water", "tag": "WaterSprinkler", "layer": 14, "active": false, "position": [0.6, -0.2],
          "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 1.0], "offset": [0, -0.5]}}],
          "children": [{"name": "Drops", "components": [{"type": "ParticleEmitter", "fields": {"playOnAwake": false, "ratePerSecond": 10}}]}]},
        {"name": "Spout", "layer": 14, "position": [0.6, -0.2], "components": [
          {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 0.6], "offset": [0, -0.3]}},
          {"type": "SprinklerCollision", "fields": {"tagPlant": "FlowerSlot"}}]},
        {"name": "FootL", "position": [-0.4, 0]}, {"name": "FootR", "position": [0.4, 0]}]}})");
  }
  float Tilt() { return can->TransformSpriteRender()->LocalEulerAngles().z; }

  Sprinkler* can = nullptr;
};

struct PourCase {
  const char* name;
  std::vector<glm::vec2> path;  // where the finger carries the can, in turn (empty: never picked up)
  bool release;                 // let go at the end
  bool pouring;
  float tilt;
  Clips heard;
};

TEST_F(WateringCan, ItPoursOnlyWhileCarriedOverAPlant) {
  const std::vector<PourCase> cases = {
      {"carried over the plant: it tips and pours", {kOverPlant}, false, true, -35.0f, {"audio/loop~"}},
      {"carried elsewhere: it keeps its water", {kAway}, false, false, 0.0f, {}},
      {"over the plant and away again: it stops and rights itself",
       {kOverPlant, kAway},
       false,
       false,
       0.0f,
       {"audio/loop~"}},
      {"let go over the plant: it stops", {kOverPlant}, true, false, 0.0f, {"audio/loop~"}},
      {"away and back over the plant: it pours again",
       {kOverPlant, kAway, kOverPlant},
       false,
       true,
       -35.0f,
       {"audio/loop~", "audio/loop~"}},
  };
  for (const PourCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Plant());
    can = static_cast<Sprinkler*>(PutAt("Sprinkler", kCanAt));
    ASSERT_NE(can, nullptr);
    UntilSettled(*can);
    ClearHeard();
    Press(kCanGrip);
    for (const glm::vec2 to : c.path) {
      MoveTo(to, 0.1);
      Advance(0.4);
    }
    if (c.release) {
      Release();
      Advance(0.4);
    }
    EXPECT_EQ(can->IsPouring(), c.pouring);
    EXPECT_EQ(can->parWater->IsEmitting(), c.pouring);
    EXPECT_NEAR(Tilt(), c.tilt, 0.5f);
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_FALSE(can->IsOn()) << "watering never switches the can";
    if (!c.release) Release();
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

TEST_F(WateringCan, StandingByAPlantItPoursNothing) {
  OpenHouse(Plant());
  can = static_cast<Sprinkler*>(PutAt("Sprinkler", {-2.6f, -3.5f, 0.0f}));
  ASSERT_NE(can, nullptr);
  UntilSettled(*can);
  Advance(0.5);
  EXPECT_FALSE(can->IsPouring());
  EXPECT_TRUE(Heard().empty());
}

}  // namespace
}  // namespace objectstest
