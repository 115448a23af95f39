/*
 * Stores rooms with a character and what hangs on it, has the cast node or the room_cast functions
 * move or remove them, and checks the result. Three views are compared: the live objects, the
 * records the game holds in memory, and the rooms as committed. Fixture tests that need stored
 * content write the rooms and the roster keys first and open a room afterwards, then run frames so
 * that the work can finish. GUIDs tie the views together, since a record is expected to keep its
 * GUID when it changes rooms. The last two tests need no engine and work on plain record
 * dictionaries.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/save/PlainStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/characters/CharacterObject.h"
#include "game/creator/RoomCast.h"
#include "game/creator/RosterKeys.h"
#include "game/creator/SceneSocialControl.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectData.h"
#include "tests/game/world/WorldFixture.h"

// Characters moving between rooms' records: calling in, sending away and deleting, with kills in
// between. A character and what it holds are always in exactly one room.
namespace {

using ID = ObjectID::ID;
using worldtest::Record;

// Begins with a comma and leaves the component list open, because it is appended straight after
// another component. Whoever uses it has to close the list: Thing adds "]}}", the character
// template adds "]," and goes on with its children.
const std::string kDrag = R"(, {"type": "Rigidbody2D", "fields": {"gravityScale": 0, "freezeRotation": true}},
    {"type": "DragAndDrop2D", "fields": {"fixedPositionWhenStart": false}})";

// Builds a slot node with the holder as its child and Contain below that. The path in
// trnContainChildren starts at the slot, so Holder("HandL", "HolderL", 0) points to
// "HandL/HolderL/Contain"; renaming a node means changing both places, which is why both are made
// from the same arguments. capacityMax is 1, so a holder is set up for one thing.
std::string Holder(const std::string& slot, const std::string& holder, int role) {
  return R"({"name": ")" + slot + R"(", "children": [{"name": ")" + holder +
         R"(", "components": [{"type": "HandObject", "fields": {"objectID": 0, "indexHandCharacter": )" +
         std::to_string(role) + R"(, "isHaveChildren": true, "capacityMax": 1, "trnContainChildren": ")" + slot + "/" +
         holder + R"(/Contain"}}], "children": [{"name": "Contain"}]}]})";
}

// A complete template of one draggable object. The number in `kind` goes into objectID, and the
// name serves as the root's name, so callers pass the same name here and to WriteTemplate.
std::string Thing(const std::string& name, int kind) {
  return R"({"format": 1, "root": {"name": ")" + name +
         R"(", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
           {"type": "ObjectBase", "fields": {"objectID": )" +
         std::to_string(kind) + R"(, "weight": 0.2}})" + kDrag + "]}}";
}

// One character of the roster with its three holders and a cup in its first hand.
struct Cast {
  // The order matters: HolderOf reads the character's GUID, and the cup takes the first holder's
  // GUID as its parent. Built the other way round, the records would hang on empty or wrong
  // parents. The posture "sit1" is set so that a test can see it cleared on arrival.
  explicit Cast(int id, float x = 2.0f) {
    character = Record(ID::Player_Obj, x, -4);
    character.indexHandCharacter = ObjectData::kRoleCharacter;
    character.characterID = id;
    character.currentAnim = "sit1";
    first = HolderOf(ObjectData::kRoleFirstHand);
    second = HolderOf(ObjectData::kRoleSecondHand);
    head = HolderOf(ObjectData::kRoleHead);
    cup = Record(ID::Glass1, 0, 0, first.guidObject);
  }
  // Holders carry ID::None and differ in their role. Valid once `character` has been given its
  // record, since its GUID becomes the parent.
  ObjectData HolderOf(int role) const {
    ObjectData r = Record(ID::None, 0, 0, character.guidObject);
    r.indexHandCharacter = role;
    return r;
  }
  // Points into this Cast, so the list must not outlive it. Parents come before their children:
  // character, holders, then the cup.
  std::vector<const ObjectData*> All() const { return {&character, &first, &second, &head, &cup}; }
  void AddTo(RecordDictionary& room) const {
    for (const ObjectData* r : All()) room.Set(r->guidObject, *r);
  }

  // The chain is cup in first, first under character; second and head start out empty, and tests
  // hang a hat on head when they need one.
  ObjectData character, first, second, head, cup;
};

// Gives each test a running engine with templates for a character, a cup and a hat, and helpers
// that look at one matter from several sides: what is committed, what hangs on nothing, and what
// is live in the scene.
class CastRooms : public worldtest::WorldFixture {
 protected:
  // The templates are written before the engine starts, and a test that kills and restarts the
  // engine goes on using them. The character's own role is 2 and its holders have 0, 1 and 3.
  void SetUp() override {
    WorldFixture::SetUp();
    WriteTemplate("Character", R"({"format": 1, "root": {"name": "Character", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "CharacterObject", "fields": {"objectID": 600, "indexHandCharacter": 2, "weight": 1}},
        {"type": "CharacterAnimationHandle"}, {"type": "CharacterBase", "fields": {"skinHandle": "Body"}})" +
                                   kDrag + R"(],
        "children": [{"name": "Body", "components": [{"type": "SkeletonSkinHandle"}]}, )" +
                                   Holder("HandL", "HolderL", 0) + ", " + Holder("HandR", "HolderR", 1) + ", " +
                                   Holder("Head", "HolderHead", 3) + "]}}");
    WriteTemplate("Glass1", Thing("Glass1", 108));
    WriteTemplate("Hat", Thing("Hat", 611));
    StartEngine();
  }

  // The room open with the cast node, loaded.
  SceneSocialControl& Open(const std::string& room) {
    // The reference belongs to this opening of the room; after LeaveRoom or KillEngine, open again
    // and take a new one.
    OpenRoom(room, WithNodes(R"({"name": "Cast", "components": [{"type": "SceneSocialControl"}]})"));
    UntilLoaded();
    Frames(2);
    return *SceneSocialControl::OpenIn(Eng());
  }
  // A roster character that exists, standing in that room.
  void Place(const Cast& who, const std::string& room) {
    // Writes the roster's side alone: created, which room, which GUID. The room's records have to
    // be stored separately, and a test can make the two disagree on purpose. Saved at once so that
    // the keys are on disk before a test kills the engine.
    Plain().SetInt(roster_keys::CreatedKey(who.character.characterID), 1);
    Plain().SetString(roster_keys::PlacementKey(who.character.characterID), room);
    Plain().SetString(roster_keys::GuidKey(who.character.characterID), who.character.guidObject);
    (void)Plain().Save();
  }
  // How many committed rooms hold each record.
  std::multiset<std::string> CommittedEverywhere() {
    // A multiset, so that copies add up: a GUID held by both rooms counts 2, one lost on the way
    // counts 0, and a proper move gives 1.
    std::multiset<std::string> out;
    for (const char* room : {"GameRoom1", "GameRoom2"}) {
      for (const RecordDictionary::Entry& e : CommittedRoom(room)) out.insert(e.guid);
    }
    return out;
  }
  // A record is an orphan when it names a parent that is not a record of the same room. An empty
  // parent means it lies free and is fine.
  static std::vector<std::string> Orphans(const RecordDictionary& room) {
    std::vector<std::string> out;
    for (const RecordDictionary::Entry& e : room) {
      if (!e.record.guidParent.empty() && !room.Contains(e.record.guidParent)) out.push_back(e.guid);
    }
    return out;
  }
  // Skips nodes already marked for destruction, which can still hang in the tree, so a character
  // just sent away counts as gone. Stops at the first match; to prove there is no second copy,
  // count records instead.
  CharacterObject* LiveCharacter(int id) {
    for (const auto& root : ActiveScene().Roots()) {
      for (CharacterObject* c : root->GetComponentsInChildren<CharacterObject>()) {
        if (c->IdCharacter() == id && !c->node().IsMarkedForDestroy()) return c;
      }
    }
    return nullptr;
  }
};

// The whole path of a move between rooms: character, three holders and cup leave GameRoom2 and
// arrive in GameRoom1, in memory and in the committed rooms. The lamp hangs on nobody and shows
// that the rest of the room is left alone.
TEST_F(CastRooms, ACallInFromAnotherRoomBringsTheCharacterAndItsCupAndTakesThemOutOfThere) {
  const Cast ana(3);
  RecordDictionary other;
  ana.AddTo(other);
  const ObjectData lamp = Record(ID::Toothbrush, 8, -4);
  other.Set(lamp.guidObject, lamp);
  StoreRoom("GameRoom2", other);
  Place(ana, "GameRoom2");

  SceneSocialControl& cast = Open("GameRoom1");
  EXPECT_FALSE(cast.IsHere(3));
  // Started means that the call was accepted; the results are looked at after the frames that
  // follow.
  ASSERT_EQ(cast.AddCharacterOnScene(3), SceneSocialControl::CallIn::Started);
  Frames(10);

  CharacterObject* here = LiveCharacter(3);
  ASSERT_NE(here, nullptr);
  EXPECT_TRUE(cast.IsHere(3));
  ObjectBase* cup = Live(ana.cup.guidObject);
  ASSERT_NE(cup, nullptr);
  // Read from the live nodes, not from the record. The same holder GUID as in the old room shows
  // that the records were moved and not made anew.
  EXPECT_EQ(cup->ParentGuidFromNodes(), ana.first.guidObject) << "still in the same hand";
  const ObjectData* stood = Store().dictObjectData.Find(ana.character.guidObject);
  ASSERT_NE(stood, nullptr);
  EXPECT_EQ(stood->guidParent, "");
  EXPECT_EQ(stood->currentAnim, "") << "it stands, without the old posture";

  // Both committed rooms are checked for the same five GUIDs: gone from one and present in the
  // other. Either half alone would miss a copy or a loss.
  const RecordDictionary left = CommittedRoom("GameRoom2");
  for (const ObjectData* r : ana.All()) EXPECT_FALSE(left.Contains(r->guidObject)) << r->guidObject;
  EXPECT_TRUE(left.Contains(lamp.guidObject)) << "the rest of the room stays";
  const RecordDictionary arrived = CommittedRoom("GameRoom1");
  for (const ObjectData* r : ana.All()) EXPECT_TRUE(arrived.Contains(r->guidObject)) << r->guidObject;
  EXPECT_EQ(Plain().GetString(roster_keys::PlacementKey(3)), "GameRoom1");
  // While this flag is set a further call-in is answered Busy, so it has to be cleared when the
  // move is done.
  EXPECT_FALSE(Store().isCreatingCharacter);
}

// Kills the engine at five moments around a call-in and counts the records in both committed rooms
// after a restart. Where the character ended up may differ with the moment; that each of its five
// records exists once may not.
TEST_F(CastRooms, AKillAtAnyMomentOfACallInLeavesExactlyOneOfEach) {
  // Frames run after the call before the game dies; -1: it dies just before the call.
  for (int framesAfter : {-1, 0, 1, 3, 30}) {
    SCOPED_TRACE(framesAfter);
    // The rounds share one data folder, so keys left by the last round, such as a placement in
    // GameRoom1, are wiped before the new ones are written. GameRoom1 is stored empty below for
    // the same reason.
    Plain().DeleteAll();
    (void)Plain().Save();
    const Cast ana(3);
    RecordDictionary other;
    ana.AddTo(other);
    StoreRoom("GameRoom2", other);
    StoreRoom("GameRoom1", RecordDictionary());
    Place(ana, "GameRoom2");
    SceneSocialControl& cast = Open("GameRoom1");
    // With -1 there is no call at all, which checks the starting state itself; with 0 the call is
    // made and the engine dies before a frame has run.
    if (framesAfter >= 0) {
      cast.AddCharacterOnScene(3);
      Frames(framesAfter);
    }
    KillEngine();
    StartEngine();
    const std::multiset<std::string> everywhere = CommittedEverywhere();
    for (const ObjectData* r : ana.All()) EXPECT_EQ(everywhere.count(r->guidObject), 1u) << r->guidObject;
    // Whichever room holds it, opening it shows one character with the cup.
    const std::string room = CommittedRoom("GameRoom1").Contains(ana.character.guidObject) ? "GameRoom1" : "GameRoom2";
    Open(room);
    ASSERT_NE(LiveCharacter(3), nullptr);
    ASSERT_NE(Live(ana.cup.guidObject), nullptr);
    EXPECT_EQ(Live(ana.cup.guidObject)->ParentGuidFromNodes(), ana.first.guidObject);
    // Leaves the room so that it is not open while the next round stores both rooms again.
    LeaveRoom();
  }
}

// Covers a call-in when the roster keys and the rooms agree that the character is here, and one
// where the keys point to a room without it.
TEST_F(CastRooms, ACallInOfOneAlreadyHereOrFromAStaleKeyMakesNoSecondCopy) {
  const Cast ana(3);
  RecordDictionary room;
  ana.AddTo(room);
  StoreRoom("GameRoom1", room);
  Place(ana, "GameRoom1");
  SceneSocialControl& cast = Open("GameRoom1");
  EXPECT_EQ(cast.AddCharacterOnScene(3), SceneSocialControl::CallIn::AlreadyHere);
  Frames(5);
  int count = 0;
  // Counts the records in memory with character id 3; LiveCharacter would stop at the first and
  // hide a second.
  for (const RecordDictionary::Entry& e : Store().dictObjectData) count += e.record.characterID == 3 ? 1 : 0;
  EXPECT_EQ(count, 1);

  // A key naming a room that no longer holds the character (a reset emptied it): it comes in new.
  Plain().SetString(roster_keys::PlacementKey(7), "GameRoom2");
  // No record has this GUID, so the call-in finds nothing to move. Afterwards both keys must name
  // the new character, or the next call-in would search for "gone" again.
  Plain().SetString(roster_keys::GuidKey(7), "gone");
  StoreRoom("GameRoom2", RecordDictionary());
  EXPECT_EQ(cast.AddCharacterOnScene(7), SceneSocialControl::CallIn::Started);
  Frames(5);
  ASSERT_NE(LiveCharacter(7), nullptr);
  EXPECT_EQ(Plain().GetString(roster_keys::PlacementKey(7)), "GameRoom1");
  EXPECT_EQ(Plain().GetString(roster_keys::GuidKey(7)), LiveCharacter(7)->GuidObject());
  EXPECT_FALSE(Store().isCreatingCharacter) << "the next call-in is not blocked";
}

// Sets the two blocking flags by hand and checks the answer to each: not loaded gives NotReady,
// another creation under way gives Busy. With both cleared the same call starts, so neither
// refusal leaves something behind that blocks it.
TEST_F(CastRooms, ACallInWaitsForTheRoomAndOneAtATime) {
  SceneSocialControl& cast = Open("GameRoom1");
  Store().SetIsLoadedAllObject(false);
  EXPECT_EQ(cast.AddCharacterOnScene(1), SceneSocialControl::CallIn::NotReady);
  EXPECT_FALSE(Plain().HasKey(roster_keys::PlacementKey(1))) << "no key says here while nothing is";
  Store().SetIsLoadedAllObject(true);
  Store().isCreatingCharacter = true;
  EXPECT_EQ(cast.AddCharacterOnScene(1), SceneSocialControl::CallIn::Busy);
  Store().isCreatingCharacter = false;
  EXPECT_EQ(cast.AddCharacterOnScene(1), SceneSocialControl::CallIn::Started);
  Frames(3);
  EXPECT_NE(LiveCharacter(1), nullptr);
  EXPECT_TRUE(CommittedRoom("GameRoom1").Contains(LiveCharacter(1)->GuidObject()));
}

// Sending away treats the things a character holds differently: the hat on its head is removed
// with it, the cup in its hand stays in the room as a free object. Checked on live nodes, records
// in memory, roster keys and the committed room.
TEST_F(CastRooms, ASendAwayLeavesNoOrphansDropsTheCupAndRemovesTheHat) {
  const Cast ana(3);
  RecordDictionary room;
  ana.AddTo(room);
  const ObjectData hat = Record(ID::Hat, 0, 0, ana.head.guidObject);
  room.Set(hat.guidObject, hat);
  StoreRoom("GameRoom1", room);
  Place(ana, "GameRoom1");
  SceneSocialControl& cast = Open("GameRoom1");
  ASSERT_NE(LiveCharacter(3), nullptr);
  // Makes sure the hat really sits on the head first; otherwise its disappearance later would
  // prove nothing.
  ASSERT_EQ(Live(hat.guidObject)->ParentGuidFromNodes(), ana.head.guidObject);

  EXPECT_TRUE(cast.RemoveCharacterOnScene(3));
  // Time for the cup's flight and the removal to finish before anything is checked.
  Advance(2.0);
  EXPECT_EQ(LiveCharacter(3), nullptr);
  EXPECT_EQ(Live(hat.guidObject), nullptr) << "the hat object goes for good";
  ASSERT_NE(Live(ana.cup.guidObject), nullptr) << "the cup flew off and stays in the room";
  EXPECT_EQ(Live(ana.cup.guidObject)->node().Parent(), nullptr);
  EXPECT_FALSE(cast.IsHere(3));
  EXPECT_FALSE(Plain().HasKey(roster_keys::PlacementKey(3)));
  EXPECT_FALSE(Plain().HasKey(roster_keys::GuidKey(3)));
  for (const RecordDictionary* records : {&Store().dictObjectData}) {
    EXPECT_EQ(Orphans(*records), std::vector<std::string>{});
    // The five records that must go. The cup is left out of this list and checked below, where its
    // parent must be empty, because its old parent, the first holder, is gone.
    for (const ObjectData* r : {&ana.character, &ana.first, &ana.second, &ana.head, &hat}) {
      EXPECT_FALSE(records->Contains(r->guidObject)) << r->guidObject;
    }
    ASSERT_TRUE(records->Contains(ana.cup.guidObject)) << "the cup stays in the room";
    EXPECT_EQ(records->Find(ana.cup.guidObject)->guidParent, "");
  }
  EXPECT_EQ(Orphans(CommittedRoom("GameRoom1")), std::vector<std::string>{});
  EXPECT_FALSE(CommittedRoom("GameRoom1").Contains(ana.character.guidObject));
  EXPECT_FALSE(cast.RemoveCharacterOnScene(3)) << "a second send-away does nothing";
  // And it can come again at once.
  EXPECT_EQ(cast.AddCharacterOnScene(3), SceneSocialControl::CallIn::Started);
}

// The same deletion twice: in a closed room, where just the stored records can change, and in the
// open room, where live objects have to follow. The committed result must be the same both times.
TEST_F(CastRooms, DeleteRemovesTheCharacterFromTheRoomItStoodInOpenOrNot) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "standing in the open room" : "standing in a closed room");
    const Cast ana(4);
    RecordDictionary room;
    ana.AddTo(room);
    const ObjectData hat = Record(ID::Hat, 0, 0, ana.head.guidObject);
    room.Set(hat.guidObject, hat);
    StoreRoom("GameRoom2", room);
    // Needed in each round, because the deletion takes the placement key away and the call finds
    // the room through the roster.
    Place(ana, "GameRoom2");
    if (open) Open("GameRoom2");

    EXPECT_TRUE(room_cast::ClearData(Eng(), 4));
    Frames(2);
    const RecordDictionary after = CommittedRoom("GameRoom2");
    for (const ObjectData* r : {&ana.character, &ana.first, &ana.second, &ana.head, &hat}) {
      EXPECT_FALSE(after.Contains(r->guidObject)) << r->guidObject;
    }
    ASSERT_TRUE(after.Contains(ana.cup.guidObject)) << "what it held stays, set free";
    EXPECT_EQ(after.Find(ana.cup.guidObject)->guidParent, "");
    EXPECT_EQ(Orphans(after), std::vector<std::string>{});
    EXPECT_FALSE(Plain().HasKey(roster_keys::PlacementKey(4)));
    EXPECT_FALSE(room_cast::ClearData(Eng(), 4)) << "standing nowhere now";
    if (open) {
      EXPECT_EQ(LiveCharacter(4), nullptr);
      EXPECT_EQ(Live(hat.guidObject), nullptr);
      ASSERT_NE(Live(ana.cup.guidObject), nullptr) << "dropped into the room, not gone with the hand";
      // Looks at the committed room once more after two seconds, so that a later save of the open
      // room can neither bring orphans back nor lose the cup.
      Advance(2.0);
      EXPECT_EQ(Orphans(CommittedRoom("GameRoom2")), std::vector<std::string>{});
      EXPECT_TRUE(CommittedRoom("GameRoom2").Contains(ana.cup.guidObject));
      LeaveRoom();
    }
  }
}

// Pins down which records a deletion removes and which it sets free, using the order in the
// dictionary: the holders were added first, the toothbrush as fourth child, the headphones before
// the hat.
TEST(RoomCastRecords, DeleteTakesTheHoldersAndTheFirstHeadItemButNotHeadphones) {
  // The character, four children (only the first three go), and two things under the head
  // holder: headphones first, then a hat. Deeper records are set free.
  RecordDictionary room;
  // Returns a copy, so the expected values below stay as they were when RemoveDeleted changes the
  // room.
  const auto add = [&](ObjectData r) {
    room.Set(r.guidObject, r);
    return r;
  };
  ObjectData c = Record(ID::Player_Obj, 5, -4);
  c.indexHandCharacter = ObjectData::kRoleCharacter;
  add(c);
  ObjectData h0 = Record(ID::None, 0, 0, c.guidObject);
  h0.indexHandCharacter = ObjectData::kRoleFirstHand;
  add(h0);
  ObjectData head = Record(ID::None, 0, 0, c.guidObject);
  head.indexHandCharacter = ObjectData::kRoleHead;
  add(head);
  ObjectData h1 = Record(ID::None, 0, 0, c.guidObject);
  h1.indexHandCharacter = ObjectData::kRoleSecondHand;
  add(h1);
  const ObjectData fourth = add(Record(ID::Toothbrush, 0, 0, c.guidObject));
  const ObjectData phones = add(Record(ID::StudyHeadPhone, 0, 0, head.guidObject));
  const ObjectData hat = add(Record(ID::Hat, 0, 0, head.guidObject));
  const ObjectData cup = add(Record(ID::Glass1, 0, 0, h0.guidObject));
  const ObjectData inCup = add(Record(ID::Toothbrush, 0, 0, cup.guidObject));
  const ObjectData elsewhere = add(Record(ID::Toothbrush, 9, -4));

  const std::vector<std::string> removed = room_cast::RemoveDeleted(room, c.guidObject);
  // Compared as sets, so the order of the returned GUIDs is left open.
  EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
            (std::set<std::string>{c.guidObject, h0.guidObject, head.guidObject, h1.guidObject, hat.guidObject}));
  for (const ObjectData* kept : {&fourth, &phones, &cup}) {
    ASSERT_TRUE(room.Contains(kept->guidObject));
    EXPECT_EQ(room.Find(kept->guidObject)->guidParent, "") << "set free";
    // These three had a local x of 0 under their parents. Set free, they get the character's x, 5,
    // since a 0 would now be read as a place in the room.
    EXPECT_FLOAT_EQ(room.Find(kept->guidObject)->localPosX, 5.0f) << "where the character stood";
  }
  EXPECT_EQ(room.Find(inCup.guidObject)->guidParent, cup.guidObject) << "still in the cup";
  EXPECT_EQ(*room.Find(elsewhere.guidObject), elsewhere);
  EXPECT_TRUE(room_cast::RemoveDeleted(room, "missing").empty());
}

// Checks that collecting follows parents through all levels, and that taking out moves exactly
// what was collected.
TEST(RoomCastRecords, CollectingFindsEverythingBelowWhateverTheOrder) {
  RecordDictionary room;
  // Listed deepest first: each pass may add only one level.
  const ObjectData c = Record(ID::Player_Obj, 0, 0, "", "c");
  const ObjectData deep = Record(ID::Toothbrush, 0, 0, "cup", "deep");
  const ObjectData cup = Record(ID::Glass1, 0, 0, "hand", "cup");
  const ObjectData hand = Record(ID::None, 0, 0, "c", "hand");
  const ObjectData other = Record(ID::Toothbrush, 0, 0, "", "other");
  for (const ObjectData* r : {&deep, &cup, &hand, &other, &c}) room.Set(r->guidObject, *r);
  // Scanning in the stored order, the first pass from c can add hand, the second cup and the third
  // deep, which gives this order. "other" has no parent and stays out.
  EXPECT_EQ(room_cast::CollectAttached(room, "c"), (std::vector<std::string>{"c", "hand", "cup", "deep"}));
  const RecordDictionary moved = room_cast::TakeOut(room, "c");
  // Five records in all: four leave with c and one stays. Taking out c again finds nothing and
  // returns an empty dictionary.
  EXPECT_EQ(moved.Size(), 4u);
  EXPECT_EQ(room.Size(), 1u);
  EXPECT_TRUE(room.Contains("other"));
  EXPECT_TRUE(room_cast::TakeOut(room, "c").Empty());
}

}  // namespace
