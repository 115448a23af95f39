// The study's small things: the pen pot that tosses a pen out on a tap, the coat hook that holds
// one thing, and the game pad that lights up while a character plays with it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/objects/families/GamingHandle.h"
#include "game/objects/household/study/StudyThings.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

// Each guid appears in the node text, and some also in stored records and in the expected parent,
// so these constants are what ties the three together. A stored record reaches its static object
// only when both carry the same one.
constexpr const char* kPotGuid = "0b1ec7a1-2222-4222-8222-00000000c725";
constexpr const char* kHookGuid = "0b1ec7a1-2222-4222-8222-00000000c723";
constexpr const char* kPadGuid = "0b1ec7a1-2222-4222-8222-00000000c721";
constexpr const char* kHangerGuid = "0b1ec7a1-2222-4222-8222-00000000c719";
constexpr const char* kPhonesGuid = "0b1ec7a1-2222-4222-8222-00000000c718";
// High on the pot, clear of a pen tossed out to lie at its foot.
constexpr glm::vec2 kPotTap{-7.0f, -1.8f};
// Must equal the position written in HookNodes, as the hook test measures its drop heights from
// here.
constexpr glm::vec3 kHookAt{-3.0f, 0.0f, 0.0f};

// Builds the opening fields of a static object as a bare piece of JSON, without outer braces, so a
// caller can append its own fields after a comma. The guid is written twice, once on the component
// and once in its objectData, and the two must agree.
std::string Fixed(const char* guid) {
  return std::string(R"("objectID": 0, "isStaticObject": true, "_guidString": ")") + guid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + guid + R"("})";
}

// The pot's trigger box is 2 units high with its centre 1 above the foot at y -3.5, so it spans y
// -3.5 to -1.5 and x -7.4 to -6.6. The tap at (-7, -1.8) therefore falls inside it, near the top.
std::string PotNodes() {
  return R"({"name": "Pot", "position": [-7, -3.5], "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.8, 2.0], "offset": [0, 1.0]}},
      {"type": "StudyPenCase", "fields": {)" +
         Fixed(kPotGuid) + R"(, "isHaveChildren": true, "capacityMax": 3, "trnContainChildren": "Pot/Contain",
        "objCollision": "Pot/Colliders"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Pot/FootL", "trnRight": "Pot/FootR"}}],
    "children": [{"name": "Contain", "position": [0, 0.6]}, {"name": "Colliders"},
      {"name": "FootL", "position": [-0.35, 0]}, {"name": "FootR", "position": [0.35, 0]}]})";
}

// Hung on the wall, its landing colliders (body layer 7, rim layer 6) under Colliders.
std::string HookNodes() {
  // There is one fixed place, Slot0, although capacityMax is 3, so it is the place that limits the
  // hook to one thing. Body covers y 0 to 0.4 and Rim y 0.2 to 0.4 above the hook. Both sit under
  // Colliders, so switching off that one node removes both landing surfaces.
  return R"({"name": "Hook", "position": [-3, 0], "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 1.0], "offset": [0, 0.5]}},
      {"type": "CloseHook", "fields": {)" +
         Fixed(kHookGuid) + R"(, "isHaveChildren": true, "capacityMax": 3, "trnContainChildren": "Hook/Contain",
        "objCollision": "Hook/Colliders", "listTranformFixedPosition": ["Hook/Slot0"]}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Hook/FootL", "trnRight": "Hook/FootR", "trnTop": "Hook/Top",
        "trnBottom": "Hook/Top", "fixedPositionWhenStart": false}}],
    "children": [{"name": "Contain"}, {"name": "Slot0", "position": [0, 0.1]}, {"name": "Top", "position": [0, 0.3]},
      {"name": "FootL", "position": [-0.45, 0]}, {"name": "FootR", "position": [0.45, 0]},
      {"name": "Colliders", "children": [
        {"name": "Body", "layer": 7, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.9, 0.4], "offset": [0, 0.2]}}]},
        {"name": "Rim", "layer": 6, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.9, 0.2], "offset": [0, 0.3]}}]}]}]})";
}

// The headphone stand: one place, Slot0, up on its pole.
std::string HangerNodes() {
  // Unlike the hook it names no objCollision node, so the test of the stand looks only at its
  // places. Slot0 lies 0.62 above the foot, the same height the stored headphones are given.
  return R"({"name": "Hanger", "position": [3, -3.5], "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 1.1], "offset": [0, 0.55]}},
      {"type": "HeadphoneHanger", "fields": {)" +
         Fixed(kHangerGuid) + R"(, "isHaveChildren": true, "capacityMax": 3, "trnContainChildren": "Hanger/Contain",
        "listTranformFixedPosition": ["Hanger/Slot0"]}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Hanger/FootL", "trnRight": "Hanger/FootR", "trnTop": "Hanger/Top",
        "trnBottom": "Hanger/Top", "fixedPositionWhenStart": false}}],
    "children": [{"name": "Contain"}, {"name": "Slot0", "position": [0, 0.62]}, {"name": "Top", "position": [0, 1.0]},
      {"name": "FootL", "position": [-0.25, 0]}, {"name": "FootR", "position": [0.25, 0]}]})";
}

