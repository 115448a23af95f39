// The seed bag tips to pour only while it is carried over the flower bed: its mouth is out while
// it is carried, and the bag rights itself away from the bed or when let go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/garden/SeedBag.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

// Drives a simulated finger along a table of carry paths and checks how the seed bag answers. Each
// row opens a room with the land from Bed added, places a new bag from the template written in
// SetUp, lifts it, follows the path and compares the tipped flag, the emitter and the sprite's
// angle with one expected bool. Tipping depends on the bag's mouth, its child Sow, meeting the
// land. Rows end with a restart and an empty stored room, so they stay independent.
constexpr glm::vec3 kBagAt{-7.0f, -3.5f, 0.0f};
// 0.3 above the bag's foot, inside its touch box, which reaches from y -3.5 to -2.7.
constexpr glm::vec2 kBagGrip{-7.0f, -3.2f};
// With the bag's x at the finger, Sow's box covers x -2.25 to -1.85, inside the land's -2.75 to
// -1.25. At kAway the same box ends at -5.35, far short of it.
constexpr glm::vec2 kOverBed{-2.5f, -1.5f};
constexpr glm::vec2 kAway{-6.0f, -1.5f};

// The flower bed's land at x -2, tall enough to meet the mouth however high the bag is carried.
std::string Bed() {
  return R"({"name": "Land", "tag": "FlowerLand", "layer": 14, "position": [-2, -3.5], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.5, 5.0], "offset": [0, 1.5]}}]})";
}

class SeedBagTilt : public ObjectsFixture {
 protected:
  // The template has to be written before PutAt asks for it. Sow starts inactive and its emitter
  // has playOnAwake off, so a mouth that is out, or seeds that flow, come from the bag's own
  // behaviour.
  void SetUp() override {
    ObjectsFixture::SetUp();
    WriteTemplate("SeedBag", R"({"format": 1, "root": {"name": "SeedBag", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.8], "offset": [0, 0.4]}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
        {"type": "SeedBag", "fields": {"objectID": 504, "weight": 0.1, "spriteRender": "Sprite",
          "localRotate": [0, 0, -60], "parSeeds": "Sow/Seeds", "objSeedBagCollision": "Sow"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
      "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Sow", "layer": 14, "active": false, "position": [0.45, -0.1], "components": [
          {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 1.2], "offset": [0, -0.4]}},
          {"type": "SeedBagCollision"}],
          "children": [{"name": "Seeds", "components": [{"type": "ParticleEmitter", "fields": {"playOnAwake": false, "ratePerSecond": 10}}]}]},
        {"name": "FootL", "position": [-0.3, 0]}, {"name": "FootR", "position": [0.3, 0]}]}})");
  }
  // The angle is expected signed: a tipped bag reads about -60, not 300.
  float Tilt() { return bag->TransformSpriteRender()->LocalEulerAngles().z; }

  SeedBag* bag = nullptr;
};

struct TiltCase {
  const char* name;
  std::vector<glm::vec2> path;  // where the finger carries the bag, in turn
  bool release;                 // let go at the end
  bool tipped;
};

TEST_F(SeedBagTilt, ItTipsOnlyWhileCarriedOverTheBed) {
  const std::vector<TiltCase> cases = {
      {"carried over the bed: it tips and seeds trickle", {kOverBed}, false, true},
      {"carried elsewhere: it stays upright", {kAway}, false, false},
      {"over the bed and away: it rights itself", {kOverBed, kAway}, false, false},
      {"let go over the bed: upright, its mouth put away", {kOverBed}, true, false},
      {"away and back over the bed: it tips again", {kOverBed, kAway, kOverBed}, false, true},
  };
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Bed());
    bag = static_cast<SeedBag*>(PutAt("SeedBag", kBagAt));
    ASSERT_NE(bag, nullptr);
    UntilSettled(*bag);
    Press(kBagGrip);
    // The bag is lifted 0.5 while still at x -7, so the next check shows that carrying alone
    // brings the mouth out, before the bed is reached.
    MoveTo(kBagGrip + glm::vec2(0.0f, 0.5f), 0.05);
    Advance(0.1);
    EXPECT_TRUE(Find(bag->node().Path() + "/Sow").ActiveSelf()) << "carried, its mouth is out";
    for (const glm::vec2 to : c.path) {
      MoveTo(to, 0.1);
      // The pause at each stop lets the turn finish, as the tilt is checked to within half a
      // degree.
      Advance(0.4);
    }
    if (c.release) {
      Release();
      Advance(0.4);
      EXPECT_FALSE(Find(bag->node().Path() + "/Sow").ActiveSelf());
    }
    EXPECT_EQ(bag->IsTipped(), c.tipped);
    EXPECT_EQ(bag->parSeeds->IsEmitting(), c.tipped);
    EXPECT_NEAR(Tilt(), c.tipped ? -60.0f : 0.0f, 0.5f);
    EXPECT_FALSE(bag->IsOn()) << "tipping never switches the bag";
    // A finger still down is lifted before the restart; the empty dictionary then replaces the
    // saved room, so the next row does not find this row's bag.
    if (!c.release) Release();
    Restart();
    StoreRoom("GameRoom1", RecordDictionary());
  }
}

}  // namespace
}  // namespace objectstest
