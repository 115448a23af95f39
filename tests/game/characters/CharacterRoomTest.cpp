/*
 * Puts a character with two hands, a head and body zones into a small test room, offers it items
 * and garments, and checks the live objects, the look and the stored records together. The fixture
 * writes the templates, starts the engine and fills the skin catalogue; a test then calls Open
 * with its extra records, since nothing is live before that. Items go in through the zones under
 * Parts, and the effect is mostly read back from the records by GUID. There is no animated figure,
 * so tests call the animation's event handlers themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Node.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/ClothObject.h"
#include "game/characters/SkinCatalogue.h"
#include "game/characters/SkinList.h"
#include "game/objects/household/study/HeadPhone.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectData.h"
#include "tests/game/world/WorldFixture.h"

// A character in a room of the world fixture, with the real character components (no figure):
// hands, the mouth and what survives a restart.
namespace {

using ID = ObjectID::ID;
using worldtest::Record;

// Starts with a comma because it is appended to a component list that already has entries. Gravity
// is off, so a thing is not pulled away from where its record puts it.
const std::string kDrag = R"(, {"type": "Rigidbody2D", "fields": {"gravityScale": 0, "freezeRotation": true}},
    {"type": "DragAndDrop2D", "fields": {"fixedPositionWhenStart": false}})";

// The fields follow directly after the kind's number, so they must be empty or start with a comma,
// as in the callers below.
std::string Thing(const std::string& name, int kind, const std::string& fields) {
  return R"({"format": 1, "root": {"name": ")" + name +
         R"(", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
           {"type": "ObjectBase", "fields": {"objectID": )" +
         std::to_string(kind) + fields + "}}" + kDrag + "]}}";
}

// The paths are read from the character's root, not from the holder. The left hand's call, for
// example, gives HandL/HolderL/Contain for the container and Parts/HandL for its zone, and both
// HandL and Parts hang directly under the root. With a capacity of 1, a second item has to push
// out the first.
std::string Holder(const std::string& slot, const std::string& holder, int role, const std::string& part) {
  return R"({"name": ")" + slot + R"(", "children": [{"name": ")" + holder +
         R"(", "components": [{"type": "HandObject", "fields": {"objectID": 0, "indexHandCharacter": )" +
         std::to_string(role) + R"(, "isHaveChildren": true, "capacityMax": 1, "trnContainChildren": ")" + slot + "/" +
         holder + R"(/Contain", "myBodyPart": "Parts/)" + part + R"("}}], "children": [{"name": "Contain"}]}]})";
}

// An empty holder leaves contentObject out altogether. The mouth, chest and legs are such zones:
// they keep nothing in place themselves.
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

// A holder is stored as a record of its own with no kind, parented to the character. The role
// tells the three holders of one character apart, and its GUID is what a held item names as
// parent.
ObjectData HolderRecord(const ObjectData& character, std::int32_t role) {
  ObjectData r = Record(ID::None, 0, 0, character.guidObject);
  r.indexHandCharacter = role;
  return r;
}

class CharacterRoom : public worldtest::WorldFixture {
 protected:
  // The order matters: the base fixture comes first, the templates are written before the engine
  // starts, and the catalogue is filled last because it is a module of the running engine.
  void SetUp() override {
    WorldFixture::SetUp();
    // The default look is listed by slot index: the body at 0, Shirt1 at 9, Skirt1 at 11 and Shoe1
    // at 13. Tests lean on these names, since a default shirt or skirt vanishes when replaced
    // while another one falls into the room. Among the roles, 0 and 1 are the hands, 2 is the
    // character itself and 3 is the head.
    WriteTemplate("Character", R"({"format": 1, "root": {"name": "Character", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "CharacterObject", "fields": {"objectID": 600, "indexHandCharacter": 2, "weight": 1}},
        {"type": "CharacterAnimationHandle"}, {"type": "CharacterBase", "fields": {"skinHandle": "Body"}})" +
                                   kDrag + R"(],
        "children": [{"name": "Body", "components": [{"type": "SkeletonSkinHandle", "fields": {"skinDefault":
          ["Body/Body", "", "", "", "", "", "", "", "", "Shirt/Shirt1", "", "Skirt/Skirt1", "", "Shoe/Shoe1", ""]}}]}, )" +
                                   Holder("HandL", "HolderL", 0, "HandL") + ", " +
                                   Holder("HandR", "HolderR", 1, "HandR") + ", " +
                                   Holder("Head", "HolderHead", 3, "Head") + R"(, {"name": "Parts", "children": [)" +
                                   Part("HandL", 3, "HandL/HolderL") + ", " + Part("HandR", 3, "HandR/HolderR") + ", " +
                                   Part("Head", 0, "Head/HolderHead") + ", " + Part("Mouth", 4, "") + ", " +
                                   Part("Chest", 1, "") + ", " + Part("Legs", 2, "") + "]}]}}");
    // The bread is cooked and the egg is not, which is the difference the mouth test relies on.
    // The octopus weighs 2, ten times the heaviest of the other items here, so that a hand refuses
    // it.
    WriteTemplate("Bread", Thing("Bread", 423, R"(, "isFood": true, "isCooked": true, "weight": 0.2)"));
    WriteTemplate("Egg", Thing("Egg", 429, R"(, "isFood": true, "weight": 0.1)"));
    WriteTemplate("Toothbrush", Thing("Toothbrush", 1, R"(, "weight": 0.1)"));
    WriteTemplate("Glass1", Thing("Glass1", 108, R"(, "weight": 0.2)"));
    WriteTemplate("Octopus", Thing("Octopus", 213, R"(, "weight": 2)"));
    for (const auto& [name, kind] : {std::pair{"Shirt", 607}, std::pair{"Shoe", 610}, std::pair{"Hat", 611}}) {
      WriteTemplate(name, R"({"format": 1, "root": {"name": ")" + std::string(name) +
                              R"(", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
                 {"type": "ClothObject", "fields": {"objectID": )" +
                              std::to_string(kind) + R"(, "weight": 0.2, "spriteRender": "Sprite"}})" + kDrag +
                              R"(], "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]}]}})");
    }
    StartEngine();
    // The catalogue knows the kind of each garment.
    auto list = std::make_shared<SkinList>();
    for (const char* name : {"Shirt/Shirt1", "Shirt/Shirt3", "Skirt/Skirt1", "Skirt/Skirt2", "Jacket/Jacket1",
                             "Jumpsuit/Jumpsuit2", "Shoe/Shoe1", "Shoe/Shoe2", "Hat/Hat1"}) {
      list->skinList.push_back(std::make_shared<Skin>(SkinList::GetSkinType(name), false, name, "", ""));
    }
    // Indexed by the character's size: 0 gives 0.9, 1 gives 1.0 and 2 gives 1.12. The headphones
    // test expects these same numbers.
    list->sizeList = {0.9f, 1.0f, 1.12f};
    Eng().Module<SkinCatalogue>().Set(list);
  }

  // A worn item of the room standing for this skin.
  static ObjectData Garment(ID kind, const std::string& skin, float x) {
    // The kind is coarser than the skin: jumpsuits and skirts are also stored as ID::Shirt, so the
    // skin name alone says which slot the garment belongs to.
    ObjectData r = Record(kind, x, -4);
    r.skinName = skin;
    return r;
  }
  // Needs a loaded character: before Open there is no figure, and this would go through a null
  // pointer.
  SkeletonSkinHandle& Look() { return *Figure()->Look(); }
  // Writes the slot directly, without a garment object or a save, so a test can set up what is
  // worn before the change it checks.
  void Wear(SkinType type, const std::string& skin) { Look().skinSlots[static_cast<std::size_t>(type)] = skin; }
  const std::string& Worn(SkinType type) { return Look().skinSlots[static_cast<std::size_t>(type)]; }
  // The skin names of the loose worn items in the room's records.
  std::multiset<std::string> LooseGarments() {
    // A multiset, so that a garment dropped twice shows up as two. Parents are not looked at,
    // which means a hat on the head would be counted as well.
    std::multiset<std::string> out;
    for (const RecordDictionary::Entry& e : Store().dictObjectData) {
      const ID kind = e.record.objectID;
      if (kind == ID::Shirt || kind == ID::Shoe || kind == ID::Hat) out.insert(e.record.skinName);
    }
    return out;
  }

  // The room with the character and these records, open and loaded.
  void Open(std::initializer_list<ObjectData> more) {
    // The character and its three holders go into each room, because a held item's record must
    // find its holder's GUID there. The room is stored before it is opened; changing the fixture's
    // records after this call has no effect on it.
    RecordDictionary room;
    for (const ObjectData* r : {&character, &first, &second, &head}) room.Set(r->guidObject, *r);
    for (const ObjectData& r : more) room.Set(r.guidObject, r);
    StoreRoom("GameRoom1", room);
    OpenRoom("GameRoom1");
    UntilLoaded();
    Frames(2);
  }

  // Null when the character is not live or the live object is of another type.
  CharacterObject* Figure() { return dynamic_cast<CharacterObject*>(Live(character.guidObject)); }
  CharacterBodyPart* Zone(const char* name) {
    engine::Node* n = Figure()->node().Find(std::string("Parts/") + name);
    return n == nullptr ? nullptr : n->GetComponent<CharacterBodyPart>();
  }
  const ObjectData* Stored(const std::string& guid) { return Store().dictObjectData.Find(guid); }

  // This must stay above the three holders: members are initialised in the order they are
  // declared, and the holders copy this record's GUID.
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

  // The room is not stored again here, so the second engine can only know the brush's place from
  // what the first one saved.
  StopEngine();
  StartEngine();
  OpenRoom("GameRoom1");
  UntilLoaded();
  Frames(2);
  ObjectBase* again = Live(brush.guidObject);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->parentCache.Get(), nullptr);
  EXPECT_EQ(again->parentCache->GuidObject(), second.guidObject);
  // The parent link and the scene node are restored separately, so both are checked: the brush
  // must also hang in the hand's container to move with it.
  EXPECT_EQ(again->node().Parent(), Figure()->Holder(ObjectData::kRoleSecondHand)->GetTransformContainChild());
}

TEST_F(CharacterRoom, TakingSomethingIntoAHandMakesTheGrabSoundAndARefusalDoesNot) {
  const ObjectData brush = Record(ID::Toothbrush, 5, -4);
  Open({brush});
  CharacterObject* taker = Figure();
  ASSERT_NE(taker, nullptr);
  ASSERT_NE(taker->audioSource, nullptr);
  // The test gives the clip a name of its own, so that the source holding it can only come from
  // the grab. The refusal is tried first, while the source still has another clip.
  taker->grabSFXClip = engine::AssetRef{"audio/grab"};
  EXPECT_FALSE(Zone("HandR")->CheckHoldingItem(nullptr));
  EXPECT_NE(taker->audioSource->Clip(), taker->grabSFXClip) << "nothing was taken";
  ASSERT_TRUE(Zone("HandR")->CheckHoldingItem(Live(brush.guidObject)));
  EXPECT_EQ(taker->audioSource->Clip(), taker->grabSFXClip);
}

TEST_F(CharacterRoom, AHandRefusesWhatIsTooHeavyAndSwapsWhatItHeld) {
  const ObjectData heavy = Record(ID::Octopus, 5, -4);
  const ObjectData brush = Record(ID::Toothbrush, 6, -4);
  const ObjectData bread = Record(ID::Bread, 7, -4);
  Open({heavy, brush, bread});
  CharacterBodyPart* hand = Zone("HandL");
  // A refusal must leave the item as it was, so the record is checked for a parent as well as the
  // result.
  EXPECT_FALSE(hand->CheckHoldingItem(Live(heavy.guidObject)));
  EXPECT_EQ(Stored(heavy.guidObject)->guidParent, "");
  ASSERT_TRUE(hand->CheckHoldingItem(Live(brush.guidObject)));
  // The hand already holds the brush and has room for one, so taking the bread must succeed by
  // letting the brush go, not by refusing.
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
  // Eating has two halves: the mouth puts the food in the first hand and starts the animation, and
  // the bite removes it later. Up to the bite the record must still exist, or a game closed in
  // mid-meal would lose the bread.
  ASSERT_TRUE(Zone("Mouth")->CheckEatingItem(Live(bread.guidObject)));
  EXPECT_EQ(Figure()->CurrentAnim(), "eat");
  EXPECT_EQ(Stored(bread.guidObject)->guidParent, first.guidObject) << "the first hand takes it to the mouth";
  control->EatTheFood();  // the eat animation's "slap"
  Frames(1);
  EXPECT_EQ(Live(bread.guidObject), nullptr);
  EXPECT_EQ(Stored(bread.guidObject), nullptr);
  // The second bread has the same kind, so a removal that went by kind and not by GUID would show
  // up here and in the next check.
  EXPECT_EQ(Store().dictObjectData.Size(), before - 1);
  EXPECT_NE(Stored(other.guidObject), nullptr);
  EXPECT_NE(Stored(first.guidObject), nullptr);
}

TEST_F(CharacterRoom, FoodPulledOutOfTheHandBeforeTheBiteIsNotEaten) {
  const ObjectData bread = Record(ID::Bread, 5, -4);
  Open({bread});
  ASSERT_TRUE(Zone("Mouth")->CheckEatingItem(Live(bread.guidObject)));
  // Empties the hand between the two halves of eating. The bite must then find no food to remove,
  // even though the mouth had accepted it.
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
  // For a glass, being on means it has something in it; the other glass keeps the default and
  // counts as empty.
  full.isOn = true;
  Open({bread, egg, empty, full});
  CharacterBodyPart* mouth = Zone("Mouth");
  CharacterAnimationHandle* control = Figure()->AnimationControl();
  EXPECT_FALSE(mouth->CheckEatingItem(Live(egg.guidObject))) << "raw";
  EXPECT_FALSE(mouth->CheckEatingItem(Live(empty.guidObject))) << "an empty glass";
  // The posture is set directly. Bread and the full glass are fine to take in themselves, so their
  // refusal here can only come from sitting, and the same full glass is accepted once the
  // character stands.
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

TEST_F(CharacterRoom, AJumpsuitOnTheLegsTakesOffShirtSkirtAndJacketAndTheRealOnesFallIntoTheRoom) {
  const ObjectData jumpsuit = Garment(ID::Shirt, "Jumpsuit/Jumpsuit2", 5);
  Open({jumpsuit});
  // None of these three is a default, so each has to become an object in the room when it comes
  // off. The jumpsuit goes on through the legs, yet must clear the shirt and jacket slots too.
  Wear(SkinType::Shirt, "Shirt/Shirt3");
  Wear(SkinType::Skirt, "Skirt/Skirt2");
  Wear(SkinType::Jacket, "Jacket/Jacket1");
  ASSERT_TRUE(Zone("Legs")->CheckReplaceCostume(Live(jumpsuit.guidObject)));
  Frames(3);
  EXPECT_EQ(Worn(SkinType::Jumpsuit), "Jumpsuit/Jumpsuit2");
  EXPECT_EQ(Worn(SkinType::Shirt), "");
  EXPECT_EQ(Worn(SkinType::Skirt), "");
  EXPECT_EQ(Worn(SkinType::Jacket), "");
  EXPECT_EQ(Stored(jumpsuit.guidObject), nullptr) << "the jumpsuit is worn now, not lying about";
  EXPECT_EQ(Live(jumpsuit.guidObject), nullptr);
  EXPECT_EQ(LooseGarments(), (std::multiset<std::string>{"Shirt/Shirt3", "Skirt/Skirt2", "Jacket/Jacket1"}));
  // The key is made of the character's ID, 100 in this fixture's record, and the slot index. It is
  // read without closing the room, so a save made only on leaving would fail here.
  EXPECT_EQ(Plain().GetString(SkeletonSkinHandle::SavedSkinKey(100, static_cast<std::size_t>(SkinType::Jumpsuit))),
            "Jumpsuit/Jumpsuit2")
      << "the new look is saved at once";
}

TEST_F(CharacterRoom, TheDefaultShirtAndSkirtVanishAndAShirtTakesOffTheJumpsuit) {
  const ObjectData jumpsuit = Garment(ID::Shirt, "Jumpsuit/Jumpsuit2", 5);
  const ObjectData shirt = Garment(ID::Shirt, "Shirt/Shirt3", 6);
  Open({jumpsuit, shirt});
  ASSERT_EQ(Worn(SkinType::Shirt), "Shirt/Shirt1");
  EXPECT_FALSE(Zone("Head")->CheckInstanceAnimOnHead(Live(shirt.guidObject))) << "a shirt is no hat";
  // Here the jumpsuit replaces Shirt1 and Skirt1, the defaults. The Shirt3 found afterwards is the
  // test's own, still lying where it was stored.
  ASSERT_TRUE(Zone("Chest")->CheckReplaceCostume(Live(jumpsuit.guidObject)));
  Frames(3);
  EXPECT_TRUE(LooseGarments() == std::multiset<std::string>{"Shirt/Shirt3"}) << "nothing fell: the defaults vanish";
  // Taking the jumpsuit off leaves the skirt slot empty, which is why the default skirt must
  // return. Shirt3 is worn now and its record is gone, so the fallen jumpsuit is the one garment
  // left.
  ASSERT_TRUE(Zone("Chest")->CheckReplaceCostume(Live(shirt.guidObject)));
  Frames(3);
  EXPECT_EQ(Worn(SkinType::Shirt), "Shirt/Shirt3");
  EXPECT_EQ(Worn(SkinType::Jumpsuit), "");
  EXPECT_EQ(Worn(SkinType::Skirt), "Skirt/Skirt1") << "the default skirt comes back";
  EXPECT_EQ(LooseGarments(), (std::multiset<std::string>{"Jumpsuit/Jumpsuit2"}));
}

TEST_F(CharacterRoom, OneReleaseDressesOnceAndShoesFallAsShoes) {
  const ObjectData shoes = Garment(ID::Shoe, "Shoe/Shoe2", 5);
  const ObjectData skirt = Garment(ID::Shirt, "Skirt/Skirt2", 6);
  Open({shoes, skirt});
  // Shoe1 is the default pair too, but unlike the default shirt and skirt it is expected to fall
  // out as an object.
  Wear(SkinType::Shoes, "Shoe/Shoe1");
  CharacterBodyPart* legs = Zone("Legs");
  ASSERT_TRUE(legs->CheckReplaceCostume(Live(shoes.guidObject)));
  // No frame runs between the two calls, which is what makes them one release. The skirt would fit
  // this zone by itself, and its record must survive the refusal.
  EXPECT_FALSE(legs->CheckReplaceCostume(Live(skirt.guidObject))) << "the second drop in the same moment falls";
  Frames(3);
  EXPECT_EQ(Worn(SkinType::Shoes), "Shoe/Shoe2");
  EXPECT_NE(Stored(skirt.guidObject), nullptr);
  bool oldShoes = false;
  for (const RecordDictionary::Entry& e : Store().dictObjectData) {
    oldShoes = oldShoes || (e.record.objectID == ID::Shoe && e.record.skinName == "Shoe/Shoe1");
  }
  EXPECT_TRUE(oldShoes) << "the old shoes fall out as shoes";
}

TEST_F(CharacterRoom, AHatIsWornAndTakingItOffTheHeadTakesItOffTheLook) {
  const ObjectData hat = Garment(ID::Hat, "Hat/Hat1", 5);
  Open({hat});
  ObjectBase* object = Live(hat.guidObject);
  // A hat differs from the other garments: its object is kept and parented to the head, while the
  // look gets the skin as well. Taking it off therefore has to undo both.
  ASSERT_TRUE(Zone("Head")->CheckInstanceAnimOnHead(object));
  Frames(2);
  EXPECT_EQ(Worn(SkinType::Hat), "Hat/Hat1");
  EXPECT_EQ(Stored(hat.guidObject)->guidParent, head.guidObject) << "the hat object stays on the head";
  object->StartDrag();  // a finger takes it off the head
  Frames(1);
  EXPECT_EQ(Worn(SkinType::Hat), "");
  EXPECT_EQ(object->node().LocalScale(), glm::vec3(1.0f)) << "off the head it is its own size";
}

// Headphones on the head grow and shrink with the character's size.
TEST_F(CharacterRoom, HeadphonesOnTheHeadTakeTheCharactersSize) {
  // The engine is already running here, but the template has to be in place before Open loads a
  // record of this kind.
  WriteTemplate("StudyHeadPhone", R"({"format": 1, "root": {"name": "StudyHeadPhone", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "HeadPhone", "fields": {"objectID": 718, "weight": 0.2, "isHaveStateOnOff": true,
        "defaultObject": "Look", "wearingObject": "Worn"}})" +
                                      kDrag + R"(], "children": [{"name": "Look"}, {"name": "Worn"}]}})");
  const ObjectData phones = Record(ID::StudyHeadPhone, 5, -4);
  Open({phones});
  const struct {
    std::int32_t size;
    float scale;
  } cases[] = {{0, 0.9f}, {2, 1.12f}, {1, 1.0f}};
  // Sizes go 0, 2, 1, so the scale has to shrink, grow and come back to 1.0, and a value left from
  // the turn before would be noticed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    auto* worn = dynamic_cast<HeadPhone*>(Live(phones.guidObject));
    ASSERT_NE(worn, nullptr);
    worn->StartDrag();  // off the head (or off the floor) first
    Frames(1);
    // The size is set while the headphones are off, and no frame runs before the scale is checked,
    // so putting them on must itself apply the size: 2 picks 1.12 from the catalogue's list.
    Look().currentSize = c.size;
    ASSERT_TRUE(Live(head.guidObject)->SetChild(worn, /*isDropping=*/true, /*isInitStartPos=*/false));
    ASSERT_TRUE(worn->IsWearing());
    ASSERT_NE(worn->wearingObject, nullptr);
    EXPECT_NEAR(worn->wearingObject->LocalScale().x, c.scale, 1e-4);
    EXPECT_NEAR(worn->wearingObject->LocalScale().y, c.scale, 1e-4);
  }
}

