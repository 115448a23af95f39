// A character reading a bedroom book: the "book" event takes the book into its reading hand and
// opens it; when the hands come back to rest the book closes and lies loose again.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/characters/CharacterObject.h"
#include "game/objects/household/bedroom/BookAndPen.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectData.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ID = ObjectID::ID;
using worldtest::Record;

// Builds a hand: a slot that follows a bone, and inside it a holder with room for one item. The
// role is written to indexHandCharacter, the field HolderRecord sets in the saved hands. The
// container path is spelled from the root, so the slot must be a direct child of the character.
std::string Holder(const std::string& slot, const std::string& holder, int role, const std::string& part,
                   const std::string& bone) {
  return R"({"name": ")" + slot + R"(", "components": [{"type": "BoneFollower", "fields": {"bone": ")" + bone +
         R"("}}], "children": [{"name": ")" + holder +
         R"(", "components": [{"type": "SortingGroup"}, {"type": "HandObject", "fields": {"objectID": 0, "indexHandCharacter": )" +
         std::to_string(role) + R"(, "isHaveChildren": true, "capacityMax": 1, "trnContainChildren": ")" + slot + "/" +
         holder + R"(/Contain", "myBodyPart": "Parts/)" + part + R"("}}], "children": [{"name": "Contain"}]}]})";
}

// The other half of the link made in Holder: the body part names its holder through contentObject,
// and the holder names the part through myBodyPart. Rename a hand in both places, or the pair no
// longer points at each other.
std::string Part(const std::string& name, int zone, const std::string& holder) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "CharacterBodyPart", "fields": {"bodyPart": )" +
         std::to_string(zone) + R"(, "contentObject": ")" + holder + R"("}}]})";
}

// Begins with a comma because it is appended after the last component of a list. Gravity is zero
// and rotation frozen, so neither the character nor the book falls or tips during the test.
const std::string kDrag = R"(, {"type": "Rigidbody2D", "fields": {"gravityScale": 0, "freezeRotation": true}},
    {"type": "DragAndDrop2D", "fields": {"fixedPositionWhenStart": false}})";

