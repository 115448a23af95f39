// Holder-aware items, slot holders and stacking plates on the floor of the small house. The knife
// has two looks and two touch shapes (upright and stored, lying and loose); the knife block, the
// kitchen rack and the plate are the kitchen's containers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "game/objects/families/ChangedStateFood.h"
#include "game/objects/families/HeatReceiver.h"
#include "game/objects/families/HolderAware.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// The two places are 1.2 apart. A holder and a lying knife each reach 0.4 to their side, so they
// settle with a gap of 0.4 and do not touch before a test brings them together.
constexpr glm::vec3 kHolderAt{-7.0f, -3.5f, 0.0f};
constexpr glm::vec3 kLooseAt{-5.8f, -3.5f, 0.0f};

// A thing of two poses: shape 0 and "Upright" stored, shape 1 and "Lying" loose.
std::string TwoPoseItem(const std::string& name, int kind, const std::string& type, const std::string& more = "") {
  // The order carries the meaning: the first collider and the first name in "sprOnOff" are the
  // stored pose, the second ones the loose pose. Node names are relative to the template's root
  // here, unlike the full paths of scene nodes. `more` needs its own leading comma.
  return R"({"format": 1, "root": {"name": ")" + name + R"(", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.2, 0.8], "offset": [0, 0.4]}},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.2], "offset": [0, 0.1]}},
      {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
      {"type": ")" +
         type + R"(", "fields": {"objectID": )" + std::to_string(kind) +
         R"(, "weight": 0.05, "sprOnOff": ["Upright", "Lying"])" + more + R"(}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
    "children": [{"name": "Upright", "components": [{"type": "SpriteRenderer", "fields": {"sprite": ")" +
         name + R"("}}]}, {"name": "Lying", "components": [{"type": "SpriteRenderer", "fields": {"sprite": ")" + name +
         R"(-Lying"}}]}, {"name": "FootL", "position": [-0.1, 0]}, {"name": "FootR", "position": [0.1, 0]}]}})";
}

// A container with three fixed places 0.9 above its foot.
std::string Holder(const std::string& name, int kind, const std::string& type) {
  // A slot's index is its place in "listTranformFixedPosition", which is the number the tests hand
  // to AttachToFixedPosition: 0 is left at -0.25, 1 the middle, 2 right at 0.25.
  return R"({"format": 1, "root": {"name": ")" + name + R"(", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.9], "offset": [0, 0.45]}},
      {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
      {"type": ")" +
         type + R"(", "fields": {"objectID": )" + std::to_string(kind) + R"(, "weight": 0.5,
        "isHaveChildren": true, "capacityMax": 0.5, "trnContainChildren": "Contain", "objCollision": "Colliders",
        "listTranformFixedPosition": ["Slot0", "Slot1", "Slot2"]}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR", "trnTop": "Top"}}],
    "children": [{"name": "Contain"}, {"name": "Top", "position": [0, 0.9]},
      {"name": "Slot0", "position": [-0.25, 0.9]}, {"name": "Slot1", "position": [0, 0.9]},
      {"name": "Slot2", "position": [0.25, 0.9]},
      {"name": "FootL", "position": [-0.4, 0]}, {"name": "FootR", "position": [0.4, 0]},
      {"name": "Colliders", "children": [
        {"name": "Body", "layer": 7, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.9], "offset": [0, 0.45]}}]},
        {"name": "Rim", "layer": 6, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.2], "offset": [0, 0.8]}}]}]}]}})";
}

