/*
 * Checks the table of rules that says which object may go into which host and how it is placed
 * there. Plain tests build a table by hand or from JSON and query it without a room; the room
 * tests need live objects, because whether a host may take something also depends on what host and
 * object already hold. The two queries read the rules differently: GetInteractObject may go on to
 * a host's later rules, while IsCanInteract stops at the first.
 */
#include <gtest/gtest.h>

#include "game/interaction/ObjectInteractWithOther.h"
#include "game/world/GameManager.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using ID = ObjectID::ID;

// Leaves the two "must not contain a child" requirements at their defaults; tests that need them
// set them on the returned rule.
InteractWithOther Rule(ID host, std::vector<ID> kinds, EventInteract event, bool takesOthers = false,
                       EventInteract other = EventInteract::None) {
  InteractWithOther rule;
  rule.objID = host;
  rule.listObjectIDInteract = std::move(kinds);
  rule.eventInteract = event;
  rule.isCanInteractWithOther = takesOthers;
  rule.eventInteractOther = other;
  return rule;
}

TEST(ObjectInteractWithOther, TheEventIsTheFirstAnswerOfTheHostsRules) {
  ObjectInteractWithOther table;
  // Order matters here. The first Basket rule takes others, so it answers None for a toothbrush
  // and the rule below that lists it is not reached. The first BrushCup rule takes no others, so a
  // clothesbrush falls through to the second.
  table.listInteractWithOther = {
      Rule(ID::BrushCup, {ID::Toothbrush}, EventInteract::FixedPosition),
      Rule(ID::BrushCup, {ID::Clothesbrush}, EventInteract::InteractSurfacePosition),
      Rule(ID::Basket, {ID::Book}, EventInteract::FixedPosition, true, EventInteract::None),
      Rule(ID::Basket, {ID::Toothbrush}, EventInteract::InteractSurfacePosition),
  };
  // None and NotInteractive are different answers: None comes from a rule that applies,
  // NotInteractive means that no rule did. Host and object are not interchangeable either, as the
  // swapped pair shows.
  const struct {
    const char* name;
    ID first;
    ID second;
    EventInteract event;
  } cases[] = {
      {"listed", ID::BrushCup, ID::Toothbrush, EventInteract::FixedPosition},
      {"listed by a later rule of the host", ID::BrushCup, ID::Clothesbrush, EventInteract::InteractSurfacePosition},
      {"not listed, no rule takes others", ID::BrushCup, ID::Book, EventInteract::NotInteractive},
      {"not listed, the host takes others", ID::Basket, ID::Bread, EventInteract::None},
      {"taking others answers before a later rule lists it", ID::Basket, ID::Toothbrush, EventInteract::None},
      {"the other way round", ID::Toothbrush, ID::BrushCup, EventInteract::NotInteractive},
      {"a kind outside the catalogue", static_cast<ID>(9999), ID::Book, EventInteract::NotInteractive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table.GetInteractObject(c.first, c.second), c.event);
  }
}