// Builds a world with two templates, a character with two working hands and a book, which the test
// then places through saved room records rather than a scene.
class Reading : public worldtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The event handler is wired by node name: "HandL" and "HandR" must match the slots built by
    // Holder, and the entries of handfollowDefault repeat the bones those slots follow.
    // "Anchors/Book" is the place given for the book while reading.
    WriteTemplate("Character", R"({"format": 1, "root": {"name": "Character", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "CharacterObject", "fields": {"objectID": 600, "indexHandCharacter": 2, "weight": 1}},
        {"type": "CharacterAnimationHandle"}, {"type": "CharacterBase", "fields": {"skinHandle": "Body"}},
        {"type": "CharacterEventHandle", "fields": {"bookPos": "Anchors/Book", "bookPosBone": "chest",
          "handfollow": [{"node": "HandL", "component": "BoneFollower"}, {"node": "HandR", "component": "BoneFollower"}],
          "handfollowDefault": ["handL", "handR"], "sfxSource": {"node": "Sfx", "component": "AudioSource"}}})" +
                                   kDrag + R"(],
        "children": [{"name": "Body", "components": [{"type": "SkeletonSkinHandle", "fields": {"skinDefault":
          ["Body/Body", "", "", "", "", "", "", "", "", "Shirt/Shirt1", "", "Skirt/Skirt1", "", "Shoe/Shoe1", ""]}}]}, )" +
                                   Holder("HandL", "HolderL", 0, "HandL", "handL") + ", " +
                                   Holder("HandR", "HolderR", 1, "HandR", "handR") + R"(,
          {"name": "Anchors", "children": [{"name": "Book", "position": [0, 1.5]}]},
          {"name": "Sfx", "components": [{"type": "AudioSource"}]},
          {"name": "Parts", "children": [)" +
                                   Part("HandL", 3, "HandL/HolderL") + ", " + Part("HandR", 3, "HandR/HolderR") +
                                   "]}]}}");
    // The book has three drawings: upright and lying for the closed poses, in that order in
    // sprOnOff, and a separate one for open. The order matters because the test checks them by
    // index. The two boxes likewise differ in shape, 0.5 by 0.8 and 0.8 by 0.5.
    WriteTemplate("Book", R"({"format": 1, "root": {"name": "Book", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.5, 0.8], "offset": [0, 0.4]}},
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 0.5], "offset": [0, 0.25]}},
        {"type": "Book", "fields": {"objectID": 102, "weight": 0.3, "spriteRender": "Upright",
          "sprOnOff": ["Upright", "Lying"], "overlapSprite": "Open", "sprBookTypeVerticle": ["Book"],
          "sprBookTypeHorizontal": ["Book"], "sprBookTypeOpen": ["Book-Open"]}})" +
                              kDrag + R"(],
      "children": [{"name": "Upright", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Book"}}]},
        {"name": "Lying", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Book"}}]},
        {"name": "Open", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Book-Open"}}]}]}})");
    // Comes last, so both templates are already written when the engine starts.
    StartEngine();
  }

  // A hand is stored as a record of its own, with no object type, tied to its character by the
  // parent GUID and told apart from the other hand by its role.
  static ObjectData HolderRecord(const ObjectData& character, std::int32_t role) {
    ObjectData r = Record(ID::None, 0, 0, character.guidObject);
    r.indexHandCharacter = role;
    return r;
  }
};

TEST_F(Reading, TheBookEventOpensTheBookInTheReadingHandAndRestingHandsCloseIt) {
  ObjectData alice = Record(ID::Player_Obj, 2, -4);
  alice.indexHandCharacter = ObjectData::kRoleCharacter;
  alice.characterID = 100;
  const ObjectData book = Record(ID::Book, 4, -4);
  RecordDictionary room;
  room.Set(alice.guidObject, alice);
  // Both hands get a record, because the book has to move from one to the other.
  for (std::int32_t role : {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand}) {
    const ObjectData h = HolderRecord(alice, role);
    room.Set(h.guidObject, h);
  }
  room.Set(book.guidObject, book);
  StoreRoom("GameRoom1", room);
  OpenRoom("GameRoom1");
  // The live objects are looked up only once the room has finished loading.
  UntilLoaded();
  Frames(2);

  auto* c = dynamic_cast<CharacterObject*>(Live(alice.guidObject));
  auto* b = dynamic_cast<Book*>(Live(book.guidObject));
  // The casts give null for a missing object as well as for one of the wrong type, so these two
  // checks cover both cases before anything is dereferenced.
  ASSERT_NE(c, nullptr);
  ASSERT_NE(b, nullptr);
  CharacterBodyPart* hand = c->node().Find("Parts/HandL")->GetComponent<CharacterBodyPart>();
  // The book goes first into the left hand, whose holder has role 0, so the event really has to
  // move it across to the second hand.
  ASSERT_TRUE(hand->CheckHoldingItem(b));
  Frames(1);
  // Being held is not enough to open the book; only the event does that.
  EXPECT_FALSE(b->IsOpen());
  // Set before the event runs, so the character's current item is this book.
  c->AnimationControl()->currentItem = engine::Handle<ObjectBase>(b);

  CharacterEventHandle::Of(*c)->RunEvent("book");
  // No frame is run after the event, so the move and the opening must both be done by the time
  // RunEvent returns.
  EXPECT_EQ(c->HeldIn(ObjectData::kRoleSecondHand), b) << "the book moves into the reading hand";
  EXPECT_TRUE(b->IsOpen());
  // An open book hides both closed drawings, or one would show along with the open one.
  EXPECT_FALSE(b->sprOnOff[0]->IsEnabled());
  EXPECT_FALSE(b->sprOnOff[1]->IsEnabled());

  c->AnimationControl()->CallIdle();
  EXPECT_FALSE(b->IsOpen()) << "resting hands close the book";
  // Closing alone is not enough: the book must also give up its held pose and show the lying
  // drawing, index 1.
  EXPECT_EQ(b->Pose(), HolderAwareItem::kLoosePose);
  EXPECT_TRUE(b->sprOnOff[1]->IsEnabled());
}

}  // namespace