class HolderAwareTest : public ObjectsFixture {
 protected:
  // The base SetUp comes first and the templates are written on top of it. All of this happens
  // before a test calls OpenHouse, so the room is opened with these kinds in place.
  void SetUp() override {
    ObjectsFixture::SetUp();
    WriteTemplate("Knife", TwoPoseItem("Knife", 412, "Knife", R"(, "audioCut": "audio/cut")"));
    WriteTemplate("InsulatedGloves", TwoPoseItem("InsulatedGloves", 406, "InsulatedGloves"));
    WriteTemplate("KnifeHolder", Holder("KnifeHolder", 409, "KnifeHolder"));
    WriteTemplate("KitchenRack", Holder("KitchenRack", 405, "KitchenRack"));
    WriteTemplate("Cucumber", R"({"format": 1, "root": {"name": "Cucumber", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.3], "offset": [0, 0.15]}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
        {"type": "Cucumber", "fields": {"objectID": 433, "weight": 0.1, "isFood": true, "spriteRender": "Sprite",
          "isHaveStateOnOff": true, "sprChangeState": "Cucumber-Sliced"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
      "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Cucumber"}}]},
        {"name": "FootL", "position": [-0.4, 0]}, {"name": "FootR", "position": [0.4, 0]}]}})");
    WriteTemplate("Plate", R"({"format": 1, "root": {"name": "Plate", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.9, 0.25], "offset": [0, 0.12]}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
        {"type": "Plate", "fields": {"objectID": 408, "weight": 0.3, "isHaveChildren": true, "capacityMax": 0.5,
          "trnContainChildren": "Contain", "objCollision": "Colliders"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR", "trnTop": "Top"}}],
      "children": [{"name": "Contain"}, {"name": "Top", "position": [0, 0.12]},
        {"name": "FootL", "position": [-0.45, 0]}, {"name": "FootR", "position": [0.45, 0]},
        {"name": "Colliders", "children": [
          {"name": "Body", "layer": 7, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.9, 0.24], "offset": [0, 0.12]}}]},
          {"name": "Rim", "layer": 6, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.9, 0.2], "offset": [0, 0.14]}}]}]}]}})");
    // The first box, taller than wide, is the hanging shape and the second, wider than tall, the
    // lying one. The pan test reads arrayPoly in that order, so swapping them would turn its
    // expectations round.
    WriteTemplate("Pan", R"({"format": 1, "root": {"name": "Pan", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.7, 1.0], "offset": [-0.17, 0.15]}},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 0.7], "offset": [0.15, 0.25]}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
        {"type": "Pan", "fields": {"objectID": 404, "weight": 0.4, "spriteRender": "Sprite", "isHaveChildren": true,
          "capacityMax": 0.2, "trnContainChildren": "Contain", "objCollision": "Colliders"}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
      "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Pan"}}]},
        {"name": "Contain"}, {"name": "Colliders"},
        {"name": "FootL", "position": [-0.45, 0]}, {"name": "FootR", "position": [0.45, 0]}]}})");
    // The numbers have to match the objectID values in the templates. The knife, 412, is listed
    // for both the block, 409, and the rack, 405, so this table lets it take a place on either. It
    // does not decide the pose: on the rack the knife still lies loose.
    assets.Write("Data/InteractWithOther.json", R"({"listInteractWithOther": [
        {"objID": 401, "listObjectIDInteract": [402], "eventInteract": 1},
        {"objID": 409, "listObjectIDInteract": [412], "eventInteract": 1},
        {"objID": 405, "listObjectIDInteract": [404, 406, 412], "eventInteract": 1}]})");
  }

  // Whether the item shows and touches by its stored pose (and not by its loose one).
  static bool LooksStored(const HolderAwareItem& item) {
    // All four flags are checked, so this is not simply the opposite of LooksLoose. An item whose
    // sprite had switched but whose shape had not would fail both.
    return item.sprOnOff[0]->IsEnabled() && !item.sprOnOff[1]->IsEnabled() && item.arrayPoly[0]->IsEnabled() &&
           !item.arrayPoly[1]->IsEnabled();
  }
  static bool LooksLoose(const HolderAwareItem& item) {
    return !item.sprOnOff[0]->IsEnabled() && item.sprOnOff[1]->IsEnabled() && !item.arrayPoly[0]->IsEnabled() &&
           item.arrayPoly[1]->IsEnabled();
  }
};

