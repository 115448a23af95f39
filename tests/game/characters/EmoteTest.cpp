/*
 * Checks emotes at two levels. The list functions are called directly on emotes made by small
 * builders, with a table of postures and held items giving the expected pages. The other tests run
 * a whole room: JSON builders assemble a character whose holders, body parts and anchors refer to
 * each other by node path, the fixture writes it out and starts the engine, and Open stores the
 * records before opening the room with one emote view. A test then drives the view or the event
 * handler and reads the outcome from the hands, followers, sound source, current animation or
 * saved store. Character and view pointers belong to the running room, so they are looked up again
 * after a restart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SortingGroup.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/BoneFollower.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/Emo.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectData.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestSupport.h"

// Emotes: which pages a character is offered, the events that move its items, unlocking, and the
// emote view outliving the characters it points at.
namespace {

using ID = ObjectID::ID;
using worldtest::Record;

// Every call makes a separate Emo, so two emotes with equal names are still different objects. An
// empty condition stands for an emote that needs no unlocking, an empty event for one that names
// no event.
EmoRef Emote(const std::string& name, const std::string& event = "", const std::string& condition = "") {
  auto e = std::make_shared<Emo>();
  e->animationName = name;
  e->eventName = event;
  e->condition = condition;
  return e;
}

// Names count from zero: Emotes("e", 10) gives e0 to e9. That lets a test tell which emote landed
// at the start of a page.
std::vector<EmoRef> Emotes(const std::string& prefix, int count) {
  std::vector<EmoRef> out;
  for (int i = 0; i < count; ++i) out.push_back(Emote(prefix + std::to_string(i)));
  return out;
}

// --- the pages, as a table ---

struct PageCase {
  const char* what;
  IdleType posture;
  // The kind in the first hand and, below it, in the second. ID::None means an empty hand and
  // reaches BuildPages as a null pointer, not as an object of kind None.
  ID first;
  ID second;
  // The answer given whenever BuildPages asks if a held ball is on its field; the kind asked about
  // is ignored.
  bool onField;
  std::int32_t perTab;
  // Compared as a whole, so it fixes the number of pages and their order as well as the size of
  // each one.
  std::vector<std::size_t> pageSizes;
  // Expected true only when the character stands and no held item brings a page of its own.
  // Postures that offer no pages at all still expect false.
  bool isHide;
  // The icon key of the front page, empty for a page without an icon. It is not looked at when no
  // pages are expected.
  const char* firstPageIcon;
};

class PagesTest : public ::testing::TestWithParam<PageCase> {};

// The list sizes are picked so that the expected numbers reveal the source. Standing with a guitar
// and a toothbrush gives 3 and 1 from the item groups, then the 8 standing emotes cut by six into
// 6 and 2, hence {3, 1, 6, 2}.
TEST_P(PagesTest, OffersThePagesOfThePostureAndTheHeldItems) {
  const PageCase& c = GetParam();
  emo::Lists lists;
  lists.standardEmoList = Emotes("stand", 8);
  lists.sitEmoList = Emotes("sit", 3);
  lists.lieEmoList = Emotes("lie", 2);
  lists.sitToiletEmoList = Emotes("toilet", 2);
  lists.bathtubEmoList = Emotes("bath", 2);
  lists.carpetAuditionEmoList = Emotes("carpet", 2);
  lists.casherEmoList = Emotes("cash", 1);
  lists.casherIcon = {"IconCash"};
  lists.footballFieldEmoList = Emotes("field", 1);
  // The soccer group has four emotes and the basketball group six because the off-field rules
  // remove by position: soccer drops from 4 to 3, basketball from 6 to 3. Shorter lists would not
  // show the whole effect.
  lists.typeOfEmoList = {{{"IconBrush"}, {ID::Toothbrush}, Emotes("brush", 1)},
                         {{"IconGuitar"}, {ID::Guitar}, Emotes("guitar", 3)},
                         {{"IconSoccer"}, {ID::StadiumSoccerBall}, Emotes("soccer", 4)},
                         {{"IconBasket"}, {ID::StadiumBasketBall}, Emotes("basket", 6)},
                         // A later group for a kind an earlier one has is never looked at.
                         {{"IconSecond"}, {ID::Toothbrush}, Emotes("never", 5)}};
  // Seated characters use these groups instead of the standing ones. There is no toothbrush group
  // here, so a seated character holding one gets only the page of three seated emotes.
  lists.typeOfEmoListSit = {{{"IconBook"}, {ID::Book}, Emotes("sitbook", 1)}};
  // Shorter than the rules' indices: only the emotes that exist go.
  lists.typeOfEmoListPenalty = {{{}, {ID::StadiumSoccerBall}, Emotes("penalty", 2)},
                                {{}, {ID::StadiumBasketBall}, Emotes("shortbasket", 4)}};

  // Plain objects outside any scene are enough, since only their kind is set. They must outlive
  // the BuildPages call because held keeps bare pointers to them.
  ObjectBase first;
  ObjectBase second;
  first.objectID = c.first;
  second.objectID = c.second;
  emo::Held held{c.first == ID::None ? nullptr : &first, c.second == ID::None ? nullptr : &second};
  const emo::Pages pages = emo::BuildPages(lists, c.posture, held, c.perTab, [&c](ID) { return c.onField; });
  std::vector<std::size_t> sizes;
  for (const EmoTab& tab : pages.tabs) sizes.push_back(tab.listEmo.size());
  EXPECT_EQ(sizes, c.pageSizes);
  EXPECT_EQ(pages.isHide, c.isHide);
  // front() on an empty vector is undefined, and the carried and yoga carpet cases do expect no
  // pages.
  if (!pages.tabs.empty()) {
    EXPECT_EQ(pages.tabs.front().iconSet.key, c.firstPageIcon);
  }
}

// Order matters in each row: pages of the first hand, then of the second, then of the posture. At
// the penalty spot the shorter lists show that removal stops at the end of a list: two soccer
// emotes lack a fourth and stay 2, while four basketball emotes lose one and leave 3. A page size
// of 0 is raised to 1, so the eight standing emotes fill eight pages. Tests are named by index,
// Case0 onwards, because the sentences in the rows hold spaces and punctuation that test names
// cannot, so inserting a row renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Emotes, PagesTest,
    ::testing::Values(
        PageCase{"standing, empty hands: two pages, closed until tapped",
                 IdleType::Stand,
                 ID::None,
                 ID::None,
                 false,
                 6,
                 {6, 2},
                 true,
                 ""},
        PageCase{"standing with a toothbrush: its page first, open",
                 IdleType::Stand,
                 ID::Toothbrush,
                 ID::None,
                 false,
                 6,
                 {1, 6, 2},
                 false,
                 "IconBrush"},
        PageCase{"both hands: the first hand's group, then the second's",
                 IdleType::Stand,
                 ID::Guitar,
                 ID::Toothbrush,
                 false,
                 6,
                 {3, 1, 6, 2},
                 false,
                 "IconGuitar"},
        PageCase{"a held kind without a group adds nothing",
                 IdleType::Stand,
                 ID::Octopus,
                 ID::None,
                 false,
                 6,
                 {6, 2},
                 true,
                 ""},
        PageCase{"the soccer ball off the field loses its fourth emote",
                 IdleType::FootballField,
                 ID::StadiumSoccerBall,
                 ID::None,
                 false,
                 6,
                 {3, 1},
                 false,
                 "IconSoccer"},
        PageCase{"the soccer ball on the field keeps it",
                 IdleType::FootballField,
                 ID::StadiumSoccerBall,
                 ID::None,
                 true,
                 6,
                 {4, 1},
                 false,
                 "IconSoccer"},
        PageCase{"the basketball off the court loses its throws",
                 IdleType::Stand,
                 ID::StadiumBasketBall,
                 ID::None,
                 false,
                 6,
                 {3, 6, 2},
                 false,
                 "IconBasket"},
        PageCase{"a short soccer list at the penalty spot stays whole",
                 IdleType::Stadium_Penalty,
                 ID::StadiumSoccerBall,
                 ID::None,
                 false,
                 6,
                 {2, 1},
                 false,
                 ""},
        PageCase{"a short basketball list loses only what it has",
                 IdleType::Stadium_Penalty,
                 ID::StadiumBasketBall,
                 ID::None,
                 false,
                 6,
                 {3, 1},
                 false,
                 ""},
        PageCase{"seated: the seated groups, then the seated emotes",
                 IdleType::Sit,
                 ID::Book,
                 ID::Toothbrush,
                 false,
                 6,
                 {1, 3},
                 false,
                 "IconBook"},
        PageCase{"seated with an item of no seated group",
                 IdleType::Sit,
                 ID::Toothbrush,
                 ID::None,
                 false,
                 6,
                 {3},
                 false,
                 ""},
        PageCase{
            "lying: the lying emotes, items or not", IdleType::Lie, ID::Toothbrush, ID::None, false, 6, {2}, false, ""},
        PageCase{"carried: nothing", IdleType::Hang, ID::Toothbrush, ID::None, false, 6, {}, false, ""},
        PageCase{"on the toilet", IdleType::Sit_Toilet, ID::None, ID::None, false, 6, {2}, false, ""},
        PageCase{"in the bathtub", IdleType::Lie_Bath, ID::None, ID::None, false, 6, {2}, false, ""},
        PageCase{"on the dancing carpet", IdleType::DancingCarpet, ID::None, ID::None, false, 6, {2}, false, ""},
        PageCase{"at the cash desk, with its tab icon",
                 IdleType::Casher,
                 ID::None,
                 ID::None,
                 false,
                 6,
                 {1},
                 false,
                 "IconCash"},
        PageCase{"a list of the rooms to come left empty: no page",
                 IdleType::YogaCarpet,
                 ID::None,
                 ID::None,
                 false,
                 6,
                 {},
                 false,
                 ""},
        PageCase{"a page size below one counts as one",
                 IdleType::Stand,
                 ID::None,
                 ID::None,
                 false,
                 0,
                 {1, 1, 1, 1, 1, 1, 1, 1},
                 true,
                 ""}),
    [](const ::testing::TestParamInfo<PageCase>& param) { return "Case" + std::to_string(param.index); });

// The last page holds the remainder and is not padded. Emotes keep their order across the cut: e0
// to e5 fill the first page, so the second begins with e6.
TEST(EmoteLists, TenEmotesOnPagesOfSixAreSixAndFour) {
  const auto pages = emo::DivideList(Emotes("e", 10), 6);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 6u);
  EXPECT_EQ(pages[1].size(), 4u);
  EXPECT_EQ(pages[1].front()->animationName, "e6");
}

// The key is the name under which an unlock is saved: "EmoUnlock_", then the condition "ads", then
// the name "dance2". A change of its form would leave unlocks already saved under the old key
// unfound.
TEST(EmoteLists, TheUnlockKeyJoinsConditionAndNameWithoutSeparator) {
  EXPECT_EQ(emo::UnlockKey(*Emote("dance2", "", "ads")), "EmoUnlock_adsdance2");
}

// With a kind, only groups listing that kind are searched, the seated ones included, so "read" is
// found for a book but not for a guitar. With ID::None the plain lists are searched, and the
// seated list is left out of that.
TEST(EmoteLists, TheStartLookupSearchesGroupsByKindThenListsByName) {
  emo::Lists lists;
  lists.typeOfEmoListSit = {{{}, {ID::Book}, {Emote("read")}}};
  lists.standardEmoList = {Emote("wave")};
  lists.sitEmoList = {Emote("sit_wave")};  // not searched
  EXPECT_NE(emo::Find(lists, ID::Book, "read"), nullptr);
  EXPECT_EQ(emo::Find(lists, ID::Guitar, "read"), nullptr);
  EXPECT_NE(emo::Find(lists, ID::None, "wave"), nullptr);
  EXPECT_EQ(emo::Find(lists, ID::None, "sit_wave"), nullptr);
}

// --- a character with its event handler in a room ---

std::string Holder(const std::string& slot, const std::string& holder, int role, const std::string& part,
                   const std::string& bone) {
  return R"({"name": ")" + slot + R"(", "components": [{"type": "BoneFollower", "fields": {"bone": ")" + bone +
         R"("}}], "children": [{"name": ")" + holder +
         R"(", "components": [{"type": "SortingGroup"}, {"type": "HandObject", "fields": {"objectID": 0, "indexHandCharacter": )" +
         std::to_string(role) + R"(, "isHaveChildren": true, "capacityMax": 1, "trnContainChildren": ")" + slot + "/" +
         holder + R"(/Contain", "myBodyPart": "Parts/)" + part + R"("}}], "children": [{"name": "Contain"}]}]})";
}

// The other half of the link made by Holder: the holder names its body part through myBodyPart,
// and the part names its holder through contentObject. Renaming a node means changing both. An
// empty holder leaves the field out altogether instead of writing an empty path.
std::string Part(const std::string& name, int zone, const std::string& holder) {
  const std::string content = holder.empty() ? "" : R"(, "contentObject": ")" + holder + R"(")";
  return R"({"name": ")" + name + R"(", "components": [{"type": "CharacterBodyPart", "fields": {"bodyPart": )" +
         std::to_string(zone) + content + "}}]}";
}

// Starts with a comma because it is appended after other entries of a components array; it cannot
// come first. Gravity is zero, so things stay at the height where their record places them.
const std::string kDrag = R"(, {"type": "Rigidbody2D", "fields": {"gravityScale": 0, "freezeRotation": true}},
    {"type": "DragAndDrop2D", "fields": {"fixedPositionWhenStart": false}})";

// A minimal item template. The kind is written as a number and has to equal the ObjectID of the
// records that should use it, such as 212 for the guitar.
std::string Thing(const std::string& name, int kind) {
  return R"({"format": 1, "root": {"name": ")" + name +
         R"(", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
           {"type": "ObjectBase", "fields": {"objectID": )" +
         std::to_string(kind) + R"(, "weight": 0.2}})" + kDrag + "]}}";
}

// The role marks the record as a character rather than a hand or head holder, and the id tells
// characters apart.
ObjectData CharacterRecord(float x, int id) {
  ObjectData r = Record(ID::Player_Obj, x, -4);
  r.indexHandCharacter = ObjectData::kRoleCharacter;
  r.characterID = id;
  return r;
}

// Holders are records of their own with kind None, tied to the character by its guid and told
// apart by role alone.
ObjectData HolderRecord(const ObjectData& character, std::int32_t role) {
  ObjectData r = Record(ID::None, 0, 0, character.guidObject);
  r.indexHandCharacter = role;
  return r;
}

class EmoteRoom : public worldtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Two pairs of lists here are matched by position. The guitar anchors and clips share an
    // order, so the event guitar2 uses the second of each. handfollow and handfollowDefault both
    // go left then right, giving each hand the bone it returns to at rest. The holders carry roles
    // 0, 1 and 3, while 2 is the character's own.
    WriteTemplate("Character", R"({"format": 1, "root": {"name": "Character", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "CharacterObject", "fields": {"objectID": 600, "indexHandCharacter": 2, "weight": 1}},
        {"type": "CharacterAnimationHandle"}, {"type": "CharacterBase", "fields": {"skinHandle": "Body"}},
        {"type": "CharacterEventHandle", "fields": {"guitarPos": ["Anchors/Guitar1", "Anchors/Guitar2", "Anchors/Guitar3"],
          "guitarClip": ["audio/guitar-1", "audio/guitar-2", "audio/guitar-3"], "guitarPosBone": "chest",
          "banchaiPos": "Anchors/Brush", "banchaiPosBone": "handR", "bookPos": "Anchors/Book", "bookPosBone": "chest",
          "sleepSFXClip": "audio/sleep-breath",
          "handfollow": [{"node": "HandL", "component": "BoneFollower"}, {"node": "HandR", "component": "BoneFollower"}],
          "handfollowDefault": ["handL", "handR"], "sfxSource": {"node": "Sfx", "component": "AudioSource"}}})" +
                                   kDrag + R"(],
        "children": [{"name": "Body", "components": [{"type": "SkeletonSkinHandle", "fields": {"skinDefault":
          ["Body/Body", "", "", "", "", "", "", "", "", "Shirt/Shirt1", "", "Skirt/Skirt1", "", "Shoe/Shoe1", ""]}}]}, )" +
                                   Holder("HandL", "HolderL", 0, "HandL", "handL") + ", " +
                                   Holder("HandR", "HolderR", 1, "HandR", "handR") + ", " +
                                   Holder("Head", "HolderHead", 3, "Head", "hat") + R"(,
          {"name": "Anchors", "children": [{"name": "Guitar1", "position": [1, 1]}, {"name": "Guitar2", "position": [1.5, 1.2]},
            {"name": "Guitar3", "position": [2, 1]}, {"name": "Brush", "position": [0.5, 2]}, {"name": "Book", "position": [0, 1.5]}]},
          {"name": "Sfx", "components": [{"type": "AudioSource"}]},
          {"name": "Parts", "children": [)" +
                                   Part("HandL", 3, "HandL/HolderL") + ", " + Part("HandR", 3, "HandR/HolderR") + ", " +
                                   Part("Head", 0, "Head/HolderHead") + "]}]}}");
    WriteTemplate("Guitar", Thing("Guitar", 212));
    WriteTemplate("Toothbrush", Thing("Toothbrush", 1));
    WriteTemplate("Book", Thing("Book", 102));
    // Clip keys in the template have no extension, but the files on disk need ".wav". Only the two
    // clips that tests expect to hear are written, each one second of silence, so IsPlaying can be
    // checked for these.
    for (const char* clip : {"guitar-2", "sleep-breath"})
      testsupport::WriteSilentWav(assets.Path() / "audio" / (std::string(clip) + ".wav"), 1.0);
    // Comes last, so the templates and sounds are already on disk when the engine starts.
    StartEngine();
  }

  // The room with the characters (each with its three holders) and these records.
  void Open(const std::vector<ObjectData>& characters, std::initializer_list<ObjectData> more) {
    // Records are keyed by guid, so a second record with the same guid would not add another
    // object to the room.
    RecordDictionary room;
    for (const ObjectData& c : characters) {
      room.Set(c.guidObject, c);
      for (std::int32_t role : {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand, ObjectData::kRoleHead}) {
        const ObjectData h = HolderRecord(c, role);
        room.Set(h.guidObject, h);
      }
    }
    for (const ObjectData& r : more) room.Set(r.guidObject, r);
    StoreRoom("GameRoom1", room);
    // The view gets just enough emotes for these tests: one free, one locked behind "ads", one
    // lying emote with the sleep event, and a guitar group for kind 212. The room's records must
    // be stored before this call, since they are what it loads.
    OpenRoom("GameRoom1", WithNodes(R"({"name": "Emotes", "components": [{"type": "EmoGroupControl_View", "fields": {
        "standardEmoList": [{"animationName": "wave_hand", "timer": 0.4}, {"animationName": "dance2", "condition": "ads"}],
        "lieEmoList": [{"animationName": "lie_sleep", "eventName": "sleep"}],
        "typeOfEmoList": [{"objectID": [212], "listEmo": [{"animationName": "guitar_play2", "eventName": "guitar2"}]}]}}]})"));
    UntilLoaded();
    Frames(2);
  }

  // Gives null when the object is not live or is not a character, so tests assert on the result
  // before using it.
  CharacterObject* Character(const ObjectData& r) { return dynamic_cast<CharacterObject*>(Live(r.guidObject)); }
  EmoGroupControl_View* View() { return EmoGroupControl_View::OpenIn(Eng()); }
  // Hand 0 is the left and 1 the right, following the order of handfollow in the template. The
  // character must have an event handler, as the result of Of is used without a check.
  static engine::BoneFollower* Follower(CharacterObject& c, int hand) {
    return CharacterEventHandle::Of(c)->handfollow[static_cast<std::size_t>(hand)];
  }

  // Made anew for every test along with the fixture. A test may alter a copy, which keeps the guid
  // and so still leads to the same character.
  ObjectData alice = CharacterRecord(2, 100);
  ObjectData bob = CharacterRecord(6, 101);
};

TEST_F(EmoteRoom, AnEventThatMovesAnItemWhileNothingIsHeldDoesNothing) {
  const ObjectData brush = Record(ID::Toothbrush, 4, -4);
  Open({alice}, {brush});
  CharacterObject* c = Character(alice);
  ASSERT_NE(c, nullptr);
  CharacterEventHandle* events = CharacterEventHandle::Of(*c);
  ASSERT_NE(events, nullptr);
  // The premise of the test: the events below act on the current item, and here there is none.
  ASSERT_TRUE(c->AnimationControl()->currentItem.Get() == nullptr);
  // The names cover different kinds of item moves. Checking after each one, with the name in the
  // message, shows which event took something or left a hand on a foreign bone.
  for (const char* name : {"brush_teeth", "book", "gaming", "fireworknoBum", "guitar1", "FirstHand", "food"}) {
    events->RunEvent(name);
    EXPECT_EQ(c->HeldIn(ObjectData::kRoleFirstHand), nullptr) << name;
    EXPECT_EQ(Follower(*c, 0)->BoneName(), "handL") << name;
    EXPECT_EQ(Follower(*c, 1)->BoneName(), "handR") << name;
  }
  // The item lying in the room stays where it was.
  EXPECT_EQ(Live(brush.guidObject)->parentCache.Get(), nullptr);
}

TEST_F(EmoteRoom, TheSecondGuitarTuneTakesTheGuitarIntoTheFirstHandUntilTheHandsRest) {
  const ObjectData guitar = Record(ID::Guitar, 4, -4);
  const ObjectData brush = Record(ID::Toothbrush, 5, -4);
  Open({alice}, {guitar, brush});
  CharacterObject* c = Character(alice);
  ASSERT_NE(c, nullptr);
  ObjectBase* g = Live(guitar.guidObject);
  ObjectBase* b = Live(brush.guidObject);
  CharacterBodyPart* second = c->node().Find("Parts/HandR")->GetComponent<CharacterBodyPart>();
  CharacterBodyPart* first = c->node().Find("Parts/HandL")->GetComponent<CharacterBodyPart>();
  // The toothbrush goes into the first hand beforehand, so the guitar event finds that hand
  // occupied and has to free it. The guitar starts in the second hand, which makes the move
  // between hands visible.
  ASSERT_TRUE(first->CheckHoldingItem(b));
  ASSERT_TRUE(second->CheckHoldingItem(g));
  Frames(2);
  // Holding the guitar selected the character and offered the guitar's page.
  ASSERT_EQ(View()->Selected(), c->AnimationControl());

  EmoRef tune = View()->GetEmo(ID::Guitar, "guitar_play2");
  ASSERT_NE(tune, nullptr);
  // Playing the emote also runs its event, guitar2, and that event is what moves the guitar, the
  // follower and the sound checked below.
  ASSERT_TRUE(View()->PlayEmo(tune, g));
  Frames(1);
  CharacterEventHandle* events = CharacterEventHandle::Of(*c);
  EXPECT_EQ(c->HeldIn(ObjectData::kRoleFirstHand), g);
  EXPECT_EQ(c->HeldIn(ObjectData::kRoleSecondHand), nullptr);
  EXPECT_EQ(b->parentCache.Get(), nullptr) << "the toothbrush the first hand held fell free";
  EXPECT_EQ(c->CurrentAnim(), "guitar_play2") << "moving the guitar between the hands must not end the emote";
  // The guitar rests on the chest, so the first hand's follower leaves its own bone for
  // guitarPosBone and turns with it. At rest a hand follows position only.
  EXPECT_EQ(Follower(*c, 0)->BoneName(), "chest");
  EXPECT_TRUE(Follower(*c, 0)->FollowRotation());
  EXPECT_EQ(events->sfxSource->Clip().key, "audio/guitar-2");
  EXPECT_TRUE(events->sfxSource->Loop());
  ASSERT_TRUE(events->sfxSource->IsPlaying());
  EXPECT_EQ(c->Holder(ObjectData::kRoleFirstHand)->sortingGroup->SortingOrder(), CharacterEventHandle::kLayerFront);

  // A new posture brings the hands back to rest and stops the tune.
  c->AnimationControl()->CallIdle();
  EXPECT_EQ(Follower(*c, 0)->BoneName(), "handL");
  EXPECT_FALSE(Follower(*c, 0)->FollowRotation());
  EXPECT_FALSE(events->sfxSource->IsPlaying());
  EXPECT_EQ(c->HeldIn(ObjectData::kRoleFirstHand), g) << "the guitar stays in the hand that took it";
}

TEST_F(EmoteRoom, AnEmoteUnlockedByTheVideoIsCommittedAtOnceAndSurvivesAKill) {
  Open({alice}, {});
  CharacterObject* c = Character(alice);
  ASSERT_NE(c, nullptr);
  EmoGroupControl_View* view = View();
  // PlayEmo acts on the selected character. No item is held here, so nothing has selected one and
  // the test does it by hand.
  view->SetSelected(c->AnimationControl());
  EmoRef locked = view->GetEmo(ID::None, "dance2");
  ASSERT_NE(locked, nullptr);

  // Without a video to show, a locked emote neither plays nor unlocks.
  EXPECT_FALSE(view->PlayEmo(locked, nullptr));
  EXPECT_NE(c->CurrentAnim(), "dance2");

  std::function<void()> reward;
  // Stands in for the video by keeping the reward callback instead of calling it, which lets the
  // test choose what happens between the press and the reward. The press itself returns false, as
  // the emote is still locked at that moment.
  view->links.showUnlockVideo = [&reward](const std::string& key, std::function<void()> onReward) {
    EXPECT_EQ(key, "EmoUnlock_adsdance2");
    reward = std::move(onReward);
  };
  EXPECT_FALSE(view->PlayEmo(locked, nullptr));
  ASSERT_TRUE(reward);
  // The press on another character cleared the selection while the video ran.
  view->SetSelected(nullptr);
  reward();
  {
    // A second store opened from the same folder reads what is on disk, not what the running
    // engine holds in memory. A missing key would read as the default 0, so 1 proves the write.
    auto fresh = engine::PlainStore::Open(data.Path());
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ((*fresh)->GetInt("EmoUnlock_adsdance2", 0), 1) << "written and committed, before anything else ran";
  }

  // The kill comes with no orderly shutdown, so only what was committed earlier is left. From here
  // on c and view point into the dead engine; c is assigned again and the view is fetched through
  // View().
  KillEngine();
  StartEngine();
  OpenRoom("GameRoom1", WithNodes(R"({"name": "Emotes", "components": [{"type": "EmoGroupControl_View", "fields": {
      "standardEmoList": [{"animationName": "dance2", "condition": "ads"}]}}]})"));
  UntilLoaded();
  Frames(2);
  c = Character(alice);
  ASSERT_NE(c, nullptr);
  View()->SetSelected(c->AnimationControl());
  // No video link is set on the new view, so this can succeed only because the stored key is
  // found.
  EXPECT_TRUE(View()->PlayEmo(View()->GetEmo(ID::None, "dance2"), nullptr));
  EXPECT_EQ(c->CurrentAnim(), "dance2");
}

TEST_F(EmoteRoom, AVideoRewardThatArrivesAfterTheRoomWasLeftStillUnlocks) {
  Open({alice}, {});
  EmoGroupControl_View* view = View();
  view->SetSelected(Character(alice)->AnimationControl());
  std::function<void()> reward;
  view->links.showUnlockVideo = [&reward](const std::string& key, std::function<void()> onReward) {
    EXPECT_EQ(key, "EmoUnlock_adsdance2");
    reward = std::move(onReward);
  };
  EXPECT_FALSE(view->PlayEmo(view->GetEmo(ID::None, "dance2"), nullptr));
  ASSERT_TRUE(reward);
  // Leaving destroys the view, which the null check confirms. The reward then has to reach the
  // store without going through the view that handed it out.
  LeaveRoom();
  ASSERT_EQ(View(), nullptr);
  reward();
  auto fresh = engine::PlainStore::Open(data.Path());
  ASSERT_TRUE(fresh.ok());
  EXPECT_EQ((*fresh)->GetInt("EmoUnlock_adsdance2", 0), 1);
}

TEST_F(EmoteRoom, ACharacterSentAwayWhileSelectedLeavesTheViewSound) {
  Open({alice, bob}, {});
  CharacterObject* a = Character(alice);
  ASSERT_NE(a, nullptr);
  EmoGroupControl_View* view = View();
  view->SetSelected(a->AnimationControl());
  // Set directly so that both references the view keeps, the selection and the last selected
  // character, point at the one being destroyed.
  view->lastSelectedCharacter = a->AnimationControl();
  // Destruction is completed later in the frame, so for a moment the node still exists though it
  // is already doomed. Selected() must answer null even then.
  engine::Destroy(&a->node());
  // The same frame, before the node is gone, and after.
  EXPECT_EQ(view->Selected(), nullptr);
  view->CheckCharacterEmoButton();
  EXPECT_FALSE(view->PlayEmo(view->GetEmo(ID::None, "wave_hand"), nullptr));
  Frames(1);
  view->CheckCharacterEmoButton();
  // With the old character gone, the remembered one is replaced by bob, and the view goes on to
  // play an emote for him as usual.
  view->CheckLastSelected(*Character(bob)->AnimationControl());
  EXPECT_EQ(view->lastSelectedCharacter.Get(), Character(bob)->AnimationControl());
  view->SetSelected(Character(bob)->AnimationControl());
  EXPECT_TRUE(view->PlayEmo(view->GetEmo(ID::None, "wave_hand"), nullptr));
}

TEST_F(EmoteRoom, EveryonePlaysMovesOnlyTheStandingCharacters) {
  Open({alice, bob}, {});
  CharacterObject* standing = Character(alice);
  CharacterObject* seated = Character(bob);
  ASSERT_NE(standing, nullptr);
  ASSERT_NE(seated, nullptr);
  seated->AnimationControl()->CallIdle(IdleType::Sit);
  // Sitting down takes time; after a second the character has settled into sit1, the state that
  // has to survive the shared emote.
  Advance(1.0);
  ASSERT_EQ(seated->CurrentAnim(), "sit1");
  View()->EveryonePlayAnim("celebrate", 1.267f);
  EXPECT_EQ(standing->CurrentAnim(), "celebrate");
  EXPECT_EQ(seated->CurrentAnim(), "sit1");
  // 1.4 seconds is just past the 1.267 given as the length, so the standing character has finished
  // and gone back to idle.
  Advance(1.4);
  EXPECT_EQ(standing->CurrentAnim(), "idle");
}

// A character put back asleep as the room opens sleeps on: starting the posture over would write
// the way down into its record, and opening a room changes nothing in it.
TEST_F(EmoteRoom, ACharacterPutBackPlayingAnEmoteAsTheRoomOpensPlaysItOn) {
  // The copy keeps alice's guid and changes only the saved animation, as if she had been asleep
  // when the room was stored.
  ObjectData sleeper = alice;
  sleeper.currentAnim = "lie_sleep";
  Open({sleeper}, {});
  CharacterObject* c = Character(sleeper);
  ASSERT_NE(c, nullptr);
  // Open has already finished loading, so the flag is turned back by hand to repeat a placement
  // made while the room opens. The same CallIdle is made twice, and only this flag decides whether
  // the emote is kept.
  Store().SetIsLoadedAllObject(false);  // as while the room opens and puts it back
  c->AnimationControl()->CallIdle(IdleType::Lie);
  Frames(2);
  EXPECT_EQ(c->CurrentAnim(), "lie_sleep");
  Store().SetIsLoadedAllObject(true);
  c->AnimationControl()->CallIdle(IdleType::Lie);
  // Three seconds leave room for the move down before the resting pose lie1 is reached.
  Advance(3.0);
  EXPECT_EQ(c->CurrentAnim(), "lie1") << "once the room is open, a placement takes its posture";
}

TEST_F(EmoteRoom, TheSleepEventPlaysTheSleepSoundLoopingAndTheNextEventStopsIt) {
  Open({alice}, {});
  CharacterObject* c = Character(alice);
  ASSERT_NE(c, nullptr);
  CharacterEventHandle* events = CharacterEventHandle::Of(*c);
  events->RunEvent("sleep");
  EXPECT_EQ(events->sfxSource->Clip().key, "audio/sleep-breath");
  EXPECT_TRUE(events->sfxSource->Loop());
  ASSERT_TRUE(events->sfxSource->IsPlaying());
  // An unknown name stops the sound too, so stopping does not depend on the new event being one
  // the handler knows.
  events->RunEvent("no such event");
  EXPECT_FALSE(events->sfxSource->IsPlaying());
}

}  // namespace
