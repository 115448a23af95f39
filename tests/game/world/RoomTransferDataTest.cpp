/*
 * Checks which records leave a room with a character and that only one character can be on its way
 * at a time. Each test builds records, stores them as a room, opens it and waits for loading to
 * end, since the live objects are looked up by GUID afterwards. SendCharacter then takes the
 * character's records out of the room's dictObjectData and puts them into SDKManager's
 * dictObjectChangeScene, with guidCharacterTransition naming the character. A refused call returns
 * false and leaves the room's records in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/RoomTransfer.h"
#include "game/world/SDKManager.h"
#include "tests/game/world/WorldFixture.h"

// The transfer's data rules on a room of the fixture: who travels, and one character at a time.
namespace {

using ID = ObjectID::ID;
using worldtest::Record;

// Builds its rooms from records alone, so the GUIDs of everything in them are known before the
// room opens.
class RoomTransferData : public worldtest::WorldFixture {
 protected:
  // Five linked records: three holders point to the character through guidParent, and the brush
  // points to the first holder.
  struct Neighbour {
    ObjectData character, first, second, head, brush;
  };
  // A neighbour with its three holders and a toothbrush in its first hand.
  static Neighbour Make(float x, std::int32_t identity) {
    Neighbour n;
    // The order matters: a holder copies the character's GUID as its parent and the brush copies
    // the first holder's, so each parent must exist before its child. The roles are 2 for the
    // character, 0 and 1 for the hands and 3 for the head.
    n.character = Record(ID::Player_Obj, x, -4.0f);
    n.character.indexHandCharacter = 2;
    n.character.characterID = identity;
    n.first = Record(ID::None, 0, 0, n.character.guidObject);
    n.first.indexHandCharacter = 0;
    n.second = Record(ID::None, 0, 0, n.character.guidObject);
    n.second.indexHandCharacter = 1;
    n.head = Record(ID::None, 0, 0, n.character.guidObject);
    n.head.indexHandCharacter = 3;
    n.brush = Record(ID::Toothbrush, 0.0f, 0.1f, n.first.guidObject);
    return n;
  }
  static void Add(RecordDictionary& room, const Neighbour& n) {
    for (const ObjectData* r : {&n.character, &n.first, &n.second, &n.head, &n.brush}) room.Set(r->guidObject, *r);
  }
};

TEST_F(RoomTransferData, TheCharacterTravelsFirstWithItsOwnTreeAndNothingElse) {
  const Neighbour a = Make(36.0f, 100);
  RecordDictionary room;
  // Nearly the same place as the character but no parent, so only the guidParent chain decides who
  // travels and not nearness.
  Add(room, a);
  // Something lying where the neighbour stands stays behind.
  const ObjectData loose = Record(ID::Toothbrush, 36.0f, -4.2f);
  room.Set(loose.guidObject, loose);
  StoreRoom("GameRoom1", room);
  OpenRoom("GameRoom1", WithSdk());
  UntilLoaded();
  ObjectBase* character = Live(a.character.guidObject);
  ASSERT_NE(character, nullptr);

  const std::vector<std::string> travellers = room_transfer::TravellersOf(*character);
  ASSERT_FALSE(travellers.empty());
  EXPECT_EQ(travellers.front(), a.character.guidObject);
  for (const ObjectData* r : {&a.first, &a.second, &a.head, &a.brush}) {
    EXPECT_NE(std::find(travellers.begin(), travellers.end(), r->guidObject), travellers.end()) << r->guidObject;
  }
  // Positions in the list are compared, not just presence: whoever goes through it in order meets
  // a parent before its child.
  const auto brush = std::find(travellers.begin(), travellers.end(), a.brush.guidObject);
  const auto hand = std::find(travellers.begin(), travellers.end(), a.first.guidObject);
  EXPECT_LT(hand, brush) << "a holder comes before what it holds";
  EXPECT_EQ(std::find(travellers.begin(), travellers.end(), loose.guidObject), travellers.end());

  ObjectBase* thing = Live(loose.guidObject);
  ASSERT_NE(thing, nullptr);
  EXPECT_FALSE(room_transfer::SendCharacter(*thing)) << "only a character walks out";
  EXPECT_TRUE(Store().dictObjectData.Contains(loose.guidObject));
}

// The second call comes in the same frame, while the first character is still waiting to be taken
// to the other room. It must be refused outright, with nothing of it removed or mixed into the
// first one's records.
TEST_F(RoomTransferData, TwoCharactersSentInOneFrameMoveOneAndLeaveTheOtherWhereItWas) {
  const Neighbour a = Make(36.0f, 100);
  const Neighbour b = Make(37.5f, 101);
  RecordDictionary room;
  Add(room, a);
  Add(room, b);
  StoreRoom("GameRoom1", room);
  OpenRoom("GameRoom1", WithSdk());
  UntilLoaded();
  ObjectBase* first = Live(a.character.guidObject);
  ObjectBase* second = Live(b.character.guidObject);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  EXPECT_TRUE(room_transfer::SendCharacter(*first));
  EXPECT_FALSE(room_transfer::SendCharacter(*second));
  SDKManager* sdk = SDKManager::OpenIn(Eng());
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(sdk->guidCharacterTransition, a.character.guidObject);
  // One character, three holders and one brush make 5; a count of 10 would mean that the second
  // neighbour had slipped in.
  EXPECT_EQ(sdk->dictObjectChangeScene.Size(), 5u);
  // The one that left is gone from this room at once, so nothing of it can write here again.
  EXPECT_TRUE(first->node().IsMarkedForDestroy());
  EXPECT_FALSE(second->node().IsMarkedForDestroy());
  for (const ObjectData* r : {&a.character, &a.first, &a.second, &a.head, &a.brush}) {
    EXPECT_FALSE(Store().dictObjectData.Contains(r->guidObject));
  }
  for (const ObjectData* r : {&b.character, &b.first, &b.second, &b.head, &b.brush}) {
    EXPECT_TRUE(Store().dictObjectData.Contains(r->guidObject));
  }
  // Sending only marks the node for destruction; the lookup by GUID is expected to come back empty
  // once frames have run.
  Frames(2);
  EXPECT_EQ(Live(a.character.guidObject), nullptr);
}

}  // namespace
