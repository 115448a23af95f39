#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterObject.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectData.h"
#include "tests/game/world/WorldFixture.h"

// A character in a room of the world fixture, with the real character components (no figure):
// hands, the mouth and what survives a restart.
namespace {

using ID = ObjectID::ID;
using worldtest::Record;

const std::string kDrag = R"(, {"type": "Rigidbody2D", "fields": {"gravityScale": 0, "freezeRotation": true}},
    {"type": "DragAndDrop2D", "fields": {"fixedPositionWhenStart": false}})";

std::string Thing(const std::string& name, int kind, const std::string& fields) {
  return R"({"format": 1, "root": {"name": ")" + name +
         R"(", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
           {"type": "ObjectBase", "fields": {"objectID": )" +
         std::to_string(kind) + fields + "}}" + kDrag + "]}}";
}

std::string Holder(const std::string& slot, const std::string& holder, int role, const std::string& part) {
  return R"({"name": ")" + slot + R"(", "children": [{"name": ")" + holder +
         R"(", "components": [{"type": "HandObject", "fields": {"objectID": 0, "indexHandCharacter": )" +
         std::to_string(role) + R"(, "isHaveChildren": true, "capacityMax": 1, "trnContainChildren": ")" + slot +
         "/" + holder + R"(/Contain", "myBodyPart": "Parts/)" + part + R"("}}], "children": [{"name": "Contain"}]}]})";
}

std::string Part(const std::string& name, int zone, const std::string& holder) {
  const std::string content = holder.empty() ? "" : R"(, "contentObject": ")" + holder + R"(")";
  return R"({"name": ")" + name + R"(", "components": [{"type": "CharacterBodyPart", "fields": {"bodyPart": )" +
         std::to_string(zone) + content + "}}]}";
}

ObjectData CharacterRecord(float x, float y) {
  ObjectData r = Record(ID::Player_Obj, x, y);
  r.indexHandCharacter = ObjectData::kRoleCharacter;
  r.characterID = 100;
  return r;
}

ObjectData HolderRecord(const ObjectData& character, std::int32_t role) {
  ObjectData r = Record(ID::None, 0, 0, character.guidObject);
  r.indexHandCharacter = role;
  return r;
}

class CharacterRoom : public worldtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    WriteTemplate("Character", R"({"format": 1, "root": {"name": "Character", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "CharacterObject", "fields": {"objectID": 600, "indexHandCharacter": 2, "weight": 1}},
        {"type": "CharacterAnimationHandle"}, {"type": "CharacterBase"})" +
                                  kDrag + R"(],
        "children": [{"name": "Body"}, )" +
                                  Holder("HandL", "HolderL", 0, "HandL") + ", " +
                                  Holder("HandR", "HolderR", 1, "HandR") + ", " +
                                  Holder("Head", "HolderHead", 3, "Head") + R"(, {"name": "Parts", "children": [)" +
                                  Part("HandL", 3, "HandL/HolderL") + ", " + Part("HandR", 3, "HandR/HolderR") +
                                  ", " + Part("Head", 0, "Head/HolderHead") + ", " + Part("Mouth", 4, "") +
                                  "]}]}}");
    WriteTemplate("Bread", Thing("Bread", 423, R"(, "isFood": true, "isCooked": true, "weight": 0.2)"));
    WriteTemplate("Egg", Thing("Egg", 429, R"(, "isFood": true, "weight": 0.1)"));
    WriteTemplate("Toothbrush", Thing("Toothbrush", 1, R"(, "weight": 0.1)"));
    WriteTemplate("Glass1", Thing("Glass1", 108, R"(, "weight": 0.2)"));
    WriteTemplate("Octopus", Thing("Octopus", 213, R"(, "weight": 2)"));
    StartEngine();
  }

  // The room with the character and these records, open and loaded.
  void Open(std::initializer_list<ObjectData> more) {
    RecordDictionary room;
    for (const ObjectData* r : {&character, &first, &second, &head}) room.Set(r->guidObject, *r);
    for (const ObjectData& r : more) room.Set(r.guidObject, r);
    StoreRoom("GameRoom1", room);
    OpenRoom("GameRoom1");
    UntilLoaded();
    Frames(2);
  }

  CharacterObject* Figure() { return dynamic_cast<CharacterObject*>(Live(character.guidObject)); }
  CharacterBodyPart* Zone(const char* name) {
    engine::Node* n = Figure()->node().Find(std::string("Parts/") + name);
    return n == nullptr ? nullptr : n->GetComponent<CharacterBodyPart>();
  }
  const ObjectData* Stored(const std::string& guid) { return Store().dictObjectData.Find(guid); }

  ObjectData character = CharacterRecord(2, -4);
  ObjectData first = HolderRecord(character, ObjectData::kRoleFirstHand);
  ObjectData second = HolderRecord(character, ObjectData::kRoleSecondHand);
  ObjectData head = HolderRecord(character, ObjectData::kRoleHead);
};

