/*
 * Checks how a room's record store loads, saves and hands characters over to the next room. A test
 * usually puts records into storage with StoreRoom, opens the room, runs frames until its objects
 * are live, and then compares the live objects and the records in memory with what Committed and
 * CommittedRoom read back. Characters travel through dictObjectChangeScene of the SDKManager,
 * which outlives a room, so the transfer tests open their rooms with WithSdk. Storage also
 * outlives the engine, which lets a test kill one run and look at the result in the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/SDKManager.h"
#include "game/world/WorldLinks.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ID = ObjectID::ID;
using worldtest::Record;

// Adds a ready-made tree of five linked records to the world fixture, so that the transfer tests
// all move the same kind of group.
class GameManagerTest : public worldtest::WorldFixture {
 protected:
  // A character of the neighbours (always built) with its three holders and a toothbrush in its
  // first hand; `list` is what a stair hands to AddDataCharacterOnScene.
  struct Traveller {
    ObjectData character, first, second, head, brush;
    std::vector<std::string> list;
  };
  // Links the records by guid: the character has no parent, the three holders name the character,
  // and the toothbrush names the first holder. The tree therefore survives a move only if all five
  // records go together. The default identity 100 is the number in the placement key
  // "Character100" used further down; a second character in the same room needs another one.
  static Traveller MakeTraveller(float x, float y, std::int32_t identity = 100) {
    Traveller t;
    t.character = Record(ID::Player_Obj, x, y);
    t.character.indexHandCharacter = 2;
    t.character.characterID = identity;
    t.first = Record(ID::None, 0, 0, t.character.guidObject);
    t.first.indexHandCharacter = 0;
    t.second = Record(ID::None, 0, 0, t.character.guidObject);
    t.second.indexHandCharacter = 1;
    t.head = Record(ID::None, 0, 0, t.character.guidObject);
    t.head.indexHandCharacter = 3;
    t.brush = Record(ID::Toothbrush, 0.0f, 0.1f, t.first.guidObject);
    // The order matters: the carried records are compared with this list element by element, the
    // character first.
    for (const ObjectData* r : {&t.character, &t.first, &t.second, &t.head, &t.brush}) t.list.push_back(r->guidObject);
    return t;
  }
  static void Add(RecordDictionary& room, const Traveller& t) {
    for (const ObjectData* r : {&t.character, &t.first, &t.second, &t.head, &t.brush}) room.Set(r->guidObject, *r);
  }
};

TEST_F(GameManagerTest, AutosaveWritesAfterAQuietSpellAtOnceAndThenOncePerInterval) {
  RecordDictionary room;
  const ObjectData brush = Record(ID::Toothbrush, 35.5f, -4.0f);
  room.Set(brush.guidObject, brush);
  StoreRoom("GameRoom1", room);
  const std::string original = *Committed("GameRoom1");
  GameManager& store = OpenRoom("GameRoom1");  // timeSaveData 2
  UntilLoaded();

  // Loading has already used some game time, so this advances by what is left up to second 10. The
  // later steps reach their absolute times in the same way.
  Advance(10.0 - Eng().GetTime().time);
  EXPECT_EQ(Committed("GameRoom1"), original) << "nothing changed, nothing is written";
  EXPECT_FALSE(Committed("CameraGameRoom1").has_value());

  Live(brush.guidObject)->SetIsOn(true);  // second 10
  Frames(1);
  EXPECT_TRUE(CommittedRoom("GameRoom1").Find(brush.guidObject)->isOn) << "written on the next frame";
  // The view is written along with the records. There was no camera key before the change, and now
  // there is one although the camera has not moved.
  EXPECT_EQ(Committed("CameraGameRoom1"), R"({"localPosX":0,"localPosY":0})");
  EXPECT_FALSE(store.IsChangeData());

  Advance(10.5 - Eng().GetTime().time);
  Live(brush.guidObject)->SetIndexSprite(3);  // second 10.5
  Advance(11.9 - Eng().GetTime().time);
  EXPECT_EQ(CommittedRoom("GameRoom1").Find(brush.guidObject)->indexSprite, 0) << "at most once per interval";
  Advance(12.1 - Eng().GetTime().time);
  EXPECT_EQ(CommittedRoom("GameRoom1").Find(brush.guidObject)->indexSprite, 3);
}

// A direct SaveData differs from the autosave in two ways: it leaves the change flag set, and it
// does not write the camera key.
TEST_F(GameManagerTest, SaveDataWritesTheRecordsAtOnceAndNothingElse) {
  GameManager& store = OpenRoom("GameRoom1", WithNodes(R"({"name": "Brush", "components": [
      {"type": "ObjectBase", "fields": {"objectID": 1}}]})"));
  // The room has no stored records. This frame lets the scene's own object make one, which is the
  // single record counted below.
  Frames(1);
  store.SetIsChangeData(true);
  store.SaveData();
  EXPECT_EQ(CommittedRoom("GameRoom1").Size(), 1u);
  EXPECT_TRUE(store.IsChangeData()) << "the autosave still owes its write";
  EXPECT_FALSE(Committed("CameraGameRoom1").has_value());
}

TEST_F(GameManagerTest, TestModeNeitherSavesNorTakesCarriedRecordsAndNotifiesAtOnce) {
  int loadDone = 0;
  int notified = 0;
  WorldLinks::Of(Eng()).loadDone = [&] { ++loadDone; };
  auto connection = WorldLinks::Of(Eng()).objectLoaded.Connect([&] { ++notified; });
  RoomOptions room = WithSdk(R"({"name": "Brush", "components": [{"type": "ObjectBase", "fields": {"objectID": 1}}]})");
  room.storeFields = R"("isOptionTestData": true)";
  OpenRoom("GameRoom1", WithSdk());  // the run-long instance first
  // This record waits in the run-long instance just as an arriving character's would. An ordinary
  // room takes such records in while it opens; here it must still be waiting afterwards.
  SDKManager::OpenIn(Eng())->dictObjectChangeScene.Set(
      "aaaaaaaa-0000-4000-8000-00000000000a", Record(ID::Toothbrush, 1, 1, "", "aaaaaaaa-0000-4000-8000-00000000000a"));
  // The first room had nothing to load and may already have called loadDone, so the count starts
  // again for the room under test.
  loadDone = 0;
  GameManager& store = OpenRoom("GameRoom2", room);
  EXPECT_TRUE(store.dictObjectData.Empty()) << "no carry-over in test mode";
  EXPECT_EQ(SDKManager::OpenIn(Eng())->dictObjectChangeScene.Size(), 1u);
  Frames(1);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(loadDone, 0);

  ActiveScene().Find("Brush")->GetComponent<ObjectBase>()->SetIsOn(true);
  store.SetIsChangeData(true);
  // Five seconds is more than two of the 2 second intervals an ordinary room saves at, and the
  // change flag is set by hand as well, so a working autosave would have left a GameRoom2 key.
  Advance(5);
  EXPECT_FALSE(Committed("GameRoom2").has_value());
  EXPECT_EQ(notified, 1);
}

// The two signals differ for an empty room: loadDone is called by the time OpenRoom returns,
// before a frame is asked for, while objectLoaded is not raised at all. The records of the scene's
// own objects are looked for only after a frame.
TEST_F(GameManagerTest, ARoomWithNothingToLoadIsLoadedAtOnce) {
  int loadDone = 0;
  int notified = 0;
  WorldLinks::Of(Eng()).loadDone = [&] { ++loadDone; };
  auto connection = WorldLinks::Of(Eng()).objectLoaded.Connect([&] { ++notified; });
  engine::LogCapture log;
  GameManager& store = OpenRoom("GameRoom1", WithNodes(R"({"name": "Brush", "components": [
      {"type": "ObjectBase", "fields": {"objectID": 1}}]})"));
  EXPECT_EQ(loadDone, 1) << "the overlay closes, since nothing will be spawned";
  EXPECT_FALSE(store.IsHaveData());
  Frames(1);
  EXPECT_TRUE(store.IsLoadedAllObject());
  EXPECT_FALSE(log.Contains("Start Loading Time:"));
  EXPECT_TRUE(log.Contains("Dictionary Loaded:0"));
  EXPECT_EQ(notified, 0);
  const ObjectBase* brush = ActiveScene().Find("Brush")->GetComponent<ObjectBase>();
  EXPECT_TRUE(store.dictObjectData.Contains(brush->GuidObject())) << "scene objects make their first records";
}

// The limits hold for the edges of the view, not for its centre: with half width h the camera's x
// stays between -20 + h and 15 - h. The rows rely on the size of h. The stored 2.5 comes back
// unchanged only if h is at most 12.5, and 7.5 is pulled back to the right edge only if h is at
// least 7.5. Changing the camera size or the limits can therefore break rows that look unrelated.
TEST_F(GameManagerTest, TheCameraComesBackWhereItWas) {
  // The room runs from x -20 to 15; the touch controller keeps the view inside it.
  const std::string controller = R"({"name": "Touches", "components": [{"type": "CheckObjectDrag", "fields": {
      "minPosX": -20, "maxPosX": 15}}]})";
  // Exact compares with the x in the table. The edge rows need the camera's half width, which is
  // read once the room is open, so the 0 in their x is overwritten before the comparison.
  enum class X { Exact, RightEdge, LeftEdge };
  const struct {
    const char* name;
    std::optional<std::string> stored;
    bool toStart;
    glm::vec3 expected;
    X x;
  } cases[] = {
      {"never saved", std::nullopt, false, {0, 0, -20}, X::Exact},
      {"saved", R"({"localPosX":2.5,"localPosY":1.25})", false, {2.5f, 1.25f, -20}, X::Exact},
      {"saved beyond the right edge", R"({"localPosX":7.5,"localPosY":1.25})", false, {0, 1.25f, -20}, X::RightEdge},
      {"saved beyond the left edge", R"({"localPosX":-30,"localPosY":1.25})", false, {0, 1.25f, -20}, X::LeftEdge},
      {"saved, entering from the start", R"({"localPosX":7.5,"localPosY":1.25})", true, {3, 1, -20}, X::Exact},
      {"unreadable", "7.5", false, {0, 0, -20}, X::Exact},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartEngine();
    if (c.stored) {
      Secure().SetString("CameraGameRoom1", *c.stored);
    } else {
      // Storage outlasts StartEngine, so the key is removed to keep this row independent of
      // whatever was saved before it.
      Secure().DeleteKey("CameraGameRoom1");
    }
    ASSERT_TRUE(Secure().Save().ok());
    GameManager& store = OpenRoom("GameRoom1", WithSdk(controller));
    // The choice is made after the room has opened and before its first frame, so it must still
    // count at that point. It is set in every row, to false as well as to true.
    SDKManager::OpenIn(Eng())->SetMoveCameraToStartPos(c.toStart);
    Frames(1);
    const engine::Camera* camera = store.RoomCamera();
    glm::vec3 expected = c.expected;
    if (c.x == X::RightEdge) expected.x = 15.0f - camera->HalfWidth();
    if (c.x == X::LeftEdge) expected.x = -20.0f + camera->HalfWidth();
    const glm::vec3 at = camera->node().Position();
    // Only x gets a tolerance, because the edge rows compute it from the half width. The height
    // and depth must come through unchanged.
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_EQ(at.y, expected.y);
    EXPECT_EQ(at.z, expected.z);
  }
}

// Follows one transfer from end to end. AddDataCharacterOnScene moves the five listed records out
// of the first room into dictObjectChangeScene, opening GameRoom3 takes them from there, and
// frames then turn them into live objects.
TEST_F(GameManagerTest, ACharacterArrivesAtTheSpawnPointWithWhatItHolds) {
  RecordDictionary first;
  const Traveller t = MakeTraveller(36.0f, -4.0f);
  Add(first, t);
  const ObjectData bread = Record(ID::Bread, 37, -4);
  first.Set(bread.guidObject, bread);
  StoreRoom("GameRoom1", first);
  GameManager& from = OpenRoom("GameRoom1", WithSdk());
  UntilLoaded();

  ASSERT_TRUE(from.AddDataCharacterOnScene(t.list));
  // Six records less the five that travel: only the bread is left.
  EXPECT_EQ(from.dictObjectData.Size(), 1u);
  std::vector<std::string> carried;
  for (const auto& e : SDKManager::OpenIn(Eng())->dictObjectChangeScene) carried.push_back(e.guid);
  EXPECT_EQ(carried, t.list);
  // Until the next room holds the character, the room it left is not committed without it.
  EXPECT_TRUE(CommittedRoom("GameRoom1").Contains(t.character.guidObject));

  // A room that was never opened; its own scene object makes its first record as usual.
  GameManager& to = OpenRoom("GameRoom3", WithSdk(R"({"name": "Cup", "position": [5, -4], "components": [
      {"type": "SortingGroup"}, {"type": "ObjectBase", "fields": {"objectID": 4}}]})"));
  // From here to the bread check no frame is asked for, so the records are taken over and both
  // rooms are committed by the time OpenRoom returns.
  EXPECT_TRUE(SDKManager::OpenIn(Eng())->dictObjectChangeScene.Empty());
  EXPECT_FALSE(SDKManager::OpenIn(Eng())->IsTransferPending());
  const ObjectData* arrived = to.dictObjectData.Find(t.character.guidObject);
  ASSERT_NE(arrived, nullptr);
  EXPECT_EQ(arrived->guidParent, "");
  // The character left from x 36 and is given the arrival point 4, -4. What it holds is compared
  // whole below and must be unchanged, since those records hang on their parents and need no new
  // place.
  EXPECT_EQ(arrived->localPosX, 4.0f);
  EXPECT_EQ(arrived->localPosY, -4.0f);
  EXPECT_EQ(*to.dictObjectData.Find(t.brush.guidObject), t.brush);
  EXPECT_EQ(*to.dictObjectData.Find(t.head.guidObject), t.head);
  // Both rooms are committed together, the new one holding the character.
  EXPECT_TRUE(CommittedRoom("GameRoom3").Contains(t.character.guidObject));
  EXPECT_FALSE(CommittedRoom("GameRoom1").Contains(t.character.guidObject));
  EXPECT_TRUE(CommittedRoom("GameRoom1").Contains(bread.guidObject));

  UntilLoaded();
  ObjectBase* character = Live(t.character.guidObject);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->node().Position(), glm::vec3(4.0f, -4.0f, 0.0f));
  ObjectBase* brush = Live(t.brush.guidObject);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->parentCache.Get(), Live(t.first.guidObject));
  EXPECT_EQ(brush->node().Parent()->Parent()->Name(), "HolderL");
  const ObjectBase* cup = ActiveScene().Find("Cup")->GetComponent<ObjectBase>();
  EXPECT_TRUE(to.dictObjectData.Contains(cup->GuidObject()));
}

// The guid is the key, so the old and the arriving record compete for one entry. The result is
// five records and not six, and x is 4 from the arrival, not the 1 of the stale copy.
TEST_F(GameManagerTest, AnArrivingRecordReplacesAnOldCopyOfItself) {
  const Traveller t = MakeTraveller(36.0f, -4.0f);
  RecordDictionary first;
  Add(first, t);
  StoreRoom("GameRoom1", first);
  RecordDictionary stale;
  ObjectData old = t.character;
  old.localPosX = 1;
  stale.Set(old.guidObject, old);
  StoreRoom("GameRoom3", stale);

  OpenRoom("GameRoom1", WithSdk());
  UntilLoaded();
  ASSERT_TRUE(Store().AddDataCharacterOnScene(t.list));
  engine::LogCapture log;
  GameManager& to = OpenRoom("GameRoom3", WithSdk());
  EXPECT_EQ(to.dictObjectData.Size(), 5u);
  EXPECT_EQ(to.dictObjectData.Find(t.character.guidObject)->localPosX, 4.0f);
  EXPECT_TRUE(log.Contains("WORLD: " + t.character.guidObject + " arrived in GameRoom3 over its old record"));
}

// A refusal must leave both sides as they were: the first character's five records are still the
// only ones being carried, and each of the second one's five is still in the room. Records taken
// out of the room but not carried would be lost.
TEST_F(GameManagerTest, ASecondCharacterCannotLeaveWhileTheFirstIsOnItsWay) {
  const Traveller a = MakeTraveller(36.0f, -4.0f);
  const Traveller b = MakeTraveller(37.0f, -4.0f, 101);
  RecordDictionary first;
  Add(first, a);
  Add(first, b);
  StoreRoom("GameRoom1", first);
  GameManager& store = OpenRoom("GameRoom1", WithSdk());
  UntilLoaded();
  engine::LogCapture log;
  ASSERT_TRUE(store.AddDataCharacterOnScene(a.list));
  EXPECT_FALSE(store.AddDataCharacterOnScene(b.list));
  EXPECT_TRUE(log.Contains("stays"));
  EXPECT_EQ(SDKManager::OpenIn(Eng())->dictObjectChangeScene.Size(), 5u);
  EXPECT_TRUE(SDKManager::OpenIn(Eng())->dictObjectChangeScene.Contains(a.character.guidObject));
  for (const std::string& guid : b.list) EXPECT_TRUE(store.dictObjectData.Contains(guid));
}

// The room being left must be written under the key it was opened with, whatever the plain store
// says about the character. In the second row "Character100" names GameRoom2; a store that trusted
// it would overwrite that room and leave the character in GameRoom1 as well.
TEST_F(GameManagerTest, TheRoomACharacterLeavesIsWrittenUnderItsOwnKey) {
  const struct {
    const char* name;
    std::optional<std::string> standsIn;
  } cases[] = {{"no placement key", std::nullopt}, {"a stale placement key", "GameRoom2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartEngine();
    const Traveller t = MakeTraveller(36.0f, -4.0f);
    RecordDictionary first;
    Add(first, t);
    StoreRoom("GameRoom1", first);
    // This text is not a room's JSON, so a write of records to GameRoom2 cannot go unnoticed
    // below.
    Secure().SetString("GameRoom2", "the second floor");
    ASSERT_TRUE(Secure().Save().ok());
    if (c.standsIn) {
      Plain().SetString("Character100", *c.standsIn);
    } else {
      Plain().DeleteKey("Character100");
    }
    ASSERT_TRUE(Plain().Save().ok());

    OpenRoom("GameRoom1", WithSdk());
    UntilLoaded();
    ASSERT_TRUE(Store().AddDataCharacterOnScene(t.list));
    OpenRoom("GameRoom4", WithSdk());
    EXPECT_FALSE(CommittedRoom("GameRoom1").Contains(t.character.guidObject));
    EXPECT_EQ(Committed("GameRoom2"), "the second floor");
    EXPECT_FALSE(Committed("").has_value());
    UntilLoaded();
  }
}

TEST_F(GameManagerTest, ACrashBeforeTheNextRoomOpensLeavesTheCharacterWhereItWas) {
  const Traveller t = MakeTraveller(36.0f, -4.0f);
  RecordDictionary first;
  Add(first, t);
  StoreRoom("GameRoom1", first);
  OpenRoom("GameRoom1", WithSdk());
  UntilLoaded();
  ASSERT_TRUE(Store().AddDataCharacterOnScene(t.list));
  // These frames run while the character is between rooms. If the old room saved itself now, its
  // records would go out without the character, and the kill that follows would lose it for good.
  Frames(3);
  KillEngine();

  StartEngine();
  GameManager& again = OpenRoom("GameRoom1", WithSdk());
  for (const std::string& guid : t.list) EXPECT_TRUE(again.dictObjectData.Contains(guid));
}

// Each row ends the run in another way and says whether the last change must survive it. The
// stored room exists in every row with the brush off, so `written` can be compared directly with
// the isOn read back.
TEST_F(GameManagerTest, UnsavedChangesAreWrittenWhenTheRoomClosesOrTheGameGoesAway) {
  const struct {
    const char* name;
    bool testMode;
    std::function<void()> end;
    bool written;
  } cases[] = {
      {"leaving the room", false, [this] { LeaveRoom(); }, true},
      {"going to the background", false, [this] { Eng().NotifyApplication(engine::ApplicationEvent::Pause); }, true},
      {"closing the game", false, [this] { StopEngine(); }, true},
      {"a crash", false, [this] { KillEngine(); }, false},
      {"test mode", true, [this] { LeaveRoom(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartEngine();
    // Earlier rows have written both keys. A camera key left by them would make the crash and test
    // mode rows report a save that did not happen.
    Secure().DeleteKey("GameRoom1");
    Secure().DeleteKey("CameraGameRoom1");
    ASSERT_TRUE(Secure().Save().ok());
    RecordDictionary room;
    const ObjectData brush = Record(ID::Toothbrush, 35.5f, -4.0f);
    room.Set(brush.guidObject, brush);
    StoreRoom("GameRoom1", room);
    RoomOptions options;
    if (c.testMode) options.storeFields = R"("isOptionTestData": true)";
    OpenRoom("GameRoom1", options);
    UntilLoaded();
    Advance(3);
    Live(brush.guidObject)->SetIsOn(true);  // well inside the autosave interval
    // No frame is run between the change and this call, so the autosave has had no turn and a
    // write can come only from the way the run ends.
    c.end();
    EXPECT_EQ(CommittedRoom("GameRoom1").Find(brush.guidObject)->isOn, c.written);
    EXPECT_EQ(Committed("CameraGameRoom1").has_value(), c.written);
  }
}

// The broken text is replaced only by a real change. Neither five seconds of frames nor a direct
// SaveData may touch it; the first object that changes after loading causes the write, which then
// holds the seed's records with that change.
TEST_F(GameManagerTest, AnUnreadableRoomOpensFromItsSeedAndKeepsItsTextUntilItChanges) {
  const ObjectData seeded = Record(ID::Toothbrush, 36.0f, -4.0f);
  RecordDictionary seed;
  seed.Set(seeded.guidObject, seeded);
  assets.Write("Data/GameRoom1.json", seed.ToJson());
  // Cut off in the middle of a record, so it does not parse as JSON.
  const std::string broken = R"({"aaaaaaaa-0000-4000-8000-000000000001": {"objectID": 1, "guid)";
  Secure().SetString("GameRoom1", broken);
  ASSERT_TRUE(Secure().Save().ok());

  engine::LogCapture log;
  GameManager& store = OpenRoom("GameRoom1");
  EXPECT_TRUE(log.Contains("the room opens from its seed and its stored text is kept until the room changes"));
  EXPECT_TRUE(store.IsHaveData());
  UntilLoaded();
  ASSERT_NE(Live(seeded.guidObject), nullptr);
  Advance(5);
  store.SaveData();
  EXPECT_EQ(Committed("GameRoom1"), broken);

  Live(seeded.guidObject)->SetIsOn(true);
  Frames(1);
  EXPECT_TRUE(CommittedRoom("GameRoom1").Find(seeded.guidObject)->isOn);
}

// The store that was there first wins. OpenIn must answer with it straight after opening, while
// the second one is being refused, and still do so once that one is gone.
TEST_F(GameManagerTest, ARoomHasOneStore) {
  engine::LogCapture log;
  GameManager& store = OpenRoom("GameRoom1", WithNodes(R"({"name": "Another", "components": [
      {"type": "GameManager", "fields": {"saveDataKey": "GameRoom2"}}]})"));
  EXPECT_EQ(store.saveDataKey, "GameRoom1");
  EXPECT_EQ(GameManager::OpenIn(Eng()), &store);
  EXPECT_TRUE(log.Contains("WORLD: a room has one store; the second one on 'Another' removes itself"));
  // The node is looked for only after a frame, by which time its removal must have taken effect.
  Frames(1);
  EXPECT_EQ(ActiveScene().Find("Another"), nullptr);
  EXPECT_EQ(GameManager::OpenIn(Eng()), &store);
}

// The connection is held on the engine's links and not on a room, so one handler counts across
// openings: 1 after the first, 2 after the second, and still 2 after the third because it was
// disconnected before.
TEST_F(GameManagerTest, TheAllLoadedNotificationIsRaisedOncePerOpening) {
  RecordDictionary room;
  const ObjectData brush = Record(ID::Toothbrush, 1, 1);
  room.Set(brush.guidObject, brush);
  StoreRoom("GameRoom1", room);
  int notified = 0;
  auto connection = WorldLinks::Of(Eng()).objectLoaded.Connect([&] { ++notified; });
  OpenRoom("GameRoom1");
  UntilLoaded();
  // More frames in a loaded room must not raise the notification again.
  Frames(10);
  EXPECT_EQ(notified, 1);
  OpenRoom("GameRoom1");
  UntilLoaded();
  EXPECT_EQ(notified, 2);
  connection.Disconnect();
  OpenRoom("GameRoom1");
  UntilLoaded();
  EXPECT_EQ(notified, 2);
}

}  // namespace

namespace {

TEST_F(GameManagerTest, NothingIsHeardWhileARoomBuilds) {
  RecordDictionary room;
  const ObjectData brush = Record(ID::Toothbrush, 1, 1);
  room.Set(brush.guidObject, brush);
  StoreRoom("GameRoom1", room);
  engine::Audio& audio = Eng().Module<engine::Audio>();
  bool heardWhileLoading = false;
  // The listener is sampled inside the handler, because a check after UntilLoaded could not tell
  // whether it came back before or after the notification.
  auto connection = WorldLinks::Of(Eng()).objectLoaded.Connect([&] { heardWhileLoading = audio.ListenerEnabled(); });
  GameManager& store = OpenRoom("GameRoom1");
  EXPECT_FALSE(store.IsLoadedAllObject()) << "its objects come on a later frame";
  EXPECT_FALSE(audio.ListenerEnabled()) << "the room's sounds are silent while it builds";
  UntilLoaded();
  EXPECT_TRUE(audio.ListenerEnabled());
  EXPECT_TRUE(heardWhileLoading) << "the listener is back by the time the room says it is whole";
}

}  // namespace

namespace {

// Moving the camera does not set the change flag, so the autosave has no reason to write. The view
// must be saved by leaving the room in the first pass and by the pause event in the second.
TEST_F(GameManagerTest, AViewPannedWithoutOtherChangesIsThereAfterTheGameIsClosed) {
  const std::string controller = R"({"name": "Touches", "components": [{"type": "CheckObjectDrag", "fields": {
      "minPosX": -20, "maxPosX": 15}}]})";
  RecordDictionary room;
  const ObjectData brush = Record(ID::Toothbrush, 1, 1);
  room.Set(brush.guidObject, brush);
  StoreRoom("GameRoom1", room);
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "sent to the background" : "closed");
    GameManager& store = OpenRoom("GameRoom1", WithSdk(controller));
    UntilLoaded();
    const std::string roomBefore = *Committed("GameRoom1");
    // Each pass has its own x, so the second cannot succeed on the view saved by the first. Both
    // must lie within the limits, or the reopened room would pull them in: 4 needs a half width of
    // at most 11, since 15 - 11 is 4.
    const float x = background ? -6.5f : 4.0f;
    store.RoomCamera()->node().SetPosition({x, 0.0f, -20.0f});
    Frames(1);
    ASSERT_FALSE(store.IsChangeData()) << "only the view moved";
    if (background) {
      Eng().NotifyApplication(engine::ApplicationEvent::Pause);
    } else {
      LeaveRoom();
      Frames(1);
    }
    EXPECT_EQ(*Committed("GameRoom1"), roomBefore) << "the room itself is not rewritten";
    // The kill drops whatever was not yet committed, so a view found by the next run must have
    // been written before this point.
    KillEngine();
    StartEngine();
    GameManager& again = OpenRoom("GameRoom1", WithSdk(controller));
    Frames(1);
    EXPECT_NEAR(again.RoomCamera()->node().Position().x, x, 1e-4f);
  }
}

}  // namespace
