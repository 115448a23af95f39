/*
 * Checks how a roster layout is rebuilt from the keys of a plain store. The tests write unlock,
 * created and order keys through one open store, call RefreshRoster or the roster_keys functions,
 * then compare the returned layout and the stored values. Where it matters that a change was
 * committed, a second store is opened on the same directory, because reading through the first
 * would not prove it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/save/PlainStore.h"
#include "game/creator/RosterKeys.h"
#include "tests/support/TestSupport.h"

// The roster's bookkeeping in the plain store: which slots are open, which panels show whom, and
// the saved order.
namespace {

using roster_keys::CreatedKey;
using roster_keys::UnlockSlotKey;

class RosterStore : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = engine::PlainStore::Open(dir.Path());
    // A fatal failure in SetUp keeps the test body from running, so no test uses a null store.
    ASSERT_TRUE(opened.ok()) << opened.error();
    plain = std::move(*opened);
  }
  void Create(std::initializer_list<int> ids) {
    for (int id : ids) plain->SetInt(CreatedKey(id), 1);
  }
  // What a fresh open reads: what was committed.
  std::optional<std::string> CommittedOrder() {
    // A failed open and a missing key both give nullopt, while a saved empty order gives an empty
    // string.
    auto again = engine::PlainStore::Open(dir.Path());
    if (!again.ok() || !(*again)->HasKey(roster_keys::kCharacterViewSort)) return std::nullopt;
    return (*again)->GetString(roster_keys::kCharacterViewSort);
  }

  // Declared before the store, so it is destroyed after it: members go in reverse order.
  testsupport::TempDir dir;
  std::unique_ptr<engine::PlainStore> plain;
};

// Panels are the open slots plus 30, plus one gift panel while not full: 5 + 30 + 1 = 36, but 15 +
// 30 = 45 with ten gifts. Counting stops at the first closed slot, so gifts 6 and 7 add nothing
// while 5 is closed. Fullness does not follow from the total alone: an allowance of 80 is cut to
// 58 slots, and the flag stays false.
TEST_F(RosterStore, OpenSlotsPanelsAndTheFullFlagFollowTheUnlockKeys) {
  struct Case {
    const char* what;
    int freeCount;
    std::vector<int> unlocked;  // slots opened by gifts before the refresh
    int u;
    int panels;  // open panels, plus the gift panel while not full
    bool full;
  };
  const Case cases[] = {
      {"the start allowance only", 5, {}, 5, 36, false},
      {"one gift", 5, {5}, 6, 37, false},
      {"a gap stops the count", 5, {6, 7}, 5, 36, false},
      {"ten gifts fill it", 5, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 15, 45, true},
      {"nothing free", 0, {}, 0, 31, false},
      // Ids beyond 99 would be the neighbours': the allowance is kept below that.
      {"too generous an allowance", 80, {}, 58, 89, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one store; keys left from the previous case would be counted in this one.
    plain->DeleteAll();
    for (int n : c.unlocked) plain->SetInt(UnlockSlotKey(n), 1);
    const RosterLayout layout = RefreshRoster(*plain, c.freeCount);
    EXPECT_EQ(layout.numberUnlockedInFact, c.u);
    EXPECT_EQ(layout.numberOfCharacterUnlocked, c.u + 30);
    EXPECT_EQ(layout.panelCount, c.panels);
    EXPECT_EQ(layout.isAdsUnlockFull, c.full);
    // Panels count from zero, so this index is the first after the characters: 35 when five slots
    // are open.
    EXPECT_EQ(layout.IsGiftPanel(c.u + 30), !c.full);
    EXPECT_EQ(layout.listId.size(), static_cast<std::size_t>(c.u + 32));
    EXPECT_LE(layout.listId.back(), roster_keys::kLastCreatedId);
    // The case set only gift keys, so a 1 here was written by the refresh itself.
    for (int n = 0; n < std::min(c.freeCount, 58); ++n) EXPECT_EQ(plain->GetInt(UnlockSlotKey(n)), 1) << n;
  }
}

TEST_F(RosterStore, CreatedCharactersComeFirstInTheSavedOrderOnlyWhenItIsExactlyThem) {
  struct Case {
    const char* what;
    const char* saved;  // nullptr: no order saved
    std::vector<int> front;
    const char* stored;
  };
  // Created: 2, 5 and 9.
  const Case cases[] = {
      {"no order yet", nullptr, {2, 5, 9}, "2,5,9"},
      {"an order of the same ids", "9,2,5", {9, 2, 5}, "9,2,5"},
      {"the same length but another id", "9,2,7", {2, 5, 9}, "2,5,9"},
      {"an id twice", "9,9,2", {2, 5, 9}, "2,5,9"},
      {"one missing", "9,2", {2, 5, 9}, "2,5,9"},
      {"a piece that is not a number", "9,x,5", {2, 5, 9}, "2,5,9"},
      {"an empty piece", "9,,2", {2, 5, 9}, "2,5,9"},
      {"a trailing comma", "9,2,5,", {2, 5, 9}, "2,5,9"},
      {"a number too big for an int", "9,2,99999999999", {2, 5, 9}, "2,5,9"},
      {"a sign", "9,+2,5", {2, 5, 9}, "2,5,9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plain->DeleteAll();
    Create({2, 5, 9});
    if (c.saved != nullptr) plain->SetString(roster_keys::kCharacterViewSort, c.saved);
    const RosterLayout layout = RefreshRoster(*plain, 5);
    // The comparison below takes the first three ids as the created ones, so a wrong count ends
    // the test here.
    ASSERT_EQ(layout.createdCount, 3);
    EXPECT_EQ(std::vector<int>(layout.listId.begin(), layout.listId.begin() + 3), c.front);
    // Nothing in this test saves, so the refresh must commit the order, whether it was accepted or
    // replaced by the ascending one.
    EXPECT_EQ(CommittedOrder().value_or("<none>"), c.stored);
    // Every id shows on one panel only, so a delete never hits the wrong slot.
    std::vector<int> sorted = layout.listId;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  }
}

TEST_F(RosterStore, TheOrderStringRoundTripsAndRejectsWhatItCannotRead) {
  EXPECT_EQ(roster_keys::IntArrayToString({}), "");
  EXPECT_EQ(roster_keys::IntArrayToString({2, 5}), "2,5");
  // Empty text is a valid empty list, unlike an empty piece beside a comma, which makes the whole
  // string unreadable.
  EXPECT_EQ(roster_keys::StringToIntArray(""), std::vector<int>{});
  EXPECT_EQ(roster_keys::StringToIntArray("12,0,7"), (std::vector<int>{12, 0, 7}));
  for (const char* bad : {",", "1,", ",1", "1 ,2", "a", "1;2", "-", "1e2"}) {
    EXPECT_FALSE(roster_keys::StringToIntArray(bad).has_value()) << bad;
  }
}

TEST_F(RosterStore, TheOrderListAddsOnceAndRemovesTheFirstOccurrence) {
  roster_keys::AddIndexToOrderListCharacter(*plain, 4, true);
  roster_keys::AddIndexToOrderListCharacter(*plain, 1, true);
  roster_keys::AddIndexToOrderListCharacter(*plain, 4, true);
  EXPECT_EQ(plain->GetString(roster_keys::kCharacterViewSort), "4,1");
  roster_keys::AddIndexToOrderListCharacter(*plain, 7, false);  // not there: nothing written
  EXPECT_EQ(plain->GetString(roster_keys::kCharacterViewSort), "4,1");
  roster_keys::AddIndexToOrderListCharacter(*plain, 4, false);
  roster_keys::AddIndexToOrderListCharacter(*plain, 1, false);
  // The last one gone leaves the empty order, not a missing one.
  EXPECT_TRUE(plain->HasKey(roster_keys::kCharacterViewSort));
  EXPECT_EQ(plain->GetString(roster_keys::kCharacterViewSort), "");
  // An unreadable order counts as empty.
  plain->SetString(roster_keys::kCharacterViewSort, "x");
  // The unreadable text is replaced, not extended.
  roster_keys::AddIndexToOrderListCharacter(*plain, 3, true);
  EXPECT_EQ(plain->GetString(roster_keys::kCharacterViewSort), "3");
}

TEST_F(RosterStore, AnIdWithoutAPanelScrollsToAPanelThatExists) {
  Create({2, 5});
  const RosterLayout layout = RefreshRoster(*plain, 5);
  EXPECT_EQ(layout.GetIndexFromID(5), 1);
  EXPECT_EQ(layout.GetIndexFromID(2), 0);
  // Id 2 takes index 0, and the 0 that stood there goes to index 2.
  EXPECT_EQ(layout.GetIndexFromID(0), 2) << "moved aside by the swap";
  // Ids without a panel are clamped to the ends: 98 gives the last panel, -3 the first.
  EXPECT_EQ(layout.GetIndexFromID(98), layout.panelCount - 1);
  EXPECT_EQ(layout.GetIndexFromID(-3), 0);
}

TEST_F(RosterStore, AGiftAlwaysOpensTheNextSlotAndIsCommitted) {
  // This opens slots 0 to 4 in the store, so the first gift finds 5 as the next closed one.
  RefreshRoster(*plain, 5);
  EXPECT_EQ(UnlockNextSlot(*plain), 5);
  EXPECT_EQ(UnlockNextSlot(*plain), 6);
  auto again = engine::PlainStore::Open(dir.Path());
  ASSERT_TRUE(again.ok());
  EXPECT_EQ((*again)->GetInt(UnlockSlotKey(6)), 1);
  // Five allowance slots and two gifts make 7, counted from what the second store read.
  EXPECT_EQ(RefreshRoster(**again, 5).numberUnlockedInFact, 7);
}

}  // namespace