TEST(ObjectInteractWithOther, ReadsItsRulesAndRefusesWhatItCannotRead) {
  auto table = ObjectInteractWithOther::FromJson(R"({"listInteractWithOther": [
      {"objID": 101, "listObjectIDInteract": [102, 124], "eventInteract": 1, "requireObjectNotContainChild": true,
       "requireSelfNotContainChild": true, "isCanInterWithOther": true, "eventInteractOther": 2},
      {"objID": 6}]})",
                                                 "Data/InteractWithOther");
  // Stops the test here on a failed read, since the lines below reach into the table.
  ASSERT_TRUE(table.ok()) << table.error();
  ASSERT_EQ(table->listInteractWithOther.size(), 2u);
  const InteractWithOther& shelf = table->listInteractWithOther[0];
  EXPECT_EQ(shelf.objID, ID::Bookshelves);
  EXPECT_EQ(shelf.listObjectIDInteract, (std::vector<ID>{ID::Book, ID::NoteBook}));
  EXPECT_EQ(shelf.eventInteract, EventInteract::FixedPosition);
  EXPECT_TRUE(shelf.requireObjectNotContainChild);
  EXPECT_TRUE(shelf.requireSelfNotContainChild);
  EXPECT_TRUE(shelf.isCanInteractWithOther);
  EXPECT_EQ(shelf.eventInteractOther, EventInteract::InteractSurfacePosition);
  // A rule with nothing but its host is accepted: the kinds stay empty, the event None and other
  // kinds refused.
  const InteractWithOther& box = table->listInteractWithOther[1];
  EXPECT_TRUE(box.listObjectIDInteract.empty());
  EXPECT_EQ(box.eventInteract, EventInteract::None);
  EXPECT_FALSE(box.isCanInteractWithOther);

  // One bad rule refuses the whole table, even after a good one. The message starts with the name
  // passed to FromJson and counts rules and list entries from 0, so the faulty second rule is
  // reported as rule 1.
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } bad[] = {
      {"not JSON", "{", "Data/T"},
      {"no list", R"({"rules": []})", "Data/T: \"listInteractWithOther\" must be a list of rules"},
      {"a rule that is not an object", R"({"listInteractWithOther": [3]})", "Data/T: rule 0 must be an object"},
      {"a rule without its host", R"({"listInteractWithOther": [{"eventInteract": 1}]})",
       "Data/T: rule 0 has no objID"},
      {"an event out of range", R"({"listInteractWithOther": [{"objID": 4}, {"objID": 4, "eventInteract": 7}]})",
       "Data/T: rule 1.eventInteract must be 0, 1, 2 or 3"},
      {"a kind that is no number", R"({"listInteractWithOther": [{"objID": 4, "listObjectIDInteract": ["Book"]}]})",
       "Data/T: rule 0.listObjectIDInteract[0] must be a kind number"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    auto read = ObjectInteractWithOther::FromJson(c.text, "Data/T");
    ASSERT_FALSE(read.ok());
    // A substring match, so for text that is not JSON only the name is required and the parser's
    // own wording may vary.
    EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
  }
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need a room get a
// suite of their own.
class ObjectInteractWithOtherRoomTest : public interactiontest::InteractionFixture {};

TEST_F(ObjectInteractWithOtherRoomTest, WhetherAHostMayTakeAnObject) {
  OpenPlayRoom();
  ObjectBase* host = Put("Basket", {1.5f, -4.2f, 0.0f});
  ObjectBase* full = Put("Basket", {-1.5f, -4.2f, 0.0f});  // an object that holds something
  ObjectBase* brush = Put("Toothbrush", {-3.0f, -4.8f, 0.0f});
  ObjectBase* spare = Put("Toothbrush", {-4.0f, -4.8f, 0.0f});
  ObjectBase* bread = Put("Bread", {-5.0f, -4.8f, 0.0f});
  ObjectBase* crate = Put("Basket", {-6.0f, -4.8f, 0.0f});
  // Stays filled through all cases; the clean-up in the loop touches just the brush and the crate.
  ASSERT_TRUE(full->SetChild(spare, true, false));

  InteractWithOther onlyListed = Rule(ID::Basket, {ID::Toothbrush, ID::Basket}, EventInteract::None);
  // The "object" requirement looks into the thing being put in, the "self" requirement into the
  // host. Each variant is a copy with one flag changed, so a different answer can be traced to
  // that flag.
  InteractWithOther notWhenFull = onlyListed;
  notWhenFull.requireObjectNotContainChild = true;
  InteractWithOther oneAtATime = onlyListed;
  oneAtATime.requireSelfNotContainChild = true;
  InteractWithOther anything = Rule(ID::Basket, {}, EventInteract::None, true);
  InteractWithOther anythingOneKind = anything;
  anythingOneKind.requireSelfNotContainChild = true;

  // With a rule that takes any kind, "one at a time" counts only children of the host's own kind:
  // a brush in the basket does not keep the bread out, another basket does. With a rule that lists
  // kinds, the brush inside is enough to refuse the crate.
  const struct {
    const char* name;
    std::vector<InteractWithOther> rules;
    ObjectBase* inHost;  // put into the host first, or null
    ObjectBase* object;
    bool allowed;
  } cases[] = {
      {"no rule for the host: anything", {}, nullptr, bread, true},
      {"listed", {onlyListed}, nullptr, brush, true},
      {"not listed", {onlyListed}, nullptr, bread, false},
      {"listed, but it holds something itself", {notWhenFull}, nullptr, full, false},
      {"listed, and it holds nothing", {notWhenFull}, nullptr, crate, true},
      {"listed, but the host holds something already", {oneAtATime}, brush, crate, false},
      {"any kind", {anything}, nullptr, bread, true},
      {"any kind, one at a time, the host holding another kind", {anythingOneKind}, brush, bread, true},
      {"any kind, one at a time, the host holding its own kind", {anythingOneKind}, crate, bread, false},
      {"only the host's first rule counts",
       {Rule(ID::Basket, {}, EventInteract::None), anything},
       nullptr,
       bread,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectInteractWithOther table;
    table.listInteractWithOther = c.rules;
    // Empties the host of what the previous case put in; a leftover child would trip the "self"
    // requirement in a case that expects an empty host.
    for (ObjectBase* o : {brush, crate}) {
      if (o->parentCache.Get() == host) {
        o->ForceDrag();
      }
    }
    if (c.inHost != nullptr) {
      ASSERT_TRUE(host->SetChild(c.inHost, true, false));
    }
    EXPECT_EQ(table.IsCanInteract(host, c.object), c.allowed);
  }
  // An empty table lets a host take anything, as the first case shows, so these refusals come from
  // the null argument alone.
  const ObjectInteractWithOther empty;
  EXPECT_FALSE(empty.IsCanInteract(nullptr, brush));
  EXPECT_FALSE(empty.IsCanInteract(host, nullptr));
}

TEST_F(ObjectInteractWithOtherRoomTest, TheRoomReadsItsTable) {
  EXPECT_TRUE(GameManager::InteractTableIn(Eng()).listInteractWithOther.empty()) << "no room, no rules";
  OpenPlayRoom();
  const auto& rules = GameManager::InteractTableIn(Eng()).listInteractWithOther;
  // This test writes no table itself, so the single rule is the one the room finds by default.
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(GameManager::InteractTableIn(Eng()).GetInteractObject(ID::Bookshelves, ID::Book),
            EventInteract::FixedPosition);
}

}  // namespace
