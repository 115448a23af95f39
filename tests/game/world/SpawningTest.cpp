/*
 * Checks how a room turns stored records into live objects and how new ones are added while it is
 * open. A test makes records with Room, Character and Holder, stores them and opens the room,
 * running frames until loading is over; then it compares the live nodes, found by GUID, with
 * dictObjectData. Records name their parent by GUID, and a thing in a hand names the holder, not
 * the character. Templates load over frames, so tests that create objects run some before they
 * look.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/routine/Routine.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/characters/CharacterObject.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/WorldLinks.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ID = ObjectID::ID;
using worldtest::Record;

// Takes the record by value, so the caller's stays as it was. The roles used here are 0 for the
// left hand's holder, 1 for the right, 3 for the head, 2 for a character itself and -1 for things
// that have none.
ObjectData Role(ObjectData r, std::int32_t role) {
  r.indexHandCharacter = role;
  return r;
}

// The identity is the character's number in the roster. In these tests 5 builds nothing until
// CreatedCharacter_5 is set in the plain store.
ObjectData Character(float x, float y, std::int32_t identity, std::string parent = "") {
  ObjectData r = Record(ID::Player_Obj, x, y, std::move(parent));
  r.indexHandCharacter = 2;
  r.characterID = identity;
  return r;
}

// A holder is a record of kind None at (0, 0) under the character. Through it, held things have a
// GUID to name as their parent.
ObjectData Holder(const ObjectData& character, std::int32_t role) {
  return Role(Record(ID::None, 0, 0, character.guidObject), role);
}

// Keeps the order of the list, which matters: tests put children before their parents, or compare
// whole dictionaries, order included.
RecordDictionary Room(std::initializer_list<ObjectData> records) {
  RecordDictionary room;
  for (const ObjectData& r : records) room.Set(r.guidObject, r);
  return room;
}

class SpawningTest : public worldtest::WorldFixture {
 protected:
  GameManager& OpenStored(const std::string& key, const RecordDictionary& room, const RoomOptions& options = {}) {
    StoreRoom(key, room);
    GameManager& store = OpenRoom(key, options);
    UntilLoaded();
    return store;
  }
  // The container node of the object under this GUID.
  engine::Node* ContainerOf(const std::string& guid) { return Live(guid)->GetTransformContainChild(); }
  // An object that lost its parent is put somewhere within a band of floor, so a range is checked
  // and not a point. Rooms 3 and 4 share one band. The recorded position counts only outside the
  // four rooms, where it must be kept exactly; callers that test GameRoom1 alone pass an empty
  // one.
  static void ExpectOnFloorOf(const std::string& room, glm::vec2 p, glm::vec2 recorded) {
    SCOPED_TRACE(room);
    if (room == "GameRoom1") {
      EXPECT_TRUE(p.x >= 35 && p.x <= 38 && p.y >= -4.5f && p.y <= -3.5f) << p.x << ", " << p.y;
    } else if (room == "GameRoom2") {
      EXPECT_TRUE(p.x >= -4.5f && p.x <= 0 && p.y >= -4.5f && p.y <= -3.5f) << p.x << ", " << p.y;
    } else if (room == "GameRoom3" || room == "GameRoom4") {
      EXPECT_TRUE(p.x >= 2 && p.x <= 6 && p.y >= -5 && p.y <= -4) << p.x << ", " << p.y;
    } else {
      EXPECT_EQ(p, recorded) << "no floor band outside the four rooms";
    }
  }
};

TEST_F(SpawningTest, ChildrenGoBackIntoTheirContainersWhateverTheRecordOrder) {
  // Three levels: the brush in the inner cup, the inner cup in the outer one. A child's position
  // is local to the container it lies in; only the outer cup's is a world position.
  const ObjectData cup = Record(ID::BrushCup, 35.5f, -4.0f);
  const ObjectData inner = Record(ID::BrushCup, 0.1f, 0.0f, cup.guidObject);
  const ObjectData brush = Record(ID::Toothbrush, 0.2f, 0.3f, inner.guidObject);
  const RecordDictionary stored = Room({brush, inner, cup});  // children before their parents
  engine::LogCapture log;
  GameManager& store = OpenStored("GameRoom1", stored);

  ObjectBase* brushObject = Live(brush.guidObject);
  ASSERT_NE(brushObject, nullptr);
  EXPECT_EQ(brushObject->node().Parent(), ContainerOf(inner.guidObject));
  EXPECT_EQ(brushObject->parentCache.Get(), Live(inner.guidObject));
  EXPECT_EQ(brushObject->node().LocalPosition(), glm::vec3(0.2f, 0.3f, 0.0f));
  EXPECT_EQ(brushObject->sortingGroup->SortingOrder(), 125);  // 50 / (0.3 + 0.1)
  EXPECT_EQ(Live(inner.guidObject)->node().Parent(), ContainerOf(cup.guidObject));
  EXPECT_EQ(Live(cup.guidObject)->node().Position(), glm::vec3(35.5f, -4.0f, 0.0f));
  EXPECT_TRUE(log.Contains("ID:BrushCup"));
  EXPECT_TRUE(log.Contains("StopDrag")) << "a restored child arrives through the drop path";
  // Putting things back is not a change.
  EXPECT_TRUE(store.dictObjectData == stored);
  EXPECT_FALSE(store.IsChangeData());
  EXPECT_TRUE(store.dictAllObject.empty()) << "the live-object map is emptied when loading ends";
}

TEST_F(SpawningTest, ACharacterTakesTheFirstThreeRecordsUnderItForItsHolders) {
  const ObjectData c = Character(36, -4, 100);
  const ObjectData head = Holder(c, 3);
  const ObjectData second = Holder(c, 1);
  const ObjectData first = Holder(c, 0);
  const ObjectData fourth = Holder(c, 1);
  const ObjectData brush = Record(ID::Toothbrush, 0, 0.1f, first.guidObject);
  const ObjectData bread = Record(ID::Bread, 0, 0, head.guidObject);
  std::vector<std::pair<std::string, std::int32_t>> looks;
  // Notes each request for a character's looks. The list compared at the end has one entry, so the
  // holders must not ask for any, and the character asks once with its identity 100.
  WorldLinks::Of(Eng()).loadCharacterFrom = [&](ObjectBase& o, std::int32_t id) { looks.emplace_back(o.GuidObject(), id); };
  // The head is listed first and the left hand third, yet each record goes to the holder of its
  // role. The fourth has role 1 like the second, but comes after three were taken, so it gets no
  // object.
  OpenStored("GameRoom1", Room({c, head, second, first, fourth, brush, bread}));

  ObjectBase* character = Live(c.guidObject);
  ASSERT_NE(dynamic_cast<CharacterObject*>(character), nullptr);
  const auto holderAt = [&](const char* path) { return character->node().Find(path)->GetComponent<ObjectBase>(); };
  EXPECT_EQ(holderAt("HandL/HolderL")->GuidObject(), first.guidObject);
  EXPECT_EQ(holderAt("HandR/HolderR")->GuidObject(), second.guidObject);
  EXPECT_EQ(holderAt("Head/HolderHead")->GuidObject(), head.guidObject);
  EXPECT_EQ(holderAt("HandL/HolderL")->indexHandCharacter, 0);
  EXPECT_EQ(holderAt("Head/HolderHead")->objectData, head);
  EXPECT_EQ(Live(fourth.guidObject), nullptr) << "a fourth record under the character is ignored";
  EXPECT_EQ(Live(brush.guidObject)->node().Parent(), holderAt("HandL/HolderL")->GetTransformContainChild());
  EXPECT_EQ(Live(bread.guidObject)->node().Parent(), holderAt("Head/HolderHead")->GetTransformContainChild());
  EXPECT_EQ(looks, (std::vector<std::pair<std::string, std::int32_t>>{{c.guidObject, 100}}));
}

TEST_F(SpawningTest, ObjectsWhoseParentIsGoneLandOnTheFloorOfTheirRoom) {
  for (const char* room : {"GameRoom1", "GameRoom2", "GameRoom3", "GameRoom4", "Attic"}) {
    SCOPED_TRACE(room);
    StartEngine();
    // Two ways to lose a parent: the orphan names a GUID that no record has, and the bread names a
    // box that has a record but is gone by the end of loading.
    const ObjectData orphan = Record(ID::Toothbrush, 0.5f, 0.5f, "eeeeeeee-0000-4000-8000-000000000000");
    const ObjectData box = Record(ID::LunarBigBoxGiftFree, 1, -4);
    const ObjectData inBox = Record(ID::Bread, 0.25f, 0.25f, box.guidObject);
    GameManager& store = OpenStored(room, Room({orphan, box, inBox}));
    ASSERT_EQ(Live(box.guidObject), nullptr) << "the box went while the room loaded";
    for (const ObjectData* r : {&orphan, &inBox}) {
      ObjectBase* object = Live(r->guidObject);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->node().Parent(), nullptr);
      EXPECT_EQ(object->objectData.guidParent, "");
      ExpectOnFloorOf(room, glm::vec2(object->node().LocalPosition()), {r->localPosX, r->localPosY});
      // The dictionary learns the new place, so it does not jump again next time.
      EXPECT_EQ(*store.dictObjectData.Find(r->guidObject), object->objectData);
    }
    // The dictionary was corrected, but the room is not marked as changed: opening a room does not
    // count as playing in it.
    EXPECT_FALSE(store.IsChangeData());
  }
}

TEST_F(SpawningTest, ARecordOfADeletedRosterCharacterBuildsNothing) {
  const ObjectData c = Character(36, -4, 5);
  const ObjectData first = Holder(c, 0);
  const ObjectData brush = Record(ID::Toothbrush, 0, 0.1f, first.guidObject);
  // The brush's holder has a record but no live object, because a character that is not built
  // brings no holders. The brush is therefore treated like an orphan.
  const RecordDictionary stored = Room({c, first, Holder(c, 1), Holder(c, 3), brush});
  GameManager& store = OpenStored("GameRoom1", stored);
  EXPECT_EQ(Live(c.guidObject), nullptr);
  EXPECT_EQ(*store.dictObjectData.Find(c.guidObject), c) << "its records stay";
  EXPECT_EQ(*store.dictObjectData.Find(first.guidObject), first);
  ObjectBase* held = Live(brush.guidObject);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->objectData.guidParent, "");
  ExpectOnFloorOf("GameRoom1", glm::vec2(held->node().LocalPosition()), {});

  // Back in the roster, the character is built with what it held.
  Plain().SetInt("CreatedCharacter_5", 1);
  // The brush returns to the hand because the stored room still names the holder as its parent.
  // The first opening cleared that link only in its own records and did not store them.
  OpenRoom("GameRoom1");
  UntilLoaded();
  ASSERT_NE(Live(c.guidObject), nullptr);
  EXPECT_EQ(Live(brush.guidObject)->parentCache.Get(), Live(first.guidObject));
}

TEST_F(SpawningTest, ASeatedCharacterSitsInItsSeatOrStandsOnTheFloorWithoutIt) {
  const ObjectData seat = Record(ID::Bookshelves, 36, -4);
  // A character may have a parent like other things, and its position is then local to it. The
  // seated one keeps its place; the stranded one has no seat to be measured from and is put on the
  // floor.
  const ObjectData seated = Character(0.5f, 0.5f, 100, seat.guidObject);
  const ObjectData stranded = Character(0.5f, 0.5f, 101, "eeeeeeee-0000-4000-8000-000000000001");
  GameManager& store = OpenStored("GameRoom1", Room({seat, seated, stranded}));

  ObjectBase* sitting = Live(seated.guidObject);
  ASSERT_NE(sitting, nullptr);
  EXPECT_EQ(sitting->node().Parent(), ContainerOf(seat.guidObject));
  EXPECT_EQ(sitting->node().LocalPosition(), glm::vec3(0.5f, 0.5f, 0.0f));
  EXPECT_EQ(sitting->parentCache.Get(), Live(seat.guidObject));

  ObjectBase* standing = Live(stranded.guidObject);
  ASSERT_NE(standing, nullptr);
  EXPECT_EQ(standing->node().Parent(), nullptr);
  EXPECT_EQ(store.dictObjectData.Find(stranded.guidObject)->guidParent, "");
  ExpectOnFloorOf("GameRoom1", glm::vec2(standing->node().Position()), {});
}

TEST_F(SpawningTest, OccupiedFixedPositionsAreMarkedAgain) {
  const ObjectData shelf = Record(ID::Bookshelves, 36, -4);
  ObjectData onSlot = Record(ID::Toothbrush, 0, 0.5f, shelf.guidObject);
  onSlot.fixedWithInteractOther = true;
  onSlot.indexPosFixed = 1;
  // Copies need their own GUIDs, as the room is keyed by them. Only index 1 may be marked: the
  // shelf does not accept 7, and index 2 belongs to a record that is not fixed.
  ObjectData beyond = onSlot;
  beyond.guidObject = "eeeeeeee-0000-4000-8000-000000000002";
  beyond.indexPosFixed = 7;
  ObjectData notFixed = onSlot;
  notFixed.guidObject = "eeeeeeee-0000-4000-8000-000000000003";
  notFixed.fixedWithInteractOther = false;
  notFixed.indexPosFixed = 2;
  OpenStored("GameRoom1", Room({shelf, onSlot, beyond, notFixed}));
  EXPECT_EQ(Live(shelf.guidObject)->ListIndexFixedPosition(), (std::vector<std::int32_t>{1}));
}

TEST_F(SpawningTest, KindsThatCannotBeSpawnedKeepTheirRecords) {
  const ObjectData unknown = Role(Record(static_cast<ID>(9999), 1, 1), -1);
  const ObjectData radio = Record(ID::Radio, 35, -4);  // no template in this build
  // Its parent cannot be built in this build, so the radio's record is kept while the brush itself
  // ends up without a parent.
  const ObjectData onRadio = Record(ID::Toothbrush, 0, 0.2f, radio.guidObject);
  const RecordDictionary stored = Room({unknown, radio, onRadio});
  engine::LogCapture log;
  GameManager& store = OpenStored("GameRoom1", stored);
  EXPECT_EQ(*store.dictObjectData.Find(unknown.guidObject), unknown);
  EXPECT_EQ(*store.dictObjectData.Find(radio.guidObject), radio);
  EXPECT_TRUE(log.Contains("ID:9999ObjectID Loaded:" + unknown.guidObject + "GUID parrent:"));
  EXPECT_TRUE(
      log.Contains("WORLD: kind 9999 of " + unknown.guidObject + " is not in the catalogue; its record is kept"));
  EXPECT_TRUE(log.Contains("WORLD: no object for " + radio.guidObject));
  EXPECT_EQ(Live(radio.guidObject), nullptr);
  EXPECT_EQ(Live(onRadio.guidObject)->objectData.guidParent, "");
}

TEST_F(SpawningTest, ARoomOfOnlyStaticRecordsStillRunsTheLoadingPass) {
  const std::string tub = "9b2f6c1e-4d7a-4f3b-8e21-5a6c0d9e7f14";
  // Carries the same GUID as the Tub node in the scene text below, which ties the two together.
  // The record says (0, 0) and the node (2, -3), so the last check shows that a static thing keeps
  // the scene's place.
  ObjectData record = Record(ID::Bathub_Lie_Obj, 0, 0, "", tub);
  record.isStaticObject = true;
  int loadDone = 0;
  int notified = 0;
  WorldLinks::Of(Eng()).loadDone = [&] { ++loadDone; };
  auto connection = WorldLinks::Of(Eng()).objectLoaded.Connect([&] { ++notified; });
  engine::LogCapture log;
  RoomOptions options;
  options.nodes = R"({"name": "Tub", "position": [2, -3], "components": [{"type": "ObjectBase", "fields": {
      "objectID": 609, "isStaticObject": true, "_guidString": ")" +
                  tub + R"("}}]})";
  OpenStored("GameRoom1", Room({record}), options);
  // Extra frames after loading, so that a second call of either callback would be counted too.
  Frames(5);
  EXPECT_TRUE(log.Contains("Start Loading Time:"));
  EXPECT_TRUE(log.Contains("Load All:"));
  EXPECT_EQ(loadDone, 1);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(ActiveScene().Find("Tub")->LocalPosition(), glm::vec3(2, -3, 0));
}

// Holds the asset workers until opened, so that a load stays in flight for as many frames as a
// test needs.
struct GateAsset {};
// Blocks the asset worker threads: each of the two loads enters a decoder that waits on opened_
// until open_ is set. Other loads queue behind them while the main thread keeps running frames.
// Create it before the loads that should wait, and open it before waiting for the room to finish
// loading.
class Gates {
 public:
  explicit Gates(engine::Engine& engine) : engine_(engine) {
    engine.SetLoadsCompleteNextFrame(false);  // the frames must run while the loads are held
    engine.Assets().RegisterDecoder<GateAsset>([this](const std::filesystem::path&, const std::string&) {
      std::unique_lock lock(mutex_);
      // The predicate covers a gate opened before the worker gets here, when the notification is
      // already past, and wake-ups without a notification.
      opened_.wait(lock, [this] { return open_; });
      return engine::Result<std::shared_ptr<void>>(std::shared_ptr<void>(std::make_shared<GateAsset>()));
    });
    // One per worker.
    handles_.push_back(engine.Assets().LoadAsync<GateAsset>("gate-1"));
    handles_.push_back(engine.Assets().LoadAsync<GateAsset>("gate-2"));
  }
  // The decoder uses this object's mutex and flag, so the workers have to be let go and finished
  // before the members are destroyed. A second Open changes nothing when the test has called it
  // already.
  ~Gates() {
    Open();
    engine_.SetLoadsCompleteNextFrame(true);
  }
  void Open() {
    {
      // The lock ends before WaitAll: a waiting worker must take the mutex again to leave the
      // decoder, and holding it here would block both threads for good.
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
    engine_.Assets().WaitAll();
  }

 private:
  engine::Engine& engine_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  std::vector<engine::AssetHandle<GateAsset>> handles_;
};

TEST_F(SpawningTest, HeldItemsWaitForTheirCharacterToBeBuilt) {
  const ObjectData c = Character(36, -4, 100);
  const ObjectData first = Holder(c, 0);
  const ObjectData brush = Record(ID::Toothbrush, 0, 0.1f, first.guidObject);
  StoreRoom("GameRoom1", Room({c, first, Holder(c, 1), Holder(c, 3), brush}));
  // The toothbrush template is at hand; the character template will be stuck behind the gates.
  auto brushTemplate = Eng().Assets().LoadNow<engine::TemplateData>("Toothbrush");
  // The handle keeps the template loaded, so the brush can be built while the workers are held; it
  // is released at the end.
  ASSERT_TRUE(brushTemplate.Ok());
  engine::LogCapture log;
  {
    Gates gates(Eng());
    GameManager& store = OpenRoom("GameRoom1");
    for (int i = 0; i < 5; ++i) Eng().Frame();
    EXPECT_FALSE(store.IsLoadedAllObject());
    EXPECT_FALSE(log.Contains("Load All:")) << "the restore pass waits for the character";
    // The brush is live, but the holder it belongs to is not yet. Taking it for an orphan now
    // would put it on the floor and clear its parent.
    ASSERT_NE(Live(brush.guidObject), nullptr);
    gates.Open();
  }
  UntilLoaded();
  ObjectBase* held = Live(brush.guidObject);
  EXPECT_EQ(held->parentCache.Get(), Live(first.guidObject));
  EXPECT_EQ(held->objectData.guidParent, first.guidObject);
  Eng().Assets().Release(brushTemplate);
}

TEST_F(SpawningTest, NewObjectsAreAddedToTheRoom) {
  WriteMovableTemplates();
  const ObjectData cup = Record(ID::BrushCup, 36, -4);
  GameManager& store = OpenStored("GameRoom1", Room({cup}));
  // Returns a copy of the record added last. It relies on new records going to the end, and the
  // copy stays valid when the dictionary grows.
  const auto newest = [&] { return store.dictObjectData.Entries().back().record; };

  // Into a container: local to it, through the drop path.
  store.SetIsChangeData(false);
  // Moves the node without telling the dictionary, which still says 36. When it says 36.5 below,
  // the parent's StopDrag must have run as the bread went in.
  Live(cup.guidObject)->node().SetLocalPosition({36.5f, -4.0f, 0.0f});
  store.CreateNewObject(ID::Bread, Live(cup.guidObject), {0.1f, 0.3f, 0.0f}, true, "Blue", 2);
  Frames(2);
  const ObjectData made = newest();
  EXPECT_EQ(made, ObjectData(ID::Bread, false, made.guidObject, cup.guidObject, 0.1f, 0.3f, false, false, -1, 2, 0, -1,
                             -1, "Blue", ""));
  EXPECT_TRUE(store.IsChangeData()) << "a new object is saved with the next autosave";
  ObjectBase* inCup = Live(made.guidObject);
  ASSERT_NE(inCup, nullptr);
  EXPECT_EQ(inCup->node().Parent(), ContainerOf(cup.guidObject));
  EXPECT_EQ(inCup->node().LocalPosition(), glm::vec3(0.1f, 0.3f, 0.0f));
  EXPECT_EQ(inCup->sortingGroup->SortingOrder(), 125);
  EXPECT_EQ(store.dictObjectData.Find(cup.guidObject)->localPosX, 36.5f) << "the parent's StopDrag saved it";
  ASSERT_NE(inCup->dragAndDrop, nullptr);
  EXPECT_FALSE(inCup->dragAndDrop->IsDropping()) << "a child is not thrown";

  // Free and thrown in: it falls from where it was put, pushed by (Random(-2, 2), 1).
  store.CreateNewObject(ID::Bread, nullptr, {37.0f, -3.8f, 0.0f}, true, "", 0);
  Frames(2);
  const ObjectData thrown = newest();
  EXPECT_EQ(thrown.localPosX, 37.0f);
  EXPECT_EQ(thrown.localPosY, -3.8f);
  const DragAndDrop2D* falling = Live(thrown.guidObject)->dragAndDrop;
  ASSERT_NE(falling, nullptr);
  EXPECT_TRUE(falling->IsDropping());
  EXPECT_EQ(falling->rig->BodyType(), engine::RigidbodyType2D::Dynamic);
  const glm::vec2 push = falling->rig->Velocity();  // a body of mass 1 without gravity
  EXPECT_TRUE(push.x >= -2 && push.x <= 2) << push.x;
  EXPECT_FLOAT_EQ(push.y, 1.0f);

  // Free, not thrown.
  store.CreateNewObject(ID::Bread, nullptr, {36.0f, -3.9f, 0.0f}, false, "", 0);
  Frames(2);
  const DragAndDrop2D* resting = Live(newest().guidObject)->dragAndDrop;
  EXPECT_FALSE(resting->IsDropping());
  EXPECT_EQ(resting->rig->Velocity(), glm::vec2(0.0f));

  // The parent goes while the template loads: the new object lands on the floor.
  ObjectBase* shortLived = Live(cup.guidObject);
  store.CreateNewObject(ID::StudyDeskLamp, shortLived, {0.0f, 0.2f, 0.0f}, false, "", 0);
  // Destroyed after the request and before a frame runs, so the parent was there when the lamp was
  // asked for and is gone when it is placed. The lamp's (0, 0.2) was local to the cup and means
  // nothing in the room.
  engine::Destroy(&shortLived->node());
  Frames(2);
  const ObjectData orphan = newest();
  EXPECT_EQ(orphan.objectID, ID::StudyDeskLamp);
  EXPECT_EQ(orphan.guidParent, "");
  ExpectOnFloorOf("GameRoom1", {orphan.localPosX, orphan.localPosY}, {});

  // A kind without a template makes nothing.
  const std::size_t size = store.dictObjectData.Size();
  store.CreateNewObject(ID::Radio, nullptr, {36.0f, -3.9f, 0.0f}, false, "", 0);
  Frames(2);
  EXPECT_EQ(store.dictObjectData.Size(), size);
}

TEST_F(SpawningTest, ANewCharacterComesWithItsThreeHolders) {
  WriteMovableTemplates();
  GameManager& store = OpenRoom("GameRoom1");
  engine::LogCapture log;
  // Set by hand to see that the call clears it even when it makes no character and returns null.
  store.isCreatingCharacter = true;
  EXPECT_EQ(store.CreateNewCharacter(ID::Player_Obj, "", {36.0f, -3.0f, 0.0f}, false, 7), nullptr)
      << "the character template has not arrived yet";
  EXPECT_FALSE(store.isCreatingCharacter);
  EXPECT_TRUE(log.Contains("WORLD: the character template is not loaded yet; no character 7 is made"));

  Frames(2);
  const std::size_t before = store.dictObjectData.Size();
  ObjectBase* character = store.CreateNewCharacter(ID::Player_Obj, "", {36.0f, -3.0f, 0.0f}, false, 7);
  ASSERT_NE(character, nullptr);
  EXPECT_TRUE(character->IsCharacter());
  ASSERT_EQ(store.dictObjectData.Size(), before + 4);
  const std::string guid = character->GuidObject();
  // The identity 7 and the role 2 are the two numbers before the strings; a holder's record below
  // has -1 and its own role there.
  EXPECT_EQ(*store.dictObjectData.Find(guid),
            ObjectData(ID::Player_Obj, false, guid, "", 36, -3, false, false, -1, 0, 0, 7, 2, "", ""));
  EXPECT_EQ(character->node().Position(), glm::vec3(36.0f, -3.0f, 0.0f));
  // Thrown in: falling, pushed by (Random(-0.5, 0.5), 3).
  ASSERT_NE(character->dragAndDrop, nullptr);
  EXPECT_TRUE(character->dragAndDrop->IsDropping());
  const glm::vec2 push = character->dragAndDrop->rig->Velocity();
  EXPECT_TRUE(push.x >= -0.5f && push.x <= 0.5f) << push.x;
  EXPECT_FLOAT_EQ(push.y, 3.0f);

  const struct {
    const char* path;
    std::int32_t role;
  } holders[] = {{"HandL/HolderL", 0}, {"HandR/HolderR", 1}, {"Head/HolderHead", 3}};
  for (const auto& h : holders) {
    SCOPED_TRACE(h.path);
    const ObjectBase* holder = character->node().Find(h.path)->GetComponent<ObjectBase>();
    const ObjectData* record = store.dictObjectData.Find(holder->GuidObject());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record, ObjectData(ID::None, false, holder->GuidObject(), guid, 0, 0, false, false, -1, 0, 0, -1, h.role,
                                  "", ""));
    EXPECT_EQ(store.dictAllObject.at(holder->GuidObject()).Get(), holder);
  }
  EXPECT_TRUE(store.IsChangeData());
}

TEST_F(SpawningTest, CalledInRecordsArePlacedThrownAndStored) {
  WriteMovableTemplates();
  GameManager& store = OpenStored("GameRoom1", Room({Record(ID::BrushCup, 36, -4)}));
  // The positions (1, 1) and (9, 9) belong to the room they left and are replaced here. The brush
  // keeps its parent, because its holder comes in the same batch.
  const ObjectData c = Character(1, 1, 100);
  const ObjectData first = Holder(c, 0);
  const ObjectData brush = Record(ID::Toothbrush, 0, 0.1f, first.guidObject);
  const ObjectData bread = Record(ID::Bread, 9, 9);
  store.isCreatingCharacter = true;
  store.CheckCharacterCalled(Room({bread, c, first, Holder(c, 1), Holder(c, 3), brush}));
  Frames(3);

  EXPECT_FALSE(store.isCreatingCharacter);
  ObjectBase* held = Live(brush.guidObject);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->parentCache.Get(), Live(first.guidObject));
  // Free records come in at the middle of the view (camera at the origin), a little scattered,
  // and that place is stored.
  ObjectBase* dropped = Live(bread.guidObject);
  ASSERT_NE(dropped, nullptr);
  const ObjectData* placed = store.dictObjectData.Find(bread.guidObject);
  // Close to the middle and far from the recorded 9, so the new place was written back into the
  // record.
  EXPECT_LT(std::abs(placed->localPosX), 0.05f);
  EXPECT_LT(std::abs(placed->localPosY), 0.01f);
  // Both the free bread and the free character are thrown with (Random(-1, 1), 1) for 0.3 to 0.4 s.
  const ObjectBase* character = Live(c.guidObject);
  ASSERT_NE(character, nullptr);
  for (const ObjectBase* thrown : {static_cast<const ObjectBase*>(dropped), character}) {
    SCOPED_TRACE(thrown->node().Name());
    DragAndDrop2D* drag = thrown->dragAndDrop;
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->rig->BodyType(), engine::RigidbodyType2D::Dynamic);
    const glm::vec2 push = drag->rig->Velocity();
    EXPECT_TRUE(push.x >= -1 && push.x <= 1) << push.x;
    EXPECT_FLOAT_EQ(push.y, 1.0f);
    EXPECT_EQ(drag->Routines().Count(), 1u) << "the throw is under way";
  }
  // After 0.25 s even the shortest throw is still running; another 0.2 s makes 0.45 s, which is
  // past the longest.
  Advance(0.25);
  EXPECT_EQ(dropped->dragAndDrop->Routines().Count(), 1u) << "not before 0.3 s";
  Advance(0.2);
  for (const ObjectBase* thrown : {static_cast<const ObjectBase*>(dropped), character}) {
    SCOPED_TRACE(thrown->node().Name());
    EXPECT_EQ(thrown->dragAndDrop->Routines().Count(), 0u) << "over by 0.4 s";
    EXPECT_TRUE(thrown->dragAndDrop->IsDropping()) << "and then it falls in";
  }
  // The records left another room: this one is stored at once.
  const RecordDictionary committed = CommittedRoom("GameRoom1");
  for (const ObjectData* r : {&c, &first, &brush, &bread}) EXPECT_TRUE(committed.Contains(r->guidObject));
}

TEST_F(SpawningTest, AReopenedRoomIsTheRoomThatWasLeft) {
  const ObjectData cup = Record(ID::BrushCup, 35.5f, -4.0f);
  const ObjectData brush = Record(ID::Toothbrush, 0.2f, 0.3f, cup.guidObject);
  const ObjectData shelf = Record(ID::Bookshelves, 37, -4);
  ObjectData book = Record(ID::Toothbrush, 0, 0.5f, shelf.guidObject);
  book.fixedWithInteractOther = true;
  book.indexPosFixed = 2;
  const ObjectData lamp = Record(ID::StudyDeskLamp, 36, -3.5f);
  const ObjectData c = Character(36.5f, -4.2f, 100);
  const ObjectData first = Holder(c, 0);
  const ObjectData bread = Record(ID::Bread, 0, 0, first.guidObject);
  // Ten records are stored here and one toothbrush is created later, which gives the eleven
  // checked below.
  GameManager& store =
      OpenStored("GameRoom1", Room({cup, brush, shelf, book, lamp, c, first, Holder(c, 1), Holder(c, 3), bread}));

  // Play a little: switch the lamp on, move the cup, put a new toothbrush on the shelf.
  Live(lamp.guidObject)->OnChangeStateDrag();
  Live(lamp.guidObject)->OffChangeStateDrag();
  Live(cup.guidObject)->node().SetLocalPosition({35.9f, -4.1f, 0.0f});
  Live(cup.guidObject)->StopDrag();
  store.CreateNewObject(ID::Toothbrush, Live(shelf.guidObject), {-0.6f, 0.25f, 0.0f}, false, "", 1);
  Advance(3);  // the autosave writes it all
  // A copy, because the store and its nodes go with the engine. The places are noted apart from
  // the records, to check where the nodes stand and not only what the records say.
  const RecordDictionary left = store.dictObjectData;
  ASSERT_EQ(left.Size(), 11u);
  ASSERT_TRUE(left.Find(lamp.guidObject)->isOn);
  struct Placed {
    glm::vec3 local;
    std::string parent;
  };
  std::map<std::string, Placed> places;
  for (const auto& e : left) {
    const ObjectBase* object = Live(e.guid);
    ASSERT_NE(object, nullptr) << e.guid;
    places[e.guid] = {object->node().LocalPosition(), object->parentCache ? object->parentCache->GuidObject() : ""};
  }

  KillEngine();  // nothing more is written: what comes back is what the autosave stored
  StartEngine();
  // A new manager: the earlier store belongs to the engine that was shut down and must not be used
  // from here on.
  GameManager& again = OpenRoom("GameRoom1");
  UntilLoaded();
  ASSERT_EQ(again.dictObjectData.Size(), left.Size());
  for (const auto& e : left) {
    SCOPED_TRACE(e.guid);
    ASSERT_NE(again.dictObjectData.Find(e.guid), nullptr);
    EXPECT_EQ(*again.dictObjectData.Find(e.guid), e.record);
    const ObjectBase* object = Live(e.guid);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->objectData, e.record);
    // Compared exactly, so a coordinate such as 35.9 has to come through being stored and read
    // back unchanged.
    EXPECT_EQ(object->node().LocalPosition(), places[e.guid].local);
    EXPECT_EQ(object->parentCache ? object->parentCache->GuidObject() : "", places[e.guid].parent);
  }
  // The loop looks records up by GUID and would miss a changed order; this comparison catches it.
  EXPECT_TRUE(again.dictObjectData == left) << "and in the same order";
}

}  // namespace