struct PoseCase {
  const char* name;
  const char* item;
  const char* host;  // null: the floor
  // `stored` and `fixed` are independent: a knife on the rack is marked in its place yet keeps its
  // loose look, because the rack is not its own holder.
  bool stored;
  bool fixed;  // marked in its place
};

TEST_F(HolderAwareTest, AnItemStandsStoredInItsOwnHolderAndLiesLooseAnywhereElse) {
  const std::vector<PoseCase> cases = {
      {"a knife on the floor lies loose", "Knife", nullptr, false, false},
      {"a knife in the knife block stands stored", "Knife", "KnifeHolder", true, true},
      {"a knife on the rack is not in its holder", "Knife", "KitchenRack", false, true},
      {"the gloves on the rack hang stored and in their place", "InsulatedGloves", "KitchenRack", true, true},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse();
    // The cast is unchecked. It holds because the item names in the table belong to templates made
    // by TwoPoseItem; a row with another kind would need a different cast.
    auto* item = static_cast<HolderAwareItem*>(PutAt(c.item, kLooseAt));
    UntilSettled(*item);
    // These stop the row before LooksStored and LooksLoose index both lists at 0 and 1.
    ASSERT_EQ(item->sprOnOff.size(), 2u);
    ASSERT_EQ(item->arrayPoly.size(), 2u);
    if (std::string(c.item) == "Knife") {
      EXPECT_TRUE(LooksLoose(*item)) << "it starts loose on its own";
    } else {
      // The gloves have taken no pose at this point, so -1 is expected and neither look is tested
      // until they have been hung up or put down.
      EXPECT_EQ(item->Pose(), -1) << "the gloves keep the look they were made with";
    }
    if (c.host != nullptr) {
      ObjectBase* holder = PutAt(c.host, kHolderAt);
      UntilSettled(*holder);
      item->AttachToFixedPosition(holder, 1);
      // Time for the item to reach its slot before its parent, look and mark are read.
      Advance(0.8);
      EXPECT_EQ(item->ParentGuidFromNodes(), holder->GuidObject());
    } else {
      // Carried a little way and put down: upright while carried, lying when it lands.
      const glm::vec2 grip = glm::vec2(item->node().Position()) + glm::vec2(0.0f, 0.1f);
      // The grip is 0.1 above the foot, the middle of the lying box, which covers y 0 to 0.2. The
      // knife is loose here, so a higher grip would miss the shape that is enabled.
      Press(grip);
      MoveTo(grip + glm::vec2(1.0f, 1.0f), 0.3);
      EXPECT_TRUE(LooksStored(*item)) << "carried upright";
      Release();
      UntilSettled(*item);
    }
    // Both looks are checked, so an item left halfway between the poses fails instead of passing
    // as merely "not stored".
    EXPECT_EQ(LooksStored(*item), c.stored);
    EXPECT_EQ(LooksLoose(*item), !c.stored);
    EXPECT_EQ(item->IsFixedWithInteractOther(), c.fixed);
    Restart();
    // Without this the next row's OpenHouse would bring back the objects of this one. It comes
    // after Restart, when no room is open, and Save makes the deletion last.
    Secure().DeleteAll();
    ASSERT_TRUE(Secure().Save().ok());
  }
}

