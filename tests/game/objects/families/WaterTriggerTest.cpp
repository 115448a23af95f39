// A water stream and a glass at the left of the small house: the stream is a trigger band that
// runs from above the floor; a glass standing under it fills when the stream is turned on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "game/objects/families/WaterTrigger.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// The glass's touch box is 0.7 tall and centred 0.35 above its node, so from y -3.5 it reaches
// -2.8. The stream's band is 1.6 tall around -2.5, from -3.3 to -1.7, so the two overlap by 0.5.
constexpr glm::vec3 kUnderStream{-7.0f, -3.5f, 0.0f};

// The stream starts inactive so that the glass can settle first. The tag goes into the JSON as its
// integer value, and the blue of 0.9 differs from the other channels so that the colour checks can
// tell it from plain white.
std::string StreamNodes(TagEnum tag) {
  return R"({"name": "Stream", "active": false, "position": [-7, -2.5], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.3, 1.6]}},
      {"type": "WaterCollision", "fields": {"tagEnum": )" +
         std::to_string(static_cast<int>(tag)) + R"(, "waterColor": [1, 1, 0.9, 1]}}]})";
}

class WaterTriggerTest : public ObjectsFixture {
 protected:
  // The base set-up comes first, then the template is written, so that a test can place a glass by
  // the name Glass1 as soon as its house is open.
  void SetUp() override {
    ObjectsFixture::SetUp();
    WriteTemplate("Glass1", R"({"format": 1, "root": {"name": "Glass1", "tag": "WaterContainer", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.5, 0.7], "offset": [0, 0.35]}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
        {"type": "Glass", "fields": {"objectID": 108, "weight": 0.1, "isGlass": true, "slotWater": "Water",
          "audioOn": "audio/on"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
      "children": [{"name": "Water", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Water"}}]},
        {"name": "FootL", "position": [-0.25, 0]}, {"name": "FootR", "position": [0.25, 0]}]}})");
  }
};

struct GlassCase {
  const char* name;
  TagEnum streamLooksFor;
  // Drinking is played by a direct OffState call while the stream is still active.
  bool drunk;  // a character drinks it after the stream
  // The state at the end of the row, not whether the stream ever filled the glass: the drunk row
  // is filled and still ends with false.
  bool full;
};

TEST_F(WaterTriggerTest, AGlassUnderAStreamFillsWithItsColourAndAlwaysOpensEmpty) {
  const std::vector<GlassCase> cases = {
      {"a stream for glasses fills it", TagEnum::WaterContainer, false, true},
      {"drunk, it is empty again", TagEnum::WaterContainer, true, false},
      {"a stream looking for something else leaves it be", TagEnum::FlowerSlot, false, false},
  };
  for (const GlassCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(StreamNodes(c.streamLooksFor));
    auto* glass = static_cast<Glass*>(PutAt("Glass1", kUnderStream));
    // The glass has to come to rest before the stream starts, or the half second below would also
    // cover its fall.
    UntilSettled(*glass);
    EXPECT_FALSE(glass->IsOn());
    ASSERT_NE(glass->Liquid(), nullptr);
    EXPECT_FALSE(glass->Liquid()->ActiveSelf()) << "it starts empty";
    // Drops what was heard while the glass was placed, so that the later check holds only the
    // stream's own clip.
    ClearHeard();
    Find("Stream").SetActive(true);
    Advance(0.5);
    if (c.drunk) glass->OffState(false);
    Frames(1);
    EXPECT_EQ(glass->IsOn(), c.full);
    EXPECT_EQ(Store().dictObjectData.Find(glass->GuidObject())->isOn, c.full);
    engine::Node* liquid = glass->Liquid();
    EXPECT_EQ(liquid->ActiveSelf(), c.full);
    // Kept apart from c.full because drinking takes back neither the clip already heard nor the
    // colour: the drunk row still expects both.
    const bool filled = c.streamLooksFor == TagEnum::WaterContainer;
    EXPECT_EQ(Heard(), filled ? Clips{"audio/on"} : Clips{});
    if (filled) {
      EXPECT_FLOAT_EQ(glass->currentColor.b, 0.9f) << "the stream's colour";
      EXPECT_FLOAT_EQ(liquid->GetComponent<engine::SpriteRenderer>()->GetColor().b, 0.9f);
    }
    // The GUID is copied while the glass is alive, because after the reopen the object is looked
    // up again by it and the old pointer is not used.
    const std::string guid = glass->GuidObject();
    Find("Stream").SetActive(false);
    Advance(2.5);
    ReopenHouse();
    Frames(2);
    ObjectBase* again = Live(guid);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsOn()) << "a glass opens empty, full or not when saved";
    EXPECT_FALSE(Store().dictObjectData.Find(guid)->isOn);
    Restart();
    // Each row places a new glass, so the store is wiped and saved empty to keep this one out of
    // the next row's house.
    Secure().DeleteAll();
    ASSERT_TRUE(Secure().Save().ok());
  }
}

}  // namespace
}  // namespace objectstest
