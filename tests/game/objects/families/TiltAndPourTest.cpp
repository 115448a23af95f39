// A spice jar carried about the small house: it tips and pours while held.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "game/objects/families/TiltAndPour.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

// Picks up a jar or a bottle with a simulated finger, carries it, lets go, and checks the sprite's
// tilt and the pouring. The tilt takes time and pouring waits for its end, so what a test sees
// depends on how long it advances between Press and Release. The fixture spawns and settles the
// jar; the bottle is added by its own test.
constexpr glm::vec3 kJarAt{-7.0f, -3.5f, 0.0f};

class TiltAndPourTest : public ObjectsFixture {
 protected:
  // The template has to exist before PutAt asks for it by name. The static_cast checks nothing at
  // run time, so the component in the template must remain a SpiceJar. Settling first lets the
  // presses be aimed at the jar's resting place.
  void SetUp() override {
    ObjectsFixture::SetUp();
    WriteTemplate("SpiceJar1", R"({"format": 1, "root": {"name": "SpiceJar1", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.5, 0.6], "offset": [0, 0.3]}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
        {"type": "SpiceJar", "fields": {"objectID": 417, "weight": 0.1, "spriteRender": "Sprite",
          "localRotate": [0, 0, -120], "parSpice": "Sprite/Pour", "audioOn": "audio/sizzle"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
      "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}], "children": [{"name": "Pour", "components": [{"type": "ParticleEmitter",
          "fields": {"playOnAwake": false, "ratePerSecond": 10}}]}]},
        {"name": "FootL", "position": [-0.2, 0]}, {"name": "FootR", "position": [0.2, 0]}]}})");
    OpenHouse();
    jar = static_cast<SpiceJar*>(PutAt("SpiceJar1", kJarAt));
    UntilSettled(*jar);
  }
  // Reads the sprite's node, not the root, as a signed angle: the tests expect -120, not 240.
  float Tilt() { return jar->TransformSpriteRender()->LocalEulerAngles().z; }

  SpiceJar* jar = nullptr;
};

TEST_F(TiltAndPourTest, HeldItTipsAndPoursLetGoItStopsAndRightsItself) {
  Press({-7.0f, -3.2f});
  MoveTo({-5.5f, 0.0f}, 0.1);
  Advance(0.35);
  EXPECT_NEAR(Tilt(), -120.0f, 0.5f);
  EXPECT_TRUE(jar->IsPouring());
  EXPECT_FALSE(jar->parSpice->Particles().empty()) << "spice falls";
  EXPECT_EQ(Heard(), std::vector<std::string>{"audio/sizzle~"});
  Release();
  // Checked straight after Release, before advancing further: pouring has already stopped, while
  // the tilt gets the next 0.35 s to return to 0.
  EXPECT_FALSE(jar->IsPouring());
  Advance(0.35);
  EXPECT_NEAR(Tilt(), 0.0f, 0.5f);
  EXPECT_FALSE(jar->isCanPlayParticle);
}

TEST_F(TiltAndPourTest, LetGoBeforeTheTipEndsItPoursNothing) {
  Press({-7.0f, -3.2f});
  MoveTo({-6.0f, -2.0f}, 0.05);
  Release();
  // Each frame is checked, since a pour that began and ended within these 30 frames would not show
  // in a single check at the end.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ASSERT_FALSE(jar->IsPouring()) << "frame " << i;
  }
  EXPECT_NEAR(Tilt(), 0.0f, 0.5f);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(TiltAndPourTest, ABottleAlsoMovesAsItTipsAndShowsItsStream) {
  // Unlike the jar, this one has a localPosition for its sprite and a Stream node that starts
  // inactive, so finding the stream active later means that pouring switched it on.
  WriteTemplate("Milk", R"({"format": 1, "root": {"name": "Milk", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.5, 0.8], "offset": [0, 0.4]}},
      {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
      {"type": "Milk_Water", "fields": {"objectID": 424, "weight": 0.3, "spriteRender": "Sprite",
        "localRotate": [0, 0, -110], "localPosition": [0.1, 0.15, 0], "parSpice": "Sprite/Pour",
        "objWater": "Sprite/Stream"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}], "children": [
        {"name": "Pour", "components": [{"type": "ParticleEmitter", "fields": {"playOnAwake": false, "ratePerSecond": 10}}]},
        {"name": "Stream", "active": false}]},
      {"name": "FootL", "position": [-0.2, 0]}, {"name": "FootR", "position": [0.2, 0]}]}})");
  auto* milk = static_cast<Milk_Water*>(PutAt("Milk", {-4.0f, -3.5f, 0.0f}));
  UntilSettled(*milk);
  Press({-4.0f, -3.1f});
  MoveTo({-3.0f, 0.0f}, 0.1);
  Advance(0.35);
  engine::Node& sprite = *milk->TransformSpriteRender();
  EXPECT_NEAR(sprite.LocalEulerAngles().z, -110.0f, 0.5f);
  EXPECT_NEAR(sprite.LocalPosition().x, 0.1f, 1e-3);
  EXPECT_TRUE(milk->IsPouring());
  EXPECT_TRUE(milk->objWater->ActiveSelf()) << "the stream shows while it pours";
  Release();
  Advance(0.35);
  EXPECT_FALSE(milk->IsPouring());
  EXPECT_FALSE(milk->objWater->ActiveSelf());
  EXPECT_NEAR(sprite.LocalPosition().x, 0.0f, 1e-3);
  EXPECT_NEAR(sprite.LocalEulerAngles().z, 0.0f, 0.5f);
}

}  // namespace
}  // namespace objectstest