// The two sprite lists are read side by side by index: 0 pairs PadBlue with PadBlue-Lit, 1 pairs
// PadRed with PadRed-Lit. The nodes start with the blue pair, so a red pad can only come from the
// saved record. Using starts inactive, as a pad that lies unused should.
std::string PadNodes() {
  return R"({"name": "Pad", "position": [3, 2], "components": [{"type": "AudioSource"},
      {"type": "GamingHandle", "fields": {)" +
         Fixed(kPadGuid) + R"(, "spriteRender": "Pad/Sprite", "spriteUsingRender": "Pad/Using",
        "spriteIndex": ["PadBlue", "PadRed"], "sprUsing": ["PadBlue-Lit", "PadRed-Lit"]}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "PadBlue"}}]},
      {"name": "Using", "active": false, "components": [{"type": "SpriteRenderer", "fields": {"sprite": "PadBlue-Lit"}}]}]})";
}

// Plays a row of presses on a single pot, where each press starts from the state the one before it
// left. The order of the rows is therefore part of the test.
TEST_F(ObjectsFixture, APenPotTossesTheLastPenOutOnATapOnly) {
  struct Press {
    const char* name;
    double held;  // seconds the finger stays down
    double wait;  // after the release
    int inside;   // pens in the pot then
  };
  // Starting from two pens the count goes 2, 1, 1, 0, 0. The third press comes only 0.1 s after
  // the second is released, while the tossed pen is still growing, so it is refused. Its own wait
  // of 0.6 s then lets the pen finish, and the fourth press works.
  const std::vector<Press> presses = {
      {"a press held past a tap gives nothing", 0.5, 0.1, 2},
      {"a tap tosses the last pen out", 0.02, 0.1, 1},
      {"a second tap while that pen grows back gives nothing", 0.02, 0.6, 1},
      {"once it has grown back a tap tosses the other", 0.02, 0.6, 0},
      {"an empty pot does nothing", 0.02, 0.6, 0},
  };
  OpenHouse(PotNodes());
  auto& pot = Get<StudyPenCase>("Pot");
  // Toothbrushes stand in for pens. The order of these two calls decides which one must leave
  // first.
  ObjectBase* first = PutInto(pot, "Toothbrush");
  ObjectBase* last = PutInto(pot, "Toothbrush");
  Advance(0.3);
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    Tap(kPotTap, press.held);
    Advance(press.wait);
    EXPECT_EQ(pot.GetNumberChild(), press.inside);
    // Only with one pen left can the test tell which of the two went. This holds after the second
    // and the third press, so the refused press is also shown not to have swapped them.
    if (press.inside == 1) {
      EXPECT_EQ(first->ParentGuidFromNodes(), kPotGuid) << "the first pen in stays in";
      EXPECT_EQ(last->ParentGuidFromNodes(), "") << "the newest pen was tossed";
    }
  }
  // The saved record must lose its parent as well as the node, or the pen would belong to the pot
  // again when the room is next opened.
  EXPECT_EQ(Store().dictObjectData.Find(last->GuidObject())->guidParent, "");
  // The pen is still growing and falling after the toss, so its size is compared only once it has
  // come to rest.
  UntilSettled(*last);
  EXPECT_NEAR(last->node().LocalScale().x, 1.0f, 1e-3) << "a tossed pen is its own size again";
}