TEST_F(HolderAwareTest, AHolderTakesBackThePlacesOfWhatItHeldAfterAReload) {
  OpenHouse();
  ObjectBase* block = PutAt("KnifeHolder", kHolderAt);
  UntilSettled(*block);
  ObjectBase* knife = PutAt("Knife", kLooseAt);
  UntilSettled(*knife);
  // Slot 2 and not 0, so the check after the reload fails if the block just hands out its first
  // free place.
  knife->AttachToFixedPosition(block, 2);
  Advance(2.5);  // saved
  // Copied before ReopenHouse, since the objects behind `block` and `knife` go with the closed
  // room.
  const std::string blockGuid = block->GuidObject();
  const std::string knifeGuid = knife->GuidObject();

  ReopenHouse();
  auto* again = static_cast<KnifeHolder*>(Live(blockGuid));
  ASSERT_NE(again, nullptr);
  // The room put the knife back without a drop, which takes no place; the block takes it again.
  Advance(0.2);
  // The list must hold the one index 2: the place is taken back, and taken once.
  EXPECT_EQ(again->ListIndexFixedPosition(), std::vector<std::int32_t>{2});
  EXPECT_FALSE(again->IsFixedPositionFree(2));
  auto* knifeAgain = static_cast<Knife*>(Live(knifeGuid));
  ASSERT_NE(knifeAgain, nullptr);
  EXPECT_EQ(knifeAgain->ParentGuidFromNodes(), blockGuid);
  EXPECT_TRUE(LooksStored(*knifeAgain)) << "it stands in its block again";
}

// The three ways separate the conditions for a cut: let go over the cucumber, let go somewhere
// else, and lying on it without having been carried.
enum class KnifeWay { CarriedOver, CarriedBeside, PutByTheRoom };

struct CutCase {
  const char* name;
  KnifeWay way;
  bool sliced;
};

TEST_F(HolderAwareTest, AKnifeLetGoOverACucumberSlicesIt) {
  const std::vector<CutCase> cases = {
      {"let go over the cucumber", KnifeWay::CarriedOver, true},
      {"let go beside it", KnifeWay::CarriedBeside, false},
      {"put onto it by the room, never carried", KnifeWay::PutByTheRoom, false},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse();
    auto* cucumber = static_cast<Cucumber*>(PutAt("Cucumber", kHolderAt));
    UntilSettled(*cucumber);
    // Forgets the sounds of loading and settling, so the count of cuts below is about this row's
    // knife.
    ClearHeard();
    if (c.way == KnifeWay::PutByTheRoom) {
      // Only 0.1 above the cucumber's foot, inside its 0.3 high box. The two overlap from the
      // start, which shows that contact without a drop does not slice.
      ObjectBase* knife = PutAt("Knife", kHolderAt + glm::vec3(0.0f, 0.1f, 0.0f));
      UntilSettled(*knife);
    } else {
      ObjectBase* knife = PutAt("Knife", kLooseAt);
      UntilSettled(*knife);
      const glm::vec2 grip = glm::vec2(knife->node().Position()) + glm::vec2(0.0f, 0.1f);
      // Over the cucumber means 0.25 above its foot, still inside its box. The other point lies 4
      // units to the right of it, far out of reach of the knife's 0.8 width.
      const glm::vec2 over = c.way == KnifeWay::CarriedOver
                                 ? glm::vec2(cucumber->node().Position()) + glm::vec2(0.0f, 0.25f)
                                 : glm::vec2(-3.0f, -2.5f);
      Drag(grip, over);
      UntilSettled(*knife);
    }
    EXPECT_EQ(cucumber->IsOn(), c.sliced);
    EXPECT_EQ(cucumber->IsCooked(), c.sliced) << "sliced, it can be eaten";
    EXPECT_EQ(cucumber->spriteRender->Sprite().key, c.sliced ? "Cucumber-Sliced" : "Cucumber");
    EXPECT_EQ(Store().dictObjectData.Find(cucumber->GuidObject())->isOn, c.sliced);
    // Heard empties its list on each call, so the result is kept: calling it separately for begin
    // and end would give iterators of two different vectors.
    const Clips heard = Heard();
    // Counts the cut alone, because carrying and landing may add clips of their own.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "audio/cut"), c.sliced ? 1 : 0) << "one cut, one sound";
    Restart();
    Secure().DeleteAll();
    ASSERT_TRUE(Secure().Save().ok());
  }
}