TEST_F(CharacterRoom, AfterARestartTheHatObjectAndTheLookAgree) {
  // The look was saved with a hat, but the hat object never reached the room.
  Plain().SetString(SkeletonSkinHandle::SavedSkinKey(100, 0), "Body/Body");
  // Saved before the room opens, so the character loads a look with a hat while the room's records
  // hold none.
  Plain().SetString(SkeletonSkinHandle::SavedSkinKey(100, static_cast<std::size_t>(SkinType::Hat)), "Hat/Hat1");
  Open({});
  Frames(3);
  std::string hatOnHead;
  for (const RecordDictionary::Entry& e : Store().dictObjectData) {
    // The new hat's GUID is not known to the test, so it is found by its kind and by the head as
    // its parent.
    if (e.record.objectID == ID::Hat && e.record.guidParent == head.guidObject) hatOnHead = e.record.skinName;
  }
  EXPECT_EQ(hatOnHead, "Hat/Hat1") << "a new hat object on the head";
  EXPECT_EQ(Worn(SkinType::Hat), "Hat/Hat1");
}

TEST_F(CharacterRoom, AHatObjectOnTheHeadIsWornEvenWhenTheLookForgotIt) {
  ObjectData hat = Garment(ID::Hat, "Hat/Hat1", 0);
  // The opposite case: the record already sits on the head, but no look with a hat was saved. The
  // object wins, and the look must take its skin from the record.
  hat.guidParent = head.guidObject;
  hat.localPosX = 0;
  hat.localPosY = 0;
  Open({hat});
  Frames(3);
  EXPECT_EQ(Worn(SkinType::Hat), "Hat/Hat1");
  const ObjectBase* object = Live(hat.guidObject);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->spriteRender, nullptr);
  EXPECT_FALSE(object->spriteRender->IsEnabled()) << "the figure draws a worn hat";
}

}  // namespace