// Follows one hook through free, taken and free again, checking the list of taken places and the
// landing colliders together, since the two must change as one.
TEST_F(ObjectsFixture, ACoatHookHoldsOneThingAndTakesNoLandingsWhileItDoes) {
  OpenHouse(HookNodes());
  auto& hook = Get<CloseHook>("Hook");
  engine::Node& colliders = Find("Hook/Colliders");
  Advance(0.3);
  ASSERT_TRUE(hook.ListIndexFixedPosition().empty());

  // The coat is created above the hook and then hung on its place directly, which keeps the test
  // independent of where a drop would land.
  ObjectBase* coat = PutAt("Toothbrush", kHookAt + glm::vec3(0.0f, 1.5f, 0.0f));
  coat->AttachToFixedPosition(&hook, CloseHook::kSlot);
  Advance(0.5);
  ASSERT_EQ(coat->ParentGuidFromNodes(), kHookGuid);
  // The list holds the places that are taken, not those that are free: empty before, one entry
  // now.
  EXPECT_EQ(hook.ListIndexFixedPosition(), (std::vector<std::int32_t>{CloseHook::kSlot}));
  EXPECT_FALSE(colliders.ActiveSelf()) << "nothing lands on a hook in use";

  // A second thing falling onto the hook falls past it.
  ObjectBase* other = PutAt("Toothbrush", kHookAt + glm::vec3(0.1f, 2.5f, 0.0f));
  // The thing starts 2.5 above the hook and 0.1 to its side, at x -2.9. The colliders reach from x
  // -3.45 to -2.55, so it falls straight through the space they cover, and only their being
  // switched off lets it pass.
  other->dragAndDrop->FirstSpawnNewObject();
  UntilSettled(*other);
  EXPECT_EQ(other->ParentGuidFromNodes(), "");
  EXPECT_LT(other->node().Position().y, kHookAt.y) << "it fell on down to the floor";

  // Taken off, the hook takes things again.
  coat->ForceDrag();
  // Dragging the coat away has to free the place and bring the colliders back at once; no frame
  // runs between the drag and these checks.
  EXPECT_TRUE(hook.ListIndexFixedPosition().empty());
  EXPECT_TRUE(colliders.ActiveSelf());
}

TEST_F(ObjectsFixture, AHeadphoneStandOpenedWithHeadphonesOnItsPlaceCountsThatPlaceTaken) {
  // The room puts the headphones back on their place without a drop, so the stand takes its place
  // again by itself, and a second thing cannot be hung over them.
  RecordDictionary stored;
  // The stored record carries the stand's guid and the same position as its node, so the opened
  // room can match the two.
  ObjectData hanger = worldtest::Record(ObjectID::ID::None, 3, -3.5f, "", kHangerGuid);
  hanger.isStaticObject = true;
  stored.Set(kHangerGuid, hanger);
  ObjectData phones = worldtest::Record(ObjectID::ID::Toothbrush, 0, 0.62f, kHangerGuid, kPhonesGuid);
  // This index is the only thing in the record that names the place; the position alone would not
  // say that place 0 is taken.
  phones.indexPosFixed = 0;
  stored.Set(kPhonesGuid, phones);
  StoreRoom("GameRoom1", stored);
  // The room must be stored before the house opens, because the records are read on opening.
  OpenHouse(HangerNodes());
  Frames(2);
  auto& stand = Get<HeadphoneHanger>("Hanger");
  // The child is back after two frames, but the test runs a little longer before it asks for the
  // taken place.
  ASSERT_EQ(stand.GetNumberChild(), 1);
  Advance(0.2);
  // Asked both ways, because a drop depends on the question whether a place is free and not only
  // on the list.
  EXPECT_EQ(stand.ListIndexFixedPosition(), (std::vector<std::int32_t>{0}));
  EXPECT_FALSE(stand.IsFixedPositionFree(0));
}

// Checks that the saved colour picks both looks of the pad, then that exactly one of the two shows
// at a time.
TEST_F(ObjectsFixture, AGamePadShowsItsSavedColourAndLightsUpWhilePlayedWith) {
  RecordDictionary stored;
  ObjectData record = worldtest::Record(ObjectID::ID::None, 3, 2, "", kPadGuid);
  record.isStaticObject = true;
  // Index 1 differs from the blue sprites the nodes start with, so a pad that ignored its record
  // would fail below.
  record.indexSprite = 1;
  stored.Set(kPadGuid, record);
  StoreRoom("GameRoom1", stored);
  OpenHouse(PadNodes());
  Advance(0.1);
  auto& pad = Get<GamingHandle>("Pad");
  auto& lying = Get<engine::SpriteRenderer>("Pad/Sprite");
  auto& lit = Get<engine::SpriteRenderer>("Pad/Using");
  EXPECT_EQ(lying.Sprite().key, "PadRed");
  EXPECT_EQ(lit.Sprite().key, "PadRed-Lit");
  // The character finds it by what it can do, as for a book.
  auto* asPad = dynamic_cast<EmoteGamePad*>(static_cast<engine::Component*>(&pad));
  // Going by way of Component makes the cast a real lookup at run time. It gives null if the pad's
  // class does not offer EmoteGamePad, whereas a direct cast to a base would already be settled at
  // compile time.
  ASSERT_NE(asPad, nullptr);
  // The last step repeats the first after the pad has been lit, which shows that the change can be
  // undone.
  const struct {
    const char* name;
    bool playing;
  } steps[] = {{"lying: its own look", false}, {"played with: lit", true}, {"the hand put back: lying again", false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    asPad->AnimOn(step.playing);
    EXPECT_EQ(lit.node().ActiveSelf(), step.playing);
    EXPECT_EQ(lying.node().ActiveSelf(), !step.playing);
    EXPECT_EQ(pad.IsInUse(), step.playing);
  }
}

}  // namespace
}  // namespace objectstest
