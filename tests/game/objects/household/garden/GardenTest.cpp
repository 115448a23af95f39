// The garden's seed grows one stage for each stretch of continuous watering, up to the flower, and
// keeps its stage when the game is closed; the flower slot sows one seed only.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "game/objects/household/garden/FlowerSlot.h"
#include "game/objects/household/garden/Seed.h"
#include "game/objects/household/garden/SeedBagCollision.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// The stored record and the seed in the scene share this GUID, which is how a row's starting stage
// reaches the seed.
constexpr const char* kSeedGuid = "0b1ec7a1-2222-4222-8222-00000000b505";

// A seed at (2, -3.5) and, over it, the water of a watering can (off until a row turns it on).
std::string Garden() {
  // The seed's box spans y -3.5 to -2.9 and the water's -3.5 to -2.5 at the same x, so they
  // overlap as soon as the water is active. "Rain" has the same place and size and differs only in
  // its tag, so that row tests the tag alone. A stage takes 0.5 s, from timeTriggerRange.
  return std::string(R"({"name": "Seed", "position": [2, -3.5], "components": [{"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.6, 0.6], "offset": [0, 0.3]}},
      {"type": "Rigidbody2D", "fields": {"bodyType": 1}},
      {"type": "Seed", "fields": {"objectID": 505, "isStaticObject": true, "_guidString": ")") +
         kSeedGuid + R"(", "objectData": {"objectID": 505, "isStaticObject": true, "guidObject": ")" + kSeedGuid +
         R"(", "localPosX": 2, "localPosY": -3.5}, "timeTriggerRange": 0.5, "audioGrow": "audio/on"}}]},
    {"name": "Water", "tag": "WaterSprinkler", "active": false, "position": [2, -3.0], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.5, 1.0]}}]},
    {"name": "Rain", "tag": "Untagged", "active": false, "position": [2, -3.0], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.5, 1.0]}}]})";
}

class GardenGrowing : public ObjectsFixture {
 protected:
  // Pours for the given time by showing the node, then hides it. The two frames afterwards let the
  // seed notice that the water is gone before the next stretch begins.
  void Water(const char* node, double seconds) {
    Find(node).SetActive(true);
    Advance(seconds);
    Find(node).SetActive(false);
    Frames(2);
  }
};

struct GrowCase {
  const char* name;
  std::int32_t startStage;
  std::vector<std::pair<double, double>> watering;  // seconds under water, then seconds away
  const char* water;                                // the node that pours
  std::int32_t stage;
  std::size_t growSounds;
};

// With 0.5 s to a stage, 0.56 s gives one stage and 1.08 s gives two. Two stretches of 0.44 s add
// up to 0.88 s and would give a stage if time were summed, but the gap between them starts the
// count again, so the row expects none.
TEST_F(GardenGrowing, ContinuousWateringGrowsAStageAndTheStageIsKept) {
  const std::vector<GrowCase> cases = {
      {"a stretch of watering grows one stage, with one sound", 0, {{0.56, 0}}, "Water", 1, 1},
      {"long enough for two stages: two, one sound each", 0, {{1.08, 0}}, "Water", 2, 2},
      {"just under a stretch, away, back for just under: it starts again from nothing",
       0,
       {{0.44, 0.2}, {0.44, 0}},
       "Water",
       0,
       0},
      {"water that is not the can's does nothing", 0, {{0.8, 0}}, "Rain", 0, 0},
      {"the flower is final: under water it stays and stays silent", Seed::kLastStage, {{0.8, 0}}, "Water", 4, 0},
      {"from the bud to the flower, which then stands on its own layer", 3, {{0.56, 0}}, "Water", 4, 1},
  };
  for (const GrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordDictionary stored;
    ObjectData record = worldtest::Record(ObjectID::ID::Seeds, 2, -3.5f, "", kSeedGuid);
    record.isStaticObject = true;
    record.indexProgress = c.startStage;
    stored.Set(kSeedGuid, record);
    // Stores the room anew for each row, so the stage reached in the row before does not carry
    // over.
    StoreRoom("GameRoom1", stored);
    OpenHouse(Garden());
    // Anything heard while the house opened is dropped, so the count below covers growth only.
    ClearHeard();
    for (const auto& [under, away] : c.watering) {
      Water(c.water, under);
      if (away > 0) Advance(away);
    }
    EXPECT_EQ(Get<Seed>("Seed").Stage(), c.stage);
    EXPECT_EQ(Heard().size(), c.growSounds);
    // The record is checked while the game is still running, apart from the reopening below, so a
    // failure shows whether the stage was not recorded or not restored.
    EXPECT_EQ(Store().dictObjectData.Find(kSeedGuid)->indexProgress, c.stage) << "the record has the stage";
    // Compares two truths, so it fails both when a flower is not on the grown layer and when a
    // younger seed is. The row that starts as a flower also shows that the layer is set without
    // any growing.
    EXPECT_EQ(Find("Seed").Layer() == Seed::kGrownLayer, c.stage == Seed::kLastStage);

    Restart();  // closing the game writes what changed
    OpenHouse(Garden());
    EXPECT_EQ(Get<Seed>("Seed").Stage(), c.stage) << "the stage survives closing the game";
    Restart();
  }
}

