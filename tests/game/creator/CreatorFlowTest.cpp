/*
 * Plays the Customize scene through taps on named buttons and compares the view, the preview
 * character and the roster with the saved keys. What has to survive is read by a second game on
 * the same folder, or by a second store opened beside the running one, so a value that is merely
 * in memory does not pass. Gift tests put their own request handler in place, keep the callback it
 * receives and call it at a moment of their choosing. One test starts in a room instead and
 * follows the way to the creator and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "game/characters/Skin.h"
#include "game/creator/CreatorRewards.h"
#include "game/creator/MultiCharacterSelection.h"
#include "game/creator/RosterKeys.h"
#include "game/creator/SceneSocialControl.h"
#include "game/creator/SkinCustom.h"
#include "game/creator/SkinCustom_View.h"
#include "tests/game/scenes/FlowFixture.h"
#include "tests/support/TestSupport.h"

// "Customize" on the shipped content, played with taps: making a character, dressing it, gifts,
// the grid's rebuilds and deleting.
namespace {

// One running game with Customize open, plus shortcuts to its parts. The accessors look things up
// at each call and do not check for null, so they need that scene to be open.
class Creator {
 public:
  explicit Creator(const std::filesystem::path& data) : game(data, "Customize", PLUMVALE_BUILT_ASSETS) {
    game.Run(0.5);
  }

  SkinCustom_View& View() { return *SkinCustom_View::OpenIn(game.Eng()); }
  MultiCharacterSelection& Roster() { return *MultiCharacterSelection::OpenIn(game.Eng()); }
  SkeletonSkinHandle& Preview() { return *View().Preview()->skinHandle; }
  engine::PlainStore& Plain() { return game.Play().Plain(); }
  // Taps and lets the grid settle (pop-out, rebuild, snap).
  bool Tap(std::string_view name, double settle = 0.6) {
    // The result is that of the tap alone, and the game runs on even when nothing was hit. Pass 0
    // for `settle` to make the next tap follow at once.
    const bool tapped = game.Tap(name);
    game.Run(settle);
    return tapped;
  }
  // The grid's buttons as shown.
  std::vector<ButtonSkinEquip*> Grid() {
    // Buttons of the previous grid can still be among the children while they wait to be
    // destroyed, so those are skipped along with hidden ones. The pointers are good until the next
    // rebuild; fetch the grid again after a tap.
    std::vector<ButtonSkinEquip*> out;
    for (const auto& child : View().parentContent->Children()) {
      if (child->IsMarkedForDestroy() || !child->ActiveSelf()) continue;
      if (auto* b = child->GetComponent<ButtonSkinEquip>()) out.push_back(b);
    }
    return out;
  }
  // The grid position of the first button that is (not) locked, or -1.
  int FindItem(bool locked) {
    // The position doubles as the button's name for a tap: a result of 2 means "Item2".
    const auto grid = Grid();
    for (std::size_t i = 0; i < grid.size(); ++i) {
      if (grid[i]->IsUnlocked() != locked) return static_cast<int>(i);
    }
    return -1;
  }
  // The game dies: nothing not yet committed reaches the files.
  void Kill() {
    Plain().Abandon();
    game.Play().Secure().Abandon();
  }

  // Open to the tests for taps without settling time and for running the clock on its own.
  FlowGame game;
};

// Compares worn skins, colours and size; anything else a look may contain is not considered here.
bool SameLook(const CharacterLook& a, const CharacterLook& b) {
  return a.skinSlots == b.skinSlots && a.skinColor == b.skinColor && a.currentSize == b.currentSize;
}

// Makes a friend, gives it a tone, a size and a hat, goes back to the roster and kills the game. A
// second game on the same folder must show the same look. The inner block ends the first game
// before the second one starts.
TEST(CreatorFlow, ANewFriendMadeFromScratchKeepsItsLookAfterAKill) {
  testsupport::TempDir data;
  CharacterLook made;
  {
    Creator c(data.Path());
    ASSERT_TRUE(c.Tap("Panel0"));
    // Opening the creator on an empty slot creates it and commits that at once.
    EXPECT_EQ(c.Plain().GetInt(roster_keys::CreatedKey(0)), 1);
    EXPECT_EQ(c.Plain().GetString(roster_keys::kCharacterViewSort), "0");
    ASSERT_TRUE(c.Tap("TabTone"));
    // Item3 is the fourth button, so at least four are needed. Its position is also the colour
    // number expected in the preview.
    ASSERT_GE(c.Grid().size(), 4u);
    ASSERT_TRUE(c.Tap("Item3"));
    EXPECT_EQ(c.Preview().skinColor[SlotOf(SkinType::Skin)], 3);
    ASSERT_TRUE(c.Tap("TabSize"));
    ASSERT_TRUE(c.Tap("Item2", 1.0));
    EXPECT_EQ(c.Preview().currentSize, 2);
    ASSERT_TRUE(c.Tap("TabHat"));
    const int free = c.FindItem(false);
    ASSERT_GE(free, 0);
    // The name is copied before the tap, because the button it comes from may be replaced when the
    // grid is rebuilt.
    const std::string hat = c.Grid()[static_cast<std::size_t>(free)]->thisSkin;
    ASSERT_TRUE(c.Tap("Item" + std::to_string(free)));
    EXPECT_EQ(c.Preview().skinSlots[SlotOf(SkinType::Hat)], hat);
    // Taken from the preview while the creator is still open; this is what the restarted game is
    // measured against.
    made = c.Preview().CurrentLook();
    ASSERT_TRUE(c.Tap("Creator/ButtonBack", 1.0));
    EXPECT_TRUE(c.Roster().node().ActiveInHierarchy());
    c.Kill();
  }
  Creator again(data.Path());
  ASSERT_FALSE(again.Roster().panels.empty());
  CharacterButton* panel = again.Roster().panels[0].Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->id, 0);
  ASSERT_NE(panel->character.Get(), nullptr) << "the slot shows its character, not the create button";
  EXPECT_TRUE(SameLook(panel->character->skinHandle->CurrentLook(), made));
}

// Earning a gift must unlock the item by its key and not through the button that asked, since the
// grid may have been rebuilt in between. The test holds back the callback, changes tab, earns, and
// then wears the hat.
TEST(CreatorFlow, ALockedItemOpensThroughTheGiftEvenWhenItsButtonIsGone) {
  testsupport::TempDir data;
  Creator c(data.Path());
  std::function<void()> earn;
  // Starts as the other kind, so the check for UnlockSkin below can pass only if the request
  // really came in.
  CreatorRewards::Kind asked = CreatorRewards::Kind::UnlockSlot;
  std::string key;
  CreatorRewards::Of(c.game.Eng()).request = [&](CreatorRewards::Kind kind, std::string unlockKey,
                                                 std::function<void()> onEarned) {
    asked = kind;
    key = std::move(unlockKey);
    earn = std::move(onEarned);
  };
  ASSERT_TRUE(c.Tap("Panel0"));
  ASSERT_TRUE(c.Tap("TabHat"));
  const int locked = c.FindItem(true);
  ASSERT_GE(locked, 0) << "the catalogue has gift hats";
  ButtonSkinEquip* button = c.Grid()[static_cast<std::size_t>(locked)];
  const std::string hat = button->thisSkin;
  EXPECT_TRUE(button->adsIcon->ActiveSelf()) << "the gift mark";
  const std::string before = c.Preview().skinSlots[SlotOf(SkinType::Hat)];
  ASSERT_TRUE(c.Tap("Item" + std::to_string(locked)));
  // Filled by the handler above, so a callable value shows that the tap asked for the gift.
  ASSERT_TRUE(earn);
  EXPECT_EQ(asked, CreatorRewards::Kind::UnlockSkin);
  EXPECT_EQ(key, "CustomUnlock_Ads_" + hat);
  EXPECT_EQ(c.Preview().skinSlots[SlotOf(SkinType::Hat)], before) << "not worn before the gift is earned";
  // The grid is rebuilt on another tab before the gift arrives: the button asked for is gone.
  ASSERT_TRUE(c.Tap("TabShoes"));
  earn();
  Skin item;
  item.skeletonSkin = hat;
  item.condition = std::string(Skin::kConditionAds);
  // A second store on the same folder sees what has been written to disk, not what the running
  // game holds in memory. The Skin is put together by hand just to obtain the key the item is
  // unlocked under.
  auto reopened = engine::PlainStore::Open(data.Path());
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ((*reopened)->GetInt(item.UnlockKey()), 1) << "committed when earned";
  ASSERT_TRUE(c.Tap("TabHat"));
  // The same position is used again: unlocking is not expected to reorder the grid, and the hat's
  // name is confirmed after the tap.
  EXPECT_FALSE(c.Grid()[static_cast<std::size_t>(locked)]->adsIcon->ActiveSelf());
  ASSERT_TRUE(c.Tap("Item" + std::to_string(locked)));
  EXPECT_EQ(c.Preview().skinSlots[SlotOf(SkinType::Hat)], hat);
}

// Five tabs are tapped with no time between them, so each tap comes before the last grid has
// settled. After one second there may be no leftovers from the earlier tabs.
TEST(CreatorFlow, SwitchingTabsQuicklyLeavesOnlyTheLastKindInTheGrid) {
  testsupport::TempDir data;
  Creator c(data.Path());
  ASSERT_TRUE(c.Tap("Panel0"));
  for (const char* tab : {"TabEye", "TabHat", "TabShoes", "TabJacket", "TabMouth"}) ASSERT_TRUE(c.Tap(tab, 0.0));
  c.game.Run(1.0);
  const auto grid = c.Grid();
  ASSERT_FALSE(grid.empty());
  for (ButtonSkinEquip* b : grid) EXPECT_EQ(SkinList::GetSkinType(b->thisSkin), SkinType::Mouth) << b->thisSkin;
  const SkinList* list = SkinCustom::OpenIn(c.game.Eng())->Catalogue();
  // The kind check above would not notice doubled or missing buttons, so the number is compared
  // with the catalogue's as well.
  EXPECT_EQ(grid.size(), list->GetListSkinOfType(SkinType::Mouth, false, false).size());
  EXPECT_EQ(c.View().currentType, SkinType::Mouth);
}

// Follows three parts of the view that depend on the chosen tab: the special swatches, the colour
// frame and the take-off button. Then takes a jumpsuit off and checks what replaces it.
TEST(CreatorFlow, TheSpecialHairSwatchesShowOnlyWithHairAndTakingOffIsOfferedWhereItMayBe) {
  testsupport::TempDir data;
  Creator c(data.Path());
  ASSERT_TRUE(c.Tap("Panel0"));
  // Counts the special swatches that exist and are switched on: two are expected on the hair tab,
  // none on the eye tab.
  const auto specials = [&] {
    int shown = 0;
    for (const auto& s : c.View().specialColorButton) shown += s.IsValid() && s->ActiveSelf() ? 1 : 0;
    return shown;
  };
  ASSERT_TRUE(c.Tap("TabHair"));
  EXPECT_EQ(c.View().currentType, SkinType::HairFront);
  EXPECT_TRUE(c.View().colorFrame->ActiveSelf()) << "the worn hair takes colours";
  EXPECT_EQ(specials(), 2);
  ASSERT_TRUE(c.Tap("TabEye"));
  EXPECT_EQ(specials(), 0);
  // The eyes cannot be taken off; a worn jumpsuit can, and the default shirt and skirt come back.
  for (ButtonSkinEquip* b : c.Grid()) EXPECT_FALSE(b->unEquipButton->ActiveSelf());
  ASSERT_TRUE(c.Tap("TabJumpsuit"));
  ASSERT_TRUE(c.Tap("Item0"));
  // Fetched after the tap, since putting the jumpsuit on may have rebuilt the grid.
  ButtonSkinEquip* worn = c.Grid()[0];
  ASSERT_TRUE(worn->unEquipButton->ActiveSelf());
  ASSERT_TRUE(c.Tap("Item0/TakeOff"));
  EXPECT_EQ(c.Preview().skinSlots[SlotOf(SkinType::Jumpsuit)], "");
  // Compared with the preview's own defaults, so the test does not depend on which shirt and skirt
  // those are.
  EXPECT_EQ(c.Preview().skinSlots[SlotOf(SkinType::Shirt)], c.Preview().skinDefault[SlotOf(SkinType::Shirt)]);
  EXPECT_EQ(c.Preview().skinSlots[SlotOf(SkinType::Skirt)], c.Preview().skinDefault[SlotOf(SkinType::Skirt)]);
}

// Runs the deletion three ways: confirmed too quickly, declined, and confirmed after a pause. The
// friend must survive the first two, and the third must reach the disk.
TEST(CreatorFlow, DeletingAsksFirstAndAQuickSecondTapDeletesNothing) {
  testsupport::TempDir data;
  Creator c(data.Path());
  ASSERT_TRUE(c.Tap("Panel0"));
  ASSERT_TRUE(c.Tap("Creator/ButtonBack", 1.0));
  ASSERT_TRUE(c.Roster().deleteButton->ActiveSelf());
  // Tapped through the game itself, without the usual settling time, so that "Yes" follows with no
  // time in between.
  ASSERT_TRUE(c.game.Tap("ButtonDelete"));
  EXPECT_TRUE(c.Roster().deleteConfirm->ActiveSelf());
  c.game.Tap("Yes");  // at once: the confirm button is still asleep
  EXPECT_EQ(c.Plain().GetInt(roster_keys::CreatedKey(0)), 1);
  ASSERT_TRUE(c.Tap("No"));
  EXPECT_FALSE(c.Roster().deleteConfirm->ActiveSelf());
  EXPECT_EQ(c.Plain().GetInt(roster_keys::CreatedKey(0)), 1);

  // One second of settling gives the confirm button time to wake up, so this "Yes" counts.
  ASSERT_TRUE(c.Tap("ButtonDelete", 1.0));
  ASSERT_TRUE(c.Tap("Yes", 1.0));
  auto reopened = engine::PlainStore::Open(data.Path());
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ((*reopened)->GetInt(roster_keys::CreatedKey(0)), 0);
  // The fallback "missing" tells an absent key from an empty one: the list must have been written,
  // with nobody left in it.
  EXPECT_EQ((*reopened)->GetString(roster_keys::kCharacterViewSort, "missing"), "");
  EXPECT_EQ(c.Roster().SelectedPanel(), 0) << "back on the same panel";
  EXPECT_FALSE(c.Roster().deleteButton->ActiveSelf());
  EXPECT_TRUE(c.Roster().panels[0]->createButton->ActiveSelf());
}

}  // namespace

namespace {

// The gift may already have been recorded under its key when the callback runs. Earning must then
// still show the new slot, without taking the filled key as a reason to open the one after it.
TEST(CreatorFlow, TheGiftPanelOpensTheNextSlotOnceEvenIfTheFlowAlreadyWroteIt) {
  testsupport::TempDir data;
  Creator c(data.Path());
  std::function<void()> earn;
  std::string key;
  CreatorRewards::Of(c.game.Eng()).request = [&](CreatorRewards::Kind kind, std::string unlockKey,
                                                 std::function<void()> onEarned) {
    EXPECT_EQ(kind, CreatorRewards::Kind::UnlockSlot);
    key = std::move(unlockKey);
    earn = std::move(onEarned);
  };
  MultiCharacterSelection& roster = c.Roster();
  // The gift panel is the last one, at index panelCount - 1. The count is remembered so that
  // exactly one more can be expected at the end.
  const int panels = roster.layout.panelCount;
  ASSERT_TRUE(roster.layout.IsGiftPanel(panels - 1));
  roster.ScrollToCharacter(panels - 1);
  c.game.Run(1.0);
  ASSERT_TRUE(c.Tap("Panel" + std::to_string(panels - 1)));
  ASSERT_TRUE(earn) << "the chosen gift panel asks for the gift";
  EXPECT_EQ(key, "UnlockCharacterSlot_5");
  // A reward flow that keeps the key itself has written it before calling back.
  c.Plain().SetInt(key, 1);
  // The key was set in memory without a save, so finding it in the reopened store shows that
  // earning committed it.
  earn();
  c.game.Run(0.5);
  auto reopened = engine::PlainStore::Open(data.Path());
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ((*reopened)->GetInt("UnlockCharacterSlot_5"), 1);
  EXPECT_EQ((*reopened)->GetInt("UnlockCharacterSlot_6"), 0) << "one gift, one slot";
  // Looked up afresh instead of through `roster`, which was taken before the panels changed.
  EXPECT_EQ(MultiCharacterSelection::OpenIn(c.game.Eng())->layout.panelCount, panels + 1);
}

}  // namespace

namespace {

// Unlike the first test, nobody taps Back here: the change has to be saved by the tap on the
// swatch itself, not on leaving the creator.
TEST(CreatorFlow, AChangeIsKeptEvenWhenTheGameDiesInTheCreator) {
  testsupport::TempDir data;
  {
    Creator c(data.Path());
    ASSERT_TRUE(c.Tap("Panel0"));
    ASSERT_TRUE(c.Tap("TabTone"));
    ASSERT_TRUE(c.Tap("Item4"));
    ASSERT_EQ(c.Preview().skinColor[SlotOf(SkinType::Skin)], 4);
    c.Kill();
  }
  Creator again(data.Path());
  ASSERT_FALSE(again.Roster().panels.empty());
  CharacterButton* panel = again.Roster().panels[0].Get();
  ASSERT_NE(panel->character.Get(), nullptr);
  EXPECT_EQ(panel->character->skinHandle->skinColor[SlotOf(SkinType::Skin)], 4);
}

}  // namespace

namespace {

// Checks that the way from a room carries the friend along and remembers where it started. Friend
// 2 is used because a creator that simply opened on the first slot would show 0.
TEST(CreatorFlow, TheRoomsCustomizeButtonOpensTheCreatorOnTheFriendInViewAndBackLeadsHome) {
  testsupport::TempDir data;
  FlowGame game(data.Path(), "GameRoom1", PLUMVALE_BUILT_ASSETS);
  // Just the created key is set: the friend exists but stands in no room, so the call-in below
  // brings it in.
  game.Play().Plain().SetInt(roster_keys::CreatedKey(2), 1);
  // The call-in is refused while the room is still loading, so the test waits for that first, for
  // 20 seconds at most.
  ASSERT_TRUE(game.RunUntil([&] { return game.Play().IsRoomLoaded(); }, 20.0));
  SceneSocialControl* cast = SceneSocialControl::OpenIn(game.Eng());
  ASSERT_NE(cast, nullptr);
  ASSERT_EQ(cast->AddCharacterOnScene(2), SceneSocialControl::CallIn::Started);
  game.Run(1.0);
  ASSERT_TRUE(game.Tap("ButtonCustomize"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Scene() == "Customize"; }, 5.0));
  game.Run(0.5);
  // Looked up after the scene change, as the view belongs to Customize and not to the room.
  SkinCustom_View* view = SkinCustom_View::OpenIn(game.Eng());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->Preview(), nullptr);
  EXPECT_EQ(view->Preview()->idCharacter, 2);
  EXPECT_TRUE(view->previewParent->ActiveInHierarchy());
  // Back twice: the creator to the roster, the roster to the room it came from.
  ASSERT_TRUE(game.Tap("Creator/ButtonBack"));
  game.Run(0.5);
  ASSERT_TRUE(game.Tap("Roster/ButtonBack"));
  // The scene's name alone is not enough: the room must also have finished loading again.
  EXPECT_TRUE(game.RunUntil([&] { return game.Scene() == "GameRoom1" && game.Play().IsRoomLoaded(); }, 20.0));
}

}  // namespace