TEST_F(HolderAwareTest, APanHangsOnTheRackAndLiesFlatAgainWhenTakenOff) {
  OpenHouse();
  ObjectBase* rack = PutAt("KitchenRack", kHolderAt);
  UntilSettled(*rack);
  auto* pan = static_cast<Pan*>(PutAt("Pan", kLooseAt));
  UntilSettled(*pan);
  // The check below indexes both shapes, so a pan with fewer must end the test here.
  ASSERT_EQ(pan->arrayPoly.size(), 2u);
  struct Step {
    const char* name;
    bool hanging;
    float turn;  // of its sprite, degrees
    bool fixed;
  };
  // Run at three moments: before the rack, on it, and after it. Shape, turn, colliders and mark
  // have to change together, and a pan taken off must match the first state in every one of them.
  const auto check = [&](const Step& step) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(pan->IsHanging(), step.hanging);
    EXPECT_EQ(pan->arrayPoly[0]->IsEnabled(), step.hanging) << "the hanging shape";
    EXPECT_EQ(pan->arrayPoly[1]->IsEnabled(), !step.hanging) << "the lying shape";
    EXPECT_NEAR(pan->TransformSpriteRender()->LocalEulerAngles().z, step.turn, 0.5f);
    EXPECT_EQ(pan->objCollision->ActiveSelf(), !step.hanging) << "nothing goes into a hanging pan";
    EXPECT_EQ(pan->IsFixedWithInteractOther(), step.fixed);
  };
  check({"on the floor it lies", false, 0.0f, false});
  pan->AttachToFixedPosition(rack, 1);
  Advance(0.8);
  check({"on the rack it hangs, in its place", true, Pan::kHangingDegrees, true});
  // The hanging box covers x -0.52 to 0.18 and y -0.35 to 0.65 around the pan's node, so this grip
  // is well inside the shape that is enabled while it hangs.
  const glm::vec2 grip = glm::vec2(pan->node().Position()) + glm::vec2(-0.17f, 0.3f);
  Press(grip);
  // The move is short so that the turn can be caught under way: about 0.15 s after the press the
  // sprite must still be more than one degree from flat. A pan that snapped back at once would
  // fail.
  MoveTo(grip + glm::vec2(2.0f, 0.5f), 0.1);
  Advance(0.05);
  EXPECT_GT(pan->TransformSpriteRender()->LocalEulerAngles().z, 1.0f) << "it turns back while carried";
  // Carried 2.5 to the right before the release, well clear of the rack's 0.8 width, so the pan
  // lands on the floor and does not go back to a slot.
  MoveTo(grip + glm::vec2(2.5f, 0.5f), 0.3);
  Release();
  UntilSettled(*pan);
  check({"taken off and put down it lies again", false, 0.0f, false});
}

// What matters is the kind of thing on the plate: a second plate switches off the lower one's
// colliders, while bread leaves the upper one's on. Taking the upper plate away switches them
// back.
TEST_F(HolderAwareTest, APlateWithAPlateOnItStopsTakingTouchesUntilItIsEmpty) {
  OpenHouse();
  ObjectBase* lower = PutAt("Plate", kHolderAt);
  UntilSettled(*lower);
  ASSERT_NE(lower->objCollision, nullptr);
  ASSERT_TRUE(lower->objCollision->ActiveSelf());
  ObjectBase* upper = PutInto(*lower, "Plate");
  EXPECT_FALSE(lower->objCollision->ActiveSelf()) << "the top plate is the one a finger picks";
  ObjectBase* bread = PutInto(*upper, "Bread");
  EXPECT_TRUE(upper->objCollision->ActiveSelf()) << "bread on a plate is no plate";
  // The bread leaves first, so the upper plate is empty when it is taken off the lower one.
  bread->ForceDrag();
  upper->ForceDrag();
  EXPECT_TRUE(lower->objCollision->ActiveSelf()) << "empty again";
}

}  // namespace
}  // namespace objectstest
