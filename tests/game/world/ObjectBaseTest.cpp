/*
 * Exercises ObjectBase, the component that each thing in a room carries, against a live engine and
 * room store. An object mirrors fields of its own ObjectData record, and the store's
 * dictObjectData holds a second copy under the object's GUID. Setters change the object and its
 * record, then copy the whole record to the store and mark the room as changed, provided that the
 * GUID is in the dictionary. Most tests open a room first, place objects from templates and let
 * one frame run, because the dictionary entry exists only after that frame. Others load rooms from
 * JSON nodes or saved records to check what an object takes over on waking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/SortingGroup.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/characters/CharacterObject.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/WorldLinks.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ID = ObjectID::ID;
using worldtest::Record;
using worldtest::TestLamp;

// -2147483648, the sorting order expected whenever the height calculation gives no usable 32-bit
// number.
constexpr std::int32_t kSmallest = std::numeric_limits<std::int32_t>::min();

// Each test gets its own fixture, but the loops inside tests place a new object per case, so
// values set by one case do not leak into the next.
class ObjectBaseTest : public worldtest::WorldFixture {
 protected:
  // An object of a room without saved data, with its first record made (its first frame ran).
  ObjectBase* Placed(const std::string& templateKey, glm::vec3 position = glm::vec3(0.0f)) {
    // Making the object is not enough: without the frame that follows, a lookup of its GUID in
    // dictObjectData would find nothing, and the setters would take the path for unknown GUIDs.
    ObjectBase* object = Make(templateKey, position);
    Frames(1);
    return object;
  }
  // Reads the order from the sorting group itself, so the tests see what was really applied and
  // not what ObjectBase calculated.
  std::int32_t Order(const ObjectBase& object) const { return object.sortingGroup->SortingOrder(); }
};

// Two objects built without any engine or room must already differ in GUID, since the GUID is the
// key under which the store keeps them. The value -1 stands for "none" in the index fields,
// because 0 is a valid index, such as the first hand holder.
TEST_F(ObjectBaseTest, ConstructionDrawsAFreshGuid) {
  const ObjectBase a;
  const ObjectBase b;
  EXPECT_TRUE(engine::IsGuid(a.GuidObject())) << a.GuidObject();
  EXPECT_NE(a.GuidObject(), b.GuidObject());
  EXPECT_EQ(a.indexFixedPosition, -1);
  EXPECT_EQ(a.characterID, -1);
  EXPECT_EQ(a.indexHandCharacter, -1);
  EXPECT_EQ(a.flipRight, glm::vec3(0.0f, 180.0f, 0.0f));
}

// Each case carries a pair of setters and a check. setSame writes back the value just read, setNew
// writes a different one, and holdsNew compares both the object's field and the field of a given
// record, so the same check serves the object's own record and the store's copy.
TEST_F(ObjectBaseTest, WriteThroughPropertiesStoreTheWholeRecordAndMarkTheRoom) {
  GameManager& store = OpenRoom("GameRoom1");
  const struct {
    const char* name;
    std::function<void(ObjectBase&)> setSame;
    std::function<void(ObjectBase&)> setNew;
    std::function<bool(const ObjectBase&, const ObjectData&)> holdsNew;
  } cases[] = {
      {"IsOn", [](ObjectBase& o) { o.SetIsOn(o.IsOn()); }, [](ObjectBase& o) { o.SetIsOn(true); },
       [](const ObjectBase& o, const ObjectData& r) { return o.isOn && r.isOn; }},
      {"IsFixedWithInteractOther", [](ObjectBase& o) { o.SetIsFixedWithInteractOther(o.IsFixedWithInteractOther()); },
       [](ObjectBase& o) { o.SetIsFixedWithInteractOther(true); },
       [](const ObjectBase& o, const ObjectData& r) { return o.isFixedWithInteractOther && r.fixedWithInteractOther; }},
      {"IdCharacter", [](ObjectBase& o) { o.SetIdCharacter(o.IdCharacter()); },
       [](ObjectBase& o) { o.SetIdCharacter(7); },
       [](const ObjectBase& o, const ObjectData& r) { return o.characterID == 7 && r.characterID == 7; }},
      {"CurrentAnim", [](ObjectBase& o) { o.SetCurrentAnim(o.CurrentAnim()); },
       [](ObjectBase& o) { o.SetCurrentAnim("sit"); },
       [](const ObjectBase& o, const ObjectData& r) { return o.currentAnim == "sit" && r.currentAnim == "sit"; }},
      {"SkinName", [](ObjectBase& o) { o.SetSkinName(o.SkinName()); }, [](ObjectBase& o) { o.SetSkinName("Hat_02"); },
       [](const ObjectBase& o, const ObjectData& r) { return o.skinName == "Hat_02" && r.skinName == "Hat_02"; }},
      {"IndexSprite", [](ObjectBase& o) { o.SetIndexSprite(o.IndexSprite()); },
       [](ObjectBase& o) { o.SetIndexSprite(4); },
       [](const ObjectBase& o, const ObjectData& r) { return o.indexSprite == 4 && r.indexSprite == 4; }},
      {"IndexFixedPosition", [](ObjectBase& o) { o.SetIndexFixedPosition(o.IndexFixedPosition()); },
       [](ObjectBase& o) { o.SetIndexFixedPosition(2); },
       [](const ObjectBase& o, const ObjectData& r) { return o.indexFixedPosition == 2 && r.indexPosFixed == 2; }},
  };
  // The dictionary's copy and object->objectData are separate. Setting indexProgress on the
  // object's record alone makes them differ, so finding 42 in the store afterwards proves that the
  // setter copied the whole record and not just its own field.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase* object = Placed("Toothbrush");
    ASSERT_TRUE(store.dictObjectData.Contains(object->GuidObject()));
    // The flag is cleared before each setter call, otherwise a mark left by the previous case or
    // step would make the check pass by itself.
    store.SetIsChangeData(false);
    // Something of the record that only the object knows yet: the whole record must travel.
    object->objectData.indexProgress = 42;

    c.setSame(*object);
    EXPECT_TRUE(store.IsChangeData()) << "an unchanged value still rewrites the record";
    EXPECT_EQ(*store.dictObjectData.Find(object->GuidObject()), object->objectData);
    EXPECT_EQ(store.dictObjectData.Find(object->GuidObject())->indexProgress, 42);

    store.SetIsChangeData(false);
    c.setNew(*object);
    EXPECT_TRUE(store.IsChangeData());
    // First against the object's own record, then against the store's copy: three places must
    // agree after one setter call.
    EXPECT_TRUE(c.holdsNew(*object, object->objectData));
    EXPECT_TRUE(c.holdsNew(*object, *store.dictObjectData.Find(object->GuidObject())));
  }
}

// Removing the record leaves a live object whose GUID the store does not know. Setters must still
// update the field and the object's own record, but may neither add an entry nor mark the room as
// changed.
TEST_F(ObjectBaseTest, AGuidOutsideTheDictionaryChangesOnlyTheObject) {
  GameManager& store = OpenRoom("GameRoom1");
  ObjectBase* object = Placed("Toothbrush");
  store.dictObjectData.Remove(object->GuidObject());
  store.SetIsChangeData(false);
  // Taken after the removal, so an entry added under any other key would show up as well.
  const std::size_t size = store.dictObjectData.Size();

  object->SetIsOn(true);
  object->SetIndexSprite(3);
  object->SetSkinName("Hat_01");
  EXPECT_TRUE(object->isOn);
  EXPECT_TRUE(object->objectData.isOn);
  EXPECT_EQ(object->objectData.indexSprite, 3);
  EXPECT_EQ(object->objectData.skinName, "Hat_01");
  EXPECT_FALSE(store.dictObjectData.Contains(object->GuidObject()));
  EXPECT_EQ(store.dictObjectData.Size(), size);
  EXPECT_FALSE(store.IsChangeData());

  // The GUID property sets the object and its record, never the dictionary.
  const std::string before = object->GuidObject();
  // The record goes back in under the old GUID, so the next check can tell that a GUID change
  // neither renames nor removes the existing entry. After SetGuidObject the entry still sits under
  // the old key, and the object's setters would again find no entry for the new one.
  store.dictObjectData.Set(before, object->objectData);
  store.SetIsChangeData(false);
  object->SetGuidObject("12345678-1234-4234-8234-123456789abc");
  EXPECT_EQ(object->objectData.guidObject, "12345678-1234-4234-8234-123456789abc");
  EXPECT_TRUE(store.dictObjectData.Contains(before));
  EXPECT_FALSE(store.dictObjectData.Contains("12345678-1234-4234-8234-123456789abc"));
  EXPECT_FALSE(store.IsChangeData());
}

// A release toggles the lamp if at most 0.2 s have passed since the press, limit included: 20
// frames of 0.01 s toggle, 21 do not. The starting state must not matter, so both states are tried
// on each side of the limit.
TEST_F(ObjectBaseTest, AReleaseWithinATapWindowToggles) {
  const struct {
    const char* name;
    float dt;
    int framesHeld;
    bool startsOn;
    bool toggles;
  } cases[] = {
      {"0.2 s, off", 0.01f, 20, false, true},
      {"0.21 s, off", 0.01f, 21, false, false},
      {"0.2 s, on", 0.01f, 20, true, true},
      {"0.21 s, on", 0.01f, 21, true, false},
      // 12 frames of 1/60 s are summed in floats to a hair above 0.2 s: still a tap.
      {"12 frames of 1/60 s", 1.0f / 60.0f, 12, false, true},
      {"13 frames of 1/60 s", 1.0f / 60.0f, 13, false, false},
  };
  // The frame length changes between cases, so it is set first and the engine, room and lamp are
  // then made anew.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixedDelta = c.dt;
    StartEngine();
    OpenRoom("GameRoom1");
    auto* lamp = dynamic_cast<TestLamp*>(Placed("StudyDeskLamp"));
    ASSERT_NE(lamp, nullptr);
    // Written straight to the field and not through SetIsOn, so the starting state is set without
    // the store or the change mark being touched.
    lamp->isOn = c.startsOn;
    Frames(5);

    lamp->OnChangeStateDrag();
    Frames(c.framesHeld);
    lamp->OffChangeStateDrag();
    // One tap gives exactly one call, asking for the opposite of the starting state. Its initState
    // is false because this is a change by the player's tap and not the setting up of a saved
    // state.
    if (c.toggles) {
      ASSERT_EQ(lamp->calls.size(), 1u);
      EXPECT_EQ(lamp->calls[0].on, !c.startsOn);
      EXPECT_FALSE(lamp->calls[0].initState);
    } else {
      EXPECT_TRUE(lamp->calls.empty());
    }
  }
}

// A press has three effects here: it stores the time for the tap check, lets the object grow to
// 1.05 of its size, and plays the pick-up sound through a hook in WorldLinks. The counter ends at
// 1 after two presses because the second one finds the object static.
TEST_F(ObjectBaseTest, PressAndReleaseReachTheDragComponentAndThePickUpSound) {
  WriteMovableTemplates();
  int pickSounds = 0;
  WorldLinks::Of(Eng()).playPickSound = [&] { ++pickSounds; };
  OpenRoom("GameRoom1");
  ObjectBase* bread = Placed("Bread");
  Frames(3);
  // A lambda and not a value, because the scale changes over time and has to be read again after
  // each Advance.
  const auto scale = [&] { return bread->node().LocalScale().x; };
  bread->OnChangeStateDrag();
  EXPECT_FLOAT_EQ(bread->TimeStartClick(), static_cast<float>(Eng().GetTime().time));
  Advance(0.2);
  EXPECT_FLOAT_EQ(scale(), 1.05f) << "pressed, it grows a little";
  bread->OffChangeStateDrag();
  Advance(0.2);
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "released, it is back to its size";
  // Set on the live object without reopening the room: the flag is looked at on the next press.
  bread->isStaticObject = true;
  bread->OnChangeStateDrag();
  Advance(0.2);
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "static objects do not grow";
  EXPECT_EQ(pickSounds, 1) << "static objects are not picked up";
}

// The hit test answers true for every point, so what separates the two halves is only the frame. A
// press is refused in the frame in which the touch began over the interface, and accepted one
// frame later although the finger has not moved or lifted.
TEST_F(ObjectBaseTest, PressesMeantForTheInterfaceAreIgnored) {
  OpenRoom("GameRoom1");
  auto* lamp = dynamic_cast<TestLamp*>(Placed("StudyDeskLamp"));
  auto& input = Eng().Module<engine::Input>();
  input.SetInterfaceHitTest([](glm::vec2) { return true; });
  input.Push({engine::RawTouchType::Down, 0, {10.0f, 10.0f}});
  Frames(1);  // the touch began over interface this frame
  // A time that the engine clock would not give, so an unchanged -5 shows that the press did not
  // even store its start time.
  lamp->SetTimeStartClick(-5.0f);
  lamp->OnChangeStateDrag();
  lamp->OffChangeStateDrag();
  EXPECT_FLOAT_EQ(lamp->TimeStartClick(), -5.0f);
  EXPECT_TRUE(lamp->calls.empty());

  Frames(1);  // the same touch, no longer in the frame it began
  // Press and release fall in the same frame, so the time held is 0 and counts as a tap: one call.
  lamp->OnChangeStateDrag();
  lamp->OffChangeStateDrag();
  EXPECT_EQ(lamp->calls.size(), 1u);
}

// The expected values fit 50 / (localY + 0.1), cut to a whole number: 0.4 gives 50 / 0.5 = 100,
// 0.9 gives 50 / 1.0 = 50, and -0.6 gives 50 / -0.5 = -100. Higher children thus get lower orders
// and are drawn further back, as long as they are above -0.1. The function is static, so no
// fixture is needed.
TEST(ObjectBaseLayers, LayerOrderFromHeight) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Around -0.1 the divisor is zero or nearly so. Quotients that are infinite, NaN or too large
  // for 32 bits all become kSmallest, even the positive ones, which are not clamped to the largest
  // order. Converting such floats directly would be undefined in C++. Very large heights are no
  // special case: the quotient simply goes to 0.
  const struct {
    const char* name;
    float localY;
    std::int32_t order;
  } cases[] = {
      {"0.4", 0.4f, 100},
      {"0.9", 0.9f, 50},
      {"0.15", 0.15f, 200},
      {"truncated toward zero, above", 0.2f, 166},    // 166.67
      {"truncated toward zero, below", -0.4f, -166},  // -166.67
      {"-0.6", -0.6f, -100},
      {"-0.1: a positive infinite quotient", -0.1f, kSmallest},
      {"just above -0.1: beyond 32 bits", -0.09999999f, kSmallest},
      {"just below -0.1: beyond 32 bits", -0.10000001f, kSmallest},
      {"NaN from a damaged save", nan, kSmallest},
      {"far up", 1e30f, 0},
      {"+infinity", inf, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ObjectBase::LayerOrderFromHeight(c.localY), c.order);
  }
}

// Passing -1 to SetOrderLayer asks for the order to be worked out from the local height; another
// value such as 1000 is applied as it stands. The brush is attached to the cup first, so its local
// height is measured from the container node.
TEST_F(ObjectBaseTest, AChildAtMinusOneTenthDrawsBehindEverything) {
  OpenRoom("GameRoom1");
  ObjectBase* cup = Placed("BrushCup");
  ObjectBase* brush = Placed("Toothbrush");
  ASSERT_TRUE(cup->SetChild(brush, true, false));
  brush->node().SetLocalPosition({0.0f, -0.1f, 0.0f});
  brush->SetOrderLayer(-1);
  EXPECT_EQ(Order(*brush), kSmallest);
  brush->node().SetLocalPosition({0.0f, 0.4f, 0.0f});
  brush->SetOrderLayer(-1);
  EXPECT_EQ(Order(*brush), 100);
  brush->SetOrderLayer(1000);
  EXPECT_EQ(Order(*brush), 1000);
}

// SetObjectData and ApplyRecordedPlace are separate steps: the first only takes the record, the
// second moves the node. Hand holders (roles 0 and 1), the head holder (3) and static objects keep
// the place they have, while ordinary objects (-1) and characters (2) go to the recorded position.
TEST_F(ObjectBaseTest, ApplyingThePlaceMovesOnlyFreeObjectsAndCharacters) {
  OpenRoom("GameRoom1");
  const struct {
    const char* name;
    std::int32_t role;
    bool isStatic;
    bool moves;
  } cases[] = {
      {"ordinary object", -1, false, true},    {"character", 2, false, true},    {"first hand holder", 0, false, false},
      {"second hand holder", 1, false, false}, {"head holder", 3, false, false}, {"static object", -1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase* object = Placed("Toothbrush", {1.0f, 1.0f, 0.0f});
    // The recorded place (35.5, -4) differs from the starting place (1, 1) in both coordinates, so
    // a half-applied position would be noticed.
    ObjectData record = Record(ID::Toothbrush, 35.5f, -4.0f);
    record.indexHandCharacter = c.role;
    record.isStaticObject = c.isStatic;
    object->SetObjectData(record);
    EXPECT_EQ(object->node().LocalPosition(), glm::vec3(1.0f, 1.0f, 0.0f)) << "a record alone does not move";
    object->ApplyRecordedPlace();
    const glm::vec3 expected = c.moves ? glm::vec3(35.5f, -4.0f, 0.0f) : glm::vec3(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(object->node().LocalPosition(), expected);
  }

  // With a parent the layer order comes from the height.
  ObjectBase* held = Placed("Toothbrush");
  // 7 is a value that the calculation would not give for this height, so the later 100 must come
  // from the record's height of 0.4. The parent GUID is newly drawn and belongs to no object here;
  // that the record names a parent is enough.
  held->sortingGroup->SetSortingOrder(7);
  held->SetObjectData(Record(ID::Toothbrush, 0.0f, 0.4f, engine::NewGuid()));
  held->ApplyRecordedPlace();
  EXPECT_EQ(Order(*held), 100);
}

// The object keeps the record whole and also copies fields out of it, and code may read either, so
// both must match after the call. The index fields get different numbers (1, 4, 5 and 6), which
// would expose two of them being swapped.
TEST_F(ObjectBaseTest, SetObjectDataTakesTheMirroredFields) {
  OpenRoom("GameRoom1");
  ObjectBase* object = Placed("Toothbrush");
  const ObjectData record(ID::Toothbrush, true, "12345678-1234-4234-8234-123456789abc", "", 2, 3, true, true, 1, 4, 5,
                          6, -1, "Hat", "walk");
  object->SetObjectData(record);
  EXPECT_EQ(object->objectData, record);
  EXPECT_EQ(object->GuidObject(), record.guidObject);
  EXPECT_TRUE(object->isOn);
  EXPECT_TRUE(object->isFixedWithInteractOther);
  EXPECT_EQ(object->indexFixedPosition, 1);
  EXPECT_EQ(object->indexSprite, 4);
  EXPECT_EQ(object->indexProgress, 5);
  EXPECT_TRUE(object->isStaticObject);
  EXPECT_EQ(object->characterID, 6);
  EXPECT_EQ(object->skinName, "Hat");
  EXPECT_EQ(object->currentAnim, "walk");
}

// SavePosObject does nothing to the store while the room's loaded flag is down. Once it is up, the
// same call writes both coordinates to the dictionary and marks the room as changed. The node has
// moved in both halves, so only the flag makes the difference.
TEST_F(ObjectBaseTest, SettledPositionsAreSavedOnlyOnceTheRoomHasLoaded) {
  GameManager& store = OpenRoom("GameRoom1");
  ObjectBase* object = Placed("Toothbrush");
  store.SetIsLoadedAllObject(false);
  store.SetIsChangeData(false);
  object->node().SetLocalPosition({5.0f, -2.0f, 0.0f});
  object->SavePosObject();
  EXPECT_NE(store.dictObjectData.Find(object->GuidObject())->localPosX, 5.0f);
  EXPECT_FALSE(store.IsChangeData());

  store.SetIsLoadedAllObject(true);
  object->SavePosObject();
  EXPECT_EQ(store.dictObjectData.Find(object->GuidObject())->localPosX, 5.0f);
  EXPECT_EQ(store.dictObjectData.Find(object->GuidObject())->localPosY, -2.0f);
  EXPECT_TRUE(store.IsChangeData());
}

// Without a container node the queries must answer with zero, false, null or an empty list and
// never reach for the missing node. SetChild reports failure by returning false, so callers have
// to look at its result.
TEST_F(ObjectBaseTest, AnObjectWithoutAContainerHoldsNothing) {
  OpenRoom("GameRoom1");
  ObjectBase* brush = Placed("Toothbrush");
  ASSERT_EQ(brush->GetTransformContainChild(), nullptr);
  EXPECT_EQ(brush->GetNumberChild(), 0);
  EXPECT_FALSE(brush->IsContainChildren());
  EXPECT_TRUE(brush->GetChildBaseCanCook().empty());
  EXPECT_TRUE(brush->ObjectsDirectlyInside().empty());
  EXPECT_FALSE(brush->IsHaveChildTheSameType());
  EXPECT_FALSE(brush->IsContainCharacter());
  EXPECT_EQ(brush->GetItemInside(), nullptr);
  EXPECT_FALSE(brush->SetChild(Placed("Bread"), true, false)) << "nothing can be attached to it";
}

// The tree is plate > (bread, cup > deepBread, Crumbs), where the plate is itself made from the
// BrushCup template. Some queries look one level down and others through the whole tree, and the
// two levels here tell them apart.
TEST_F(ObjectBaseTest, ContainerQueriesLookUnderTheContainerNode) {
  OpenRoom("GameRoom1");
  ObjectBase* plate = Placed("BrushCup");
  ObjectBase* bread = Placed("Bread");
  ObjectBase* cup = Placed("BrushCup");
  ObjectBase* deepBread = Placed("Bread");
  ASSERT_TRUE(plate->SetChild(bread, true, false));
  ASSERT_TRUE(plate->SetChild(cup, true, false));
  ASSERT_TRUE(cup->SetChild(deepBread, true, false));
  plate->GetTransformContainChild()->CreateChild("Crumbs");  // a child without an ObjectBase

  // Three nodes are counted, including Crumbs, which has no ObjectBase. ObjectsDirectlyInside
  // keeps a null entry for it, so its list lines up with the nodes and callers must check each
  // entry.
  EXPECT_EQ(plate->GetNumberChild(), 3);
  EXPECT_TRUE(plate->IsContainChildren());
  EXPECT_EQ(plate->GetItemInside(), bread);
  EXPECT_EQ(plate->ObjectsDirectlyInside(), (std::vector<ObjectBase*>{bread, cup, nullptr}));
  // Goes through all levels, so the bread inside the inner cup is found too, while the cups
  // themselves are left out. The call also leaves its result in listObjectCanCook.
  EXPECT_EQ(plate->GetChildBaseCanCook(), (std::vector<ObjectBase*>{bread, deepBread}));
  EXPECT_EQ(plate->listObjectCanCook.size(), 2u);
  EXPECT_TRUE(plate->IsHaveChildTheSameType()) << "a cup inside a cup";
  EXPECT_FALSE(cup->IsHaveChildTheSameType());
  EXPECT_FALSE(plate->IsContainCharacter());

  ObjectBase* character = Placed("Character");
  ASSERT_NE(dynamic_cast<CharacterObject*>(character), nullptr);
  // The character goes into the inner cup by a plain SetParent, without SetChild, and the plate
  // must still find it two containers down.
  character->node().SetParent(cup->GetTransformContainChild());
  EXPECT_TRUE(plate->IsContainCharacter());
  // Places that take any number of characters never count as holding one.
  for (ID many : {ID::CarpetAudition, ID::StadiumFootballField}) {
    SCOPED_TRACE(static_cast<int>(many));
    // Only the type is changed and the character stays where it is, so the answer turns to false
    // because of the objectID alone.
    plate->objectID = many;
    EXPECT_FALSE(plate->IsContainCharacter());
  }
}

// The room is described as JSON nodes with no saved records, so each record has to be built from
// the node's fields, place and parent. The nodes cover a static object, an object inside another
// one, one under plain nodes and a hand holder.
TEST_F(ObjectBaseTest, ARoomWithoutDataMakesFirstRecordsFromItsObjects) {
  const std::string tub = "9b2f6c1e-4d7a-4f3b-8e21-5a6c0d9e7f14";
  const std::string authoredBook = "aaaaaaaa-1111-4111-8111-111111111111";
  RoomOptions room;
  room.nodes = R"(
    {"name": "Tub", "position": [5, -3], "components": [{"type": "SortingGroup"}, {"type": "ObjectBase", "fields": {
      "objectID": 609, "isStaticObject": true, "_guidString": ")" +
               tub + R"(", "isOn": true, "characterID": 4,
      "trnContainChildren": "Tub/Contain"}}], "children": [{"name": "Contain"}]},
    {"name": "Shelf", "position": [1, -4], "components": [{"type": "SortingGroup"}, {"type": "ObjectBase", "fields": {
      "objectID": 101, "trnContainChildren": "Shelf/Contain"}}],
     "children": [{"name": "Contain", "children": [{"name": "Book", "position": [0.5, 0.4], "components": [
       {"type": "SortingGroup"}, {"type": "ObjectBase", "fields": {"objectID": 102, "_guidString": ")" +
               authoredBook +
               R"(", "skinName": "Blue", "indexSprite": 2}}]}]}]},
    {"name": "Room", "children": [{"name": "Group", "children": [{"name": "Cup", "components": [
       {"type": "ObjectBase", "fields": {"objectID": 4}}]}]}]},
    {"name": "Holder", "components": [{"type": "ObjectBase", "fields": {"objectID": 0, "indexHandCharacter": 1}}]})";
  GameManager& store = OpenRoom("GameRoom1", room);
  // First records are made during the first frame, so the dictionary must not be read before it.
  Frames(1);
  const auto& scene = ActiveScene();
  const ObjectBase* book = scene.Find("Shelf/Contain/Book")->GetComponent<ObjectBase>();
  const ObjectBase* shelf = scene.Find("Shelf")->GetComponent<ObjectBase>();
  const ObjectBase* cup = scene.Find("Room/Group/Cup")->GetComponent<ObjectBase>();

  // Movable objects get fresh GUIDs in a room that has never been saved; static ones keep theirs.
  EXPECT_NE(book->GuidObject(), authoredBook);
  EXPECT_TRUE(engine::IsGuid(book->GuidObject()));

  // The static tub is found under its authored GUID. Its record takes the node's position (5, -3)
  // and the authored isOn and characterID; fields that the JSON leaves out keep their defaults,
  // such as -1 for the fixed position.
  const ObjectData* tubRecord = store.dictObjectData.Find(tub);
  ASSERT_NE(tubRecord, nullptr);
  EXPECT_EQ(ObjectData(ID::Bathub_Lie_Obj, true, tub, "", 5, -3, true, false, -1, 0, 0, 4, -1, "", ""),
            scene.Find("Tub")->GetComponent<ObjectBase>()->objectData);

  const ObjectData* bookRecord = store.dictObjectData.Find(book->GuidObject());
  ASSERT_NE(bookRecord, nullptr);
  // The parent is looked for two levels up, past the container node: Book, Contain, Shelf. The
  // position is the local one (0.5, 0.4), and guidParent is the GUID that the shelf holds now.
  EXPECT_EQ(*bookRecord, ObjectData(ID::Book, false, book->GuidObject(), shelf->GuidObject(), 0.5f, 0.4f, false, false,
                                    -1, 2, 0, -1, -1, "Blue", ""));
  // The node two levels up has no ObjectBase: the cup lies free.
  ASSERT_NE(store.dictObjectData.Find(cup->GuidObject()), nullptr);
  EXPECT_EQ(store.dictObjectData.Find(cup->GuidObject())->guidParent, "");
  // A parent without a parent of its own.
  EXPECT_EQ(store.dictObjectData.Find(shelf->GuidObject())->guidParent, "");
  EXPECT_TRUE(store.dictObjectData.Contains(scene.Find("Holder")->GetComponent<ObjectBase>()->GuidObject()));
  // Every object of the room is live under its GUID.
  EXPECT_EQ(store.dictAllObject.at(book->GuidObject()).Get(), book);
  EXPECT_FALSE(store.IsChangeData()) << "first records wait for the first change to be written";
}

// The saved record disagrees with the scene on purpose: it names a parent and the place (9, 9),
// while the node stands free at (5, -3). State such as isOn and the indices comes from the record,
// but place and parent stay those of the scene. The object still keeps the record unaltered, with
// the 9s and the parent GUID in it.
TEST_F(ObjectBaseTest, StaticObjectsTakeTheirSavedStateButKeepTheirPlace) {
  const std::string hoop = "cccccccc-2222-4222-8222-222222222222";
  RecordDictionary saved;
  const ObjectData stored(ID::None, true, hoop, "dddddddd-0000-4000-8000-000000000000", 9, 9, true, true, 1, 3, 2, -1,
                          -1, "", "");
  saved.Set(hoop, stored);
  StoreRoom("GameRoom1", saved);
  RoomOptions room;
  room.nodes = R"({"name": "Hoop", "position": [5, -3], "components": [{"type": "ObjectBase", "fields": {
      "objectID": 0, "isStaticObject": true, "_guidString": ")" +
               hoop + R"("}}]})";
  GameManager& store = OpenRoom("GameRoom1", room);
  const ObjectBase* object = ActiveScene().Find("Hoop")->GetComponent<ObjectBase>();
  EXPECT_EQ(store.dictAllObject.at(hoop).Get(), object);
  EXPECT_EQ(object->objectData, stored);
  EXPECT_TRUE(object->isOn);
  EXPECT_TRUE(object->isFixedWithInteractOther);
  EXPECT_EQ(object->indexSprite, 3);
  EXPECT_EQ(object->indexProgress, 2);
  EXPECT_EQ(object->indexFixedPosition, 1);
  // The state is checked before this wait and the place after it, because the place must also
  // survive the rest of the loading.
  UntilLoaded();
  EXPECT_EQ(object->node().LocalPosition(), glm::vec3(5.0f, -3.0f, 0.0f));
  EXPECT_EQ(object->node().Parent(), nullptr);
}

// Registration happens on waking and needs an open store, so a node that comes before the store in
// the scene is left out of dictAllObject and a message is logged. The object still exists and has
// a GUID. The log capture is set up before the room opens, or the message would be missed.
TEST_F(ObjectBaseTest, ObjectsThatWakeBeforeTheStoreAreReported) {
  engine::LogCapture log;
  RoomOptions room;
  room.nodesBeforeStore = R"({"name": "Early", "components": [{"type": "ObjectBase", "fields": {"objectID": 1}}]})";
  room.nodes = R"({"name": "Late", "components": [{"type": "ObjectBase", "fields": {"objectID": 1}}]})";
  GameManager& store = OpenRoom("GameRoom1", room);
  EXPECT_TRUE(log.Contains("WORLD: 'Early' woke with no room store open; it is not registered"));
  const ObjectBase* early = ActiveScene().Find("Early")->GetComponent<ObjectBase>();
  const ObjectBase* late = ActiveScene().Find("Late")->GetComponent<ObjectBase>();
  EXPECT_EQ(store.dictAllObject.count(early->GuidObject()), 0u);
  EXPECT_EQ(store.dictAllObject.at(late->GuidObject()).Get(), late);
}

// A missing "Sound" preference counts as on. The value is taken up by the next PlaySound, which
// then sets the volume to 0, so the room need not be reopened. Loop is set on each call too, so
// the second sound does not inherit it from the first.
TEST_F(ObjectBaseTest, PlaySoundTakesTheSoundPreference) {
  OpenRoom("GameRoom1");
  ObjectBase* brush = Placed("Toothbrush");
  ASSERT_NE(brush->audioSource, nullptr);
  brush->PlaySound(engine::AssetRef{"audio/pop"}, true);
  EXPECT_EQ(brush->audioSource->Clip().key, "audio/pop");
  EXPECT_TRUE(brush->audioSource->Loop());
  EXPECT_FLOAT_EQ(brush->audioSource->Volume(), 1.0f) << "full volume without the preference";

  Plain().SetInt("Sound", 0);
  brush->PlaySound(engine::AssetRef{"audio/drop"}, false);
  EXPECT_FLOAT_EQ(brush->audioSource->Volume(), 0.0f);
  EXPECT_FALSE(brush->audioSource->Loop());
}

// Flipping sets a state and does not add a turn: two calls with true give 180 degrees and not 360,
// and a single false returns to 0.
TEST_F(ObjectBaseTest, FlippingTurnsOnceEachWay) {
  OpenRoom("GameRoom1");
  ObjectBase* brush = Placed("Toothbrush");
  brush->FlipObject(true);
  brush->FlipObject(true);
  EXPECT_EQ(brush->node().LocalEulerAngles(), glm::vec3(0.0f, 180.0f, 0.0f));
  brush->FlipObject(false);
  EXPECT_EQ(brush->node().LocalEulerAngles(), glm::vec3(0.0f));
}

}  // namespace