TEST_F(CharacterRoom, AHeldItemComesBackInTheSameHandAfterARestart) {
  const ObjectData brush = Record(ID::Toothbrush, 5, -4);
  Open({brush});
  ASSERT_NE(Figure(), nullptr);
  ASSERT_TRUE(Zone("HandR")->CheckHoldingItem(Live(brush.guidObject)));
  Frames(2);
  EXPECT_EQ(Stored(brush.guidObject)->guidParent, second.guidObject);

  StopEngine();
  StartEngine();
  OpenRoom("GameRoom1");
  UntilLoaded();
  Frames(2);
  ObjectBase* again = Live(brush.guidObject);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->parentCache.Get(), nullptr);
  EXPECT_EQ(again->parentCache->GuidObject(), second.guidObject);
  EXPECT_EQ(again->node().Parent(), Figure()->Holder(ObjectData::kRoleSecondHand)->GetTransformContainChild());
}

TEST_F(CharacterRoom, AHandRefusesWhatIsTooHeavyAndSwapsWhatItHeld) {
  const ObjectData heavy = Record(ID::Octopus, 5, -4);
  const ObjectData brush = Record(ID::Toothbrush, 6, -4);
  const ObjectData bread = Record(ID::Bread, 7, -4);
  Open({heavy, brush, bread});
  CharacterBodyPart* hand = Zone("HandL");
  EXPECT_FALSE(hand->CheckHoldingItem(Live(heavy.guidObject)));
  EXPECT_EQ(Stored(heavy.guidObject)->guidParent, "");
  ASSERT_TRUE(hand->CheckHoldingItem(Live(brush.guidObject)));
  ASSERT_TRUE(hand->CheckHoldingItem(Live(bread.guidObject)));
  Frames(2);
  EXPECT_EQ(Stored(bread.guidObject)->guidParent, first.guidObject);
  EXPECT_EQ(Stored(brush.guidObject)->guidParent, "") << "what the hand held falls free";
}

TEST_F(CharacterRoom, EatingRemovesTheFoodsRecordAndNothingElse) {
  const ObjectData bread = Record(ID::Bread, 5, -4);
  const ObjectData other = Record(ID::Bread, 6, -4);
  Open({bread, other});
  const std::size_t before = Store().dictObjectData.Size();
  CharacterAnimationHandle* control = Figure()->AnimationControl();
  ASSERT_TRUE(Zone("Mouth")->CheckEatingItem(Live(bread.guidObject)));
  EXPECT_EQ(Figure()->CurrentAnim(), "eat");
  EXPECT_EQ(Stored(bread.guidObject)->guidParent, first.guidObject) << "the first hand takes it to the mouth";
  control->EatTheFood();  // the eat animation's "slap"
  Frames(1);
  EXPECT_EQ(Live(bread.guidObject), nullptr);
  EXPECT_EQ(Stored(bread.guidObject), nullptr);
  EXPECT_EQ(Store().dictObjectData.Size(), before - 1);
  EXPECT_NE(Stored(other.guidObject), nullptr);
  EXPECT_NE(Stored(first.guidObject), nullptr);
}

TEST_F(CharacterRoom, FoodPulledOutOfTheHandBeforeTheBiteIsNotEaten) {
  const ObjectData bread = Record(ID::Bread, 5, -4);
  Open({bread});
  ASSERT_TRUE(Zone("Mouth")->CheckEatingItem(Live(bread.guidObject)));
  Figure()->Holder(ObjectData::kRoleFirstHand)->DropItemInside(true);
  Figure()->AnimationControl()->EatTheFood();
  Frames(1);
  EXPECT_NE(Live(bread.guidObject), nullptr);
  EXPECT_NE(Stored(bread.guidObject), nullptr);
}

TEST_F(CharacterRoom, TheMouthRefusesOutsideItsPosturesAndWhatCannotBeEatenOrDrunk) {
  const ObjectData bread = Record(ID::Bread, 5, -4);
  const ObjectData egg = Record(ID::Egg, 6, -4);
  ObjectData empty = Record(ID::Glass1, 7, -4);
  ObjectData full = Record(ID::Glass1, 8, -4);
  full.isOn = true;
  Open({bread, egg, empty, full});
  CharacterBodyPart* mouth = Zone("Mouth");
  CharacterAnimationHandle* control = Figure()->AnimationControl();
  EXPECT_FALSE(mouth->CheckEatingItem(Live(egg.guidObject))) << "raw";
  EXPECT_FALSE(mouth->CheckEatingItem(Live(empty.guidObject))) << "an empty glass";
  control->current_Idle_Type = IdleType::Sit;
  EXPECT_FALSE(mouth->CheckEatingItem(Live(bread.guidObject))) << "seated";
  EXPECT_FALSE(mouth->CheckEatingItem(Live(full.guidObject))) << "seated";
  control->current_Idle_Type = IdleType::Stand;
  ASSERT_TRUE(mouth->CheckEatingItem(Live(full.guidObject)));
  EXPECT_EQ(Figure()->CurrentAnim(), "drink");
  control->DrinkTheDrink();  // the drink animation's "drink"
  EXPECT_FALSE(control->isEating);
  EXPECT_EQ(control->currentFood.Get(), nullptr);
}

}  // namespace