constexpr const char* kSlotGuid = "0b1ec7a1-2222-4222-8222-00000000b506";

// Sows into a slot that holds one child, first by calling it directly and then through the seed
// bag's trigger. The results are counted in the saved records as well as in the slot.
class FlowerSlots : public ObjectsFixture {
 protected:
  // The sown seed is made from the "Seeds" template, so it must be written before a test sows.
  // Unlike the seed in the garden above, it carries no GUID and can be dragged.
  void SetUp() override {
    ObjectsFixture::SetUp();
    WriteTemplate("Seeds", R"({"format": 1, "root": {"name": "Seeds", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 0.4], "offset": [0, 0.2]}},
        {"type": "Rigidbody2D", "fields": {"bodyType": 1}},
        {"type": "Seed", "fields": {"objectID": 505, "weight": 0.05}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
      "children": [{"name": "FootL", "position": [-0.2, 0]}, {"name": "FootR", "position": [0.2, 0]}]}})");
  }
  // The mouth's box, y -3.4 to -3.0, lies wholly inside the slot's, y -3.5 to -2.9, so showing the
  // mouth is enough to make them touch. It starts hidden, which leaves the test that calls
  // SpawnSeed itself undisturbed.
  static std::string Slot() {
    return std::string(
               R"({"name": "Slot", "tag": "FlowerSlot", "position": [-2, -3.5], "components": [{"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.7, 0.6], "offset": [0, 0.3]}},
        {"type": "FlowerSlot", "fields": {"objectID": 506, "isStaticObject": true, "isHaveChildren": true,
          "capacityMax": 1, "trnContainChildren": "Slot/Contain", "audioDrop": "audio/on", "_guidString": ")") +
           kSlotGuid + R"(", "objectData": {"objectID": 506, "isStaticObject": true, "guidObject": ")" + kSlotGuid +
           R"(", "localPosX": -2, "localPosY": -3.5}}}],
      "children": [{"name": "Contain", "position": [0, 0.16]}]}, )" +
           // The seed bag's mouth, over the slot while it is shown.
           R"({"name": "Mouth", "layer": 14, "active": false, "position": [-2, -3.2], "components": [
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 0.4]}},
        {"type": "Rigidbody2D", "fields": {"bodyType": 1}}, {"type": "SeedBagCollision"}]})";
  }
  // Counts records in the store, not nodes in the scene, so a second seed that was saved but is
  // not visible in the slot would still be found.
  int SeedsIn(const std::string& parent) {
    int n = 0;
    for (const auto& entry : Store().dictObjectData.Entries()) {
      n += entry.record.objectID == ObjectID::ID::Seeds && entry.record.guidParent == parent ? 1 : 0;
    }
    return n;
  }
};

// Covers two different moments: a repeat while the first seed is still on its way, when the slot
// has no child yet but IsSowing() is true, and a repeat once the seed has arrived and the slot is
// full. Both must add neither a seed nor a sound.
TEST_F(FlowerSlots, ASlotIsSownOnceHoweverOftenTheBagPassesOverIt) {
  OpenHouse(Slot());
  auto& slot = Get<FlowerSlot>("Slot");
  ClearHeard();
  slot.SpawnSeed();
  slot.SpawnSeed();  // a second trigger before the seed has arrived
  EXPECT_TRUE(slot.IsSowing());
  Frames(5);
  EXPECT_FALSE(slot.IsSowing());
  slot.SpawnSeed();  // the bag passing over again
  Frames(5);
  EXPECT_EQ(slot.GetNumberChild(), 1);
  EXPECT_EQ(SeedsIn(kSlotGuid), 1);
  EXPECT_EQ(Heard(), Clips{"audio/on"}) << "one sowing sound";
}

// Goes through real contact between the boxes. Hiding the mouth for six frames ends the contact,
// so each of the three passes is a new one: the first finds the slot empty, the other two find it
// taken.
TEST_F(FlowerSlots, TheSeedBagPassingOverAnEmptySlotSowsItOnceAndATakenSlotNotAgain) {
  OpenHouse(Slot());
  ClearHeard();
  for (int pass = 0; pass < 3; ++pass) {
    Find("Mouth").SetActive(true);
    Frames(6);
    Find("Mouth").SetActive(false);
    Frames(6);
  }
  EXPECT_EQ(SeedsIn(kSlotGuid), 1);
  EXPECT_EQ(Heard(), Clips{"audio/on"});
}

}  // namespace
}  // namespace objectstest
