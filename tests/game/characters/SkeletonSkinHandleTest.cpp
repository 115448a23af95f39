/*
 * Tests how a figure's look is chosen, assembled, coloured, sized, saved and repacked, through the
 * handle's public calls and fields. Most tests make a figure, give it the default look, change it,
 * and then compare the stored slots with the sprites and colours the skeleton really shows.
 * Keeping those two apart matters, since variants and face swaps alter what is drawn but not what
 * is stored. Expected colours come from the fixture's catalogue, and saved values are read from
 * the plain preference store.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Sprites.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/SkeletonSkinHandle.h"
#include "tests/game/characters/LookFixture.h"

namespace {

using looktest::LookTest;

// The colour a slot has when no tint applies, so the item shows as it was drawn.
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::size_t kShirt = SlotOf(SkinType::Shirt);
constexpr std::size_t kJacket = SlotOf(SkinType::Jacket);
constexpr std::size_t kSkirt = SlotOf(SkinType::Skirt);
constexpr std::size_t kJumpsuit = SlotOf(SkinType::Jumpsuit);

// Joins the four clothing slots so that one comparison covers them all. Empty slots leave bare
// bars: a jumpsuit alone reads "|||Jumpsuit/Jumpsuit1".
std::string ClothesOf(const SkeletonSkinHandle& h) {
  return h.skinSlots[kShirt] + "|" + h.skinSlots[kJacket] + "|" + h.skinSlots[kSkirt] + "|" + h.skinSlots[kJumpsuit];
}

// A jumpsuit and separates exclude each other. Putting on a separate clears the jumpsuit and fills
// the other empty separates from the defaults; putting on a jumpsuit clears all three. Taking the
// jumpsuit off brings back shirt and skirt but no jacket, and taking only the jacket off fills
// nothing in.
TEST_F(LookTest, EquippingClothesKeepsJumpsuitsAndSeparatesApart) {
  struct Case {
    const char* what;
    // What is worn just before the call. In "a shirt keeps the worn skirt" the jacket starts empty
    // and ends as Jacket/Jacket1, so equipping a shirt fills that gap, while equipping a hat
    // leaves such gaps alone.
    std::array<const char*, 4> worn;  // shirt, jacket, skirt, jumpsuit
    SkinType type;
    const char* item;
    const char* expected;  // shirt|jacket|skirt|jumpsuit
  };
  // Defaults: Shirt/Shirt1, Jacket/Jacket1, Skirt/Skirt1.
  const Case cases[] = {
      {"a shirt over a jumpsuit",
       {"", "", "", "Jumpsuit/Jumpsuit1"},
       SkinType::Shirt,
       "Shirt/Shirt2",
       "Shirt/Shirt2|Jacket/Jacket1|Skirt/Skirt1|"},
      {"a skirt over a jumpsuit",
       {"", "", "", "Jumpsuit/Jumpsuit1"},
       SkinType::Skirt,
       "Skirt/Skirt2",
       "Shirt/Shirt1|Jacket/Jacket1|Skirt/Skirt2|"},
      {"a jacket over a jumpsuit",
       {"", "", "", "Jumpsuit/Jumpsuit1"},
       SkinType::Jacket,
       "Jacket/Jacket1",
       "Shirt/Shirt1|Jacket/Jacket1|Skirt/Skirt1|"},
      {"a shirt keeps the worn skirt",
       {"Shirt/Shirt1", "", "Skirt/Skirt2", ""},
       SkinType::Shirt,
       "Shirt/Shirt2",
       "Shirt/Shirt2|Jacket/Jacket1|Skirt/Skirt2|"},
      {"a jumpsuit over separates",
       {"Shirt/Shirt2", "Jacket/Jacket1", "Skirt/Skirt2", ""},
       SkinType::Jumpsuit,
       "Jumpsuit/Jumpsuit1",
       "|||Jumpsuit/Jumpsuit1"},
      {"taking the jumpsuit off",
       {"", "", "", "Jumpsuit/Jumpsuit1"},
       SkinType::Jumpsuit,
       "",
       "Shirt/Shirt1||Skirt/Skirt1|"},
      {"taking the jacket off",
       {"Shirt/Shirt2", "Jacket/Jacket1", "Skirt/Skirt2", ""},
       SkinType::Jacket,
       "",
       "Shirt/Shirt2||Skirt/Skirt2|"},
      {"a hat leaves the clothes", {"Shirt/Shirt2", "", "", ""}, SkinType::Hat, "Hat/Hat1", "Shirt/Shirt2|||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkeletonSkinHandle& h = MakeFigure(c.what);
    h.SetDefaultSkin();
    // Writing the slots directly changes only the stored names; the figure shows them once Equip
    // assembles the look again.
    h.skinSlots[kShirt] = c.worn[0];
    h.skinSlots[kJacket] = c.worn[1];
    h.skinSlots[kSkirt] = c.worn[2];
    h.skinSlots[kJumpsuit] = c.worn[3];
    h.Equip(c.item, c.type);
    EXPECT_EQ(ClothesOf(h), c.expected);
    // Holds for the two rows that take something off as well, where the item is "" and the slot
    // must end up empty.
    EXPECT_EQ(h.skinSlots[SlotOf(c.type)], c.item);
    // The figure wears what the slots say.
    EXPECT_EQ(SpriteIn(h, "Jumpsuit").empty(), h.skinSlots[kJumpsuit].empty());
    // Only emptiness is compared, since the slot holds a skin name such as "Shirt/Shirt2" and the
    // figure a sprite name such as "Shirt-Shirt2.Shirt_Body".
    EXPECT_EQ(SpriteIn(h, "Shirt_Body").empty(), h.skinSlots[kShirt].empty());
  }
}

// Assembly yields two named skins: the base one that CharacterSkin() returns, and the combined one
// that the skeleton actually wears.
TEST_F(LookTest, AssemblesTheBaseAndCombinedSkinsFromTheWornSlots) {
  SkeletonSkinHandle& h = MakeFigure();
  h.SetDefaultSkin();
  ASSERT_NE(h.CharacterSkin(), nullptr);
  EXPECT_EQ(h.CharacterSkin()->Name(), "character-base");
  ASSERT_NE(h.Skeleton()->GetSkin(), nullptr);
  EXPECT_EQ(h.Skeleton()->GetSkin()->Name(), "character-combined");
  EXPECT_EQ(SpriteIn(h, "Body"), "Body-Body.Body");
  EXPECT_EQ(SpriteIn(h, "Eye_Iris_L"), "Eye-Eye1.Eye_Iris_L");
  EXPECT_EQ(SpriteIn(h, "Hat"), "");  // an empty slot adds nothing
  // A name the skeleton lacks (the art changed since it was saved) is skipped.
  h.Equip("Hat/Gone", SkinType::Hat);
  // The unknown hat shows nothing and the rest of the look is still assembled, as the body check
  // after it confirms.
  EXPECT_EQ(SpriteIn(h, "Hat"), "");
  EXPECT_EQ(SpriteIn(h, "Body"), "Body-Body.Body");
}

// One index carries several meanings. For the body it is a tone from 0 to 5, and anything outside
// that is tone 0. For a colourable item 0 to 11 is a tint, 100 means none, and above 100 the
// excess names a drawn variant: 103 turns Hair_Front1_Fill into Hair_Front1_3. An index that fits
// none of these shows the plain item in white.
TEST_F(LookTest, ColourIndicesTintVariantOrLeaveTheItemAsDrawn) {
  // Looks the colour up in the catalogue, so the rows name an index and stay right if the authored
  // colours change.
  const auto tint = [&](std::size_t k) { return catalogue->colorList[k]; };
  const auto tone = [&](std::size_t k) { return catalogue->colorBodyList[k]; };
  struct Case {
    const char* what;
    SkinType slot;
    const char* item;
    std::int32_t index;
    const char* shownSlot;
    const char* sprite;
    engine::Color color;
  };
  // The limits are tested on both sides: 12 is the first index past the tints, 99 the last one
  // before "none", and 150 asks for a variant that the skeleton does not have.
  const Case cases[] = {
      {"tone 2", SkinType::Skin, "Body/Body", 2, "Body", "Body-Body.Body", tone(2)},
      {"a tone past the tones is tone 0", SkinType::Skin, "Body/Body", 6, "Body", "Body-Body.Body", tone(0)},
      {"a negative tone is tone 0", SkinType::Skin, "Body/Body", -3, "Body", "Body-Body.Body", tone(0)},
      {"tint 3 on colourable hair", SkinType::HairFront, "Hair_Front/Hair_Front1_Fill", 3, "Hair_Front",
       "Hair_Front-Hair_Front1_Fill.Hair_Front", tint(3)},
      {"tint 0", SkinType::HairFront, "Hair_Front/Hair_Front1_Fill", 0, "Hair_Front",
       "Hair_Front-Hair_Front1_Fill.Hair_Front", tint(0)},
      {"100 is neither tint nor variant", SkinType::HairFront, "Hair_Front/Hair_Front1_Fill", 100, "Hair_Front",
       "Hair_Front-Hair_Front1_Fill.Hair_Front", kWhite},
      {"103 wears variant 3 untinted", SkinType::HairFront, "Hair_Front/Hair_Front1_Fill", 103, "Hair_Front",
       "Hair_Front-Hair_Front1_3.Hair_Front", kWhite},
      {"101 wears variant 1", SkinType::HairBack, "Hair_Back/Hair_Back1_Fill", 101, "Hair_Back",
       "Hair_Back-Hair_Back1_1.Hair_Back", kWhite},
      {"a variant not drawn wears the plain item", SkinType::HairFront, "Hair_Front/Hair_Front1_Fill", 150,
       "Hair_Front", "Hair_Front-Hair_Front1_Fill.Hair_Front", kWhite},
      {"a tint past the tints is none", SkinType::HairFront, "Hair_Front/Hair_Front1_Fill", 12, "Hair_Front",
       "Hair_Front-Hair_Front1_Fill.Hair_Front", kWhite},
      {"99 names no tint", SkinType::HairFront, "Hair_Front/Hair_Front1_Fill", 99, "Hair_Front",
       "Hair_Front-Hair_Front1_Fill.Hair_Front", kWhite},
      {"a negative tint is none", SkinType::HairFront, "Hair_Front/Hair_Front1_Fill", -1, "Hair_Front",
       "Hair_Front-Hair_Front1_Fill.Hair_Front", kWhite},
      {"an item that is not colourable keeps its colours", SkinType::Skirt, "Skirt/Skirt2", 3, "Skirt",
       "Skirt-Skirt2.Skirt", kWhite},
      {"a colourable shirt", SkinType::Shirt, "Shirt/Shirt1", 5, "Shirt_Body", "Shirt-Shirt1.Shirt_Body", tint(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkeletonSkinHandle& h = MakeFigure(c.what);
    h.SetDefaultSkin();
    h.Equip("", SkinType::Jacket);
    // The item goes on before its index is given, because the same number can be a tint on one
    // item and without effect on another: 3 tints the Fill hair but leaves Skirt/Skirt2 white.
    h.Equip(c.item, c.slot);
    h.ChangeColor(c.index, c.slot);
    EXPECT_EQ(h.skinSlots[SlotOf(c.slot)], c.item);  // the variant is worn, not stored
    // The shirt row looks at Shirt_Body, a slot that stays visible even under a jacket.
    EXPECT_EQ(SpriteIn(h, c.shownSlot), c.sprite);
    EXPECT_EQ(SlotNamed(h, c.shownSlot).GetColor(), c.color);
  }
}

// Eye/Eye1 is colourable and fills four slots, yet the tint must reach only the two irises. A tint
// applied to the whole item would colour the whites too.
TEST_F(LookTest, AnEyeColourTintsTheIrisesOnly) {
  SkeletonSkinHandle& h = MakeFigure();
  h.SetDefaultSkin();
  h.ChangeColor(4, SkinType::Eye);
  EXPECT_EQ(SlotNamed(h, "Eye_White_L").GetColor(), kWhite);
  EXPECT_EQ(SlotNamed(h, "Eye_White_R").GetColor(), kWhite);
  EXPECT_EQ(SlotNamed(h, "Eye_Iris_L").GetColor(), catalogue->colorList[4]);
  EXPECT_EQ(SlotNamed(h, "Eye_Iris_R").GetColor(), catalogue->colorList[4]);
}

// Sleeves are hidden through the slot colour: a worn jacket makes the shirt's arm slots fully
// transparent, and taking it off has to restore them. Jacket_Arm has "Arm" in its name too but
// belongs to the jacket, so it stays visible.
TEST_F(LookTest, AJacketHidesTheShirtsSleevesUntilItIsTakenOff) {
  SkeletonSkinHandle& h = MakeFigure();
  h.SetDefaultSkin();                        // shirt and jacket
  h.Equip("Shirt/Shirt2", SkinType::Shirt);  // not colourable: drawn white
  const engine::Color clear{0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(SlotNamed(h, "Shirt_Arm_L").GetColor(), clear);
  EXPECT_EQ(SlotNamed(h, "Shirt_Arm_R").GetColor(), clear);
  EXPECT_EQ(SlotNamed(h, "Shirt_Body").GetColor(), kWhite);  // "Body" slots stay
  EXPECT_EQ(SlotNamed(h, "Jacket_Arm").GetColor(), kWhite);
  h.Equip("", SkinType::Jacket);
  EXPECT_EQ(SlotNamed(h, "Shirt_Arm_L").GetColor(), kWhite);
  EXPECT_EQ(SlotNamed(h, "Shirt_Arm_R").GetColor(), kWhite);
}

TEST_F(LookTest, FaceSwapsAreLaidOverTheLookWithoutChangingIt) {
  SkeletonSkinHandle& h = MakeFigure();
  h.SetDefaultSkin();
  h.ChangeColor(4, SkinType::Eye);
  // Swaps are passed for this assembly only. Eye/EyeClose covers just the two whites, and the
  // stored eye and mouth names must stay as they were.
  h.UpdateCharacterSkin({{SkinType::Eye, "Eye/EyeClose"}, {SkinType::Mouth, "Mouth/MouthTalk"}});
  EXPECT_EQ(SpriteIn(h, "Eye_White_L"), "Eye-EyeClose.Eye_White_L");
  EXPECT_EQ(SpriteIn(h, "Mouth"), "Mouth-MouthTalk.Mouth");
  EXPECT_EQ(h.skinSlots[SlotOf(SkinType::Eye)], "Eye/Eye1");
  EXPECT_EQ(h.skinSlots[SlotOf(SkinType::Mouth)], "Mouth/Mouth1");
  // The tint follows the stored eyes.
  EXPECT_EQ(SlotNamed(h, "Eye_Iris_L").GetColor(), catalogue->colorList[4]);
  // Assembling again without swaps returns to the stored face, so closing a blink or a word needs
  // no memory of the earlier sprites.
  h.UpdateCharacterSkin();
  EXPECT_EQ(SpriteIn(h, "Eye_White_L"), "Eye-Eye1.Eye_White_L");
  EXPECT_EQ(SpriteIn(h, "Mouth"), "Mouth-Mouth1.Mouth");
}

// The chosen index is stored at once, while the scale moves from 1 to 1.25 over many frames. The
// callback marks the arrival, not the request.
TEST_F(LookTest, TheSizeGrowsSmoothlyAndCallsBackOnceWhenReached) {
  SkeletonSkinHandle& h = MakeFigure();
  h.SetDefaultSkin();
  f->engine.RunFrames(2);
  ASSERT_FLOAT_EQ(h.Skeleton()->ScaleX(), 1.0f);
  int calls = 0;
  auto connection = h.sizeChanged.Connect([&] { ++calls; });

  h.SetCharacterSize(2);  // 1.25
  EXPECT_EQ(h.currentSize, 2);
  EXPECT_EQ(calls, 0);
  float previous = h.Skeleton()->ScaleX();
  int frames = 0;
  // The limit of 600 frames ends the loop if the callback never comes; the count check after it
  // then fails instead of the test hanging.
  while (calls == 0 && frames < 600) {
    f->engine.Frame();
    ++frames;
    const float now = h.Skeleton()->ScaleX();
    // The scale may neither step back nor overshoot, and both axes must stay equal on each frame.
    EXPECT_GE(now, previous);
    EXPECT_LE(now, 1.25f);
    EXPECT_FLOAT_EQ(h.Skeleton()->ScaleY(), now);
    // The callback comes at the first step that finds the scale within reach of the target.
    if (calls == 1) {
      // Measured from the scale before this frame, since the final step may already have set the
      // scale to exactly 1.25.
      EXPECT_LE(std::fabs(1.25f - previous), SkeletonSkinHandle::kSizeTolerance);
    }
    previous = now;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_GT(frames, 10);  // smoothly, not at once
  EXPECT_FLOAT_EQ(h.Skeleton()->ScaleX(), 1.25f);
  EXPECT_FALSE(h.IsChangingSize());
  // Runs on for a while to show that the finished routine does not report a second time.
  f->engine.RunFrames(30);
  EXPECT_EQ(calls, 1);

  // A size already reached calls back within the call; so does every re-assembly.
  h.SetCharacterSize(2);
  EXPECT_EQ(calls, 2);
  // Wearing a hat leaves the size alone, but it assembles the look again, and that applies the
  // size and reports once more.
  h.Equip("Hat/Hat1", SkinType::Hat);
  EXPECT_EQ(calls, 3);
}

TEST_F(LookTest, ASizeThatNamesNoEntryIsTheDefaultSize) {
  SkeletonSkinHandle& h = MakeFigure();
  int calls = 0;
  auto connection = h.sizeChanged.Connect([&] { ++calls; });
  // The list has entries 0 to 2, so 7 falls back to the default entry, 1, whose scale is 1. A new
  // figure already has that scale, which is why the callback arrives before the call returns.
  h.SetCharacterSize(7);
  EXPECT_EQ(calls, 1);  // the default size is reached already
  EXPECT_FLOAT_EQ(h.Skeleton()->ScaleX(), 1.0f);
}

TEST_F(LookTest, ACharacterWithoutASavedLookGetsTheDefaultLookSavedAtOnce) {
  SkeletonSkinHandle& h = MakeFigure();
  // A hat and a large size are set first, so the checks show that loading replaces what the figure
  // had in memory instead of merging with it.
  h.skinSlots[SlotOf(SkinType::Hat)] = "Hat/Hat1";
  h.currentSize = 2;
  h.LoadSlotSkin(7);
  EXPECT_EQ(h.skinSlots, looktest::LookDefaults());
  EXPECT_EQ(h.currentSize, 1);
  EXPECT_EQ(Plain().GetString("SavedSkin_Character_7_Slot_0"), "Body/Body");
  EXPECT_EQ(Plain().GetString("SavedSkin_Character_7_Slot_9"), "Shirt/Shirt1");
  for (std::size_t k = 0; k < kSkinTypeCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(Plain().HasKey(SkeletonSkinHandle::SavedSkinKey(7, k)));  // empty slots too
    EXPECT_TRUE(Plain().HasKey(SkeletonSkinHandle::SavedColorKey(7, k)));
    // The fallback -5 is never a stored value here, so a missing key cannot pass for a saved 0.
    EXPECT_EQ(Plain().GetInt(SkeletonSkinHandle::SavedColorKey(7, k), -5), 0);
  }
  EXPECT_EQ(Plain().GetInt("SavedSize_Character_7", -5), 1);
  // Character 70 shares the leading digit of 7, so this guards against keys that mix up the two
  // ids.
  EXPECT_FALSE(Plain().HasKey("SavedSkin_Character_70_Slot_0"));
}

// Slot 12 is the jumpsuit and slot 6 the front hair. Tint, tone and size are saved as indices, not
// as colours or scales.
TEST_F(LookTest, ASavedLookComesBackAsItWasSaved) {
  SkeletonSkinHandle& first = MakeFigure("First");
  first.SetDefaultSkin();
  first.Equip("Jumpsuit/Jumpsuit1", SkinType::Jumpsuit);
  first.ChangeColor(103, SkinType::HairFront);
  first.ChangeColor(4, SkinType::Skin);
  first.SetCharacterSize(2);
  first.SaveCurrentSkin(105);
  EXPECT_EQ(Plain().GetString("SavedSkin_Character_105_Slot_12"), "Jumpsuit/Jumpsuit1");
  EXPECT_EQ(Plain().GetInt("SavedColor_Character_105_Slot_6"), 103);
  EXPECT_EQ(Plain().GetInt("SavedSize_Character_105"), 2);

  // A separate figure does the loading, so whatever it shows came through the store and not from
  // the first figure's fields.
  SkeletonSkinHandle& second = MakeFigure("Second");
  second.LoadSlotSkin(105);
  EXPECT_EQ(second.skinSlots, first.skinSlots);
  EXPECT_EQ(second.skinColor, first.skinColor);
  EXPECT_EQ(second.currentSize, 2);
  // The store holds the Fill hair and the index 103; the variant is worked out again when the look
  // is assembled.
  EXPECT_EQ(SpriteIn(second, "Hair_Front"), "Hair_Front-Hair_Front1_3.Hair_Front");
}

// A bad body tone becomes 0, because a body has no "none", while a bad tint becomes 100, which is
// "none". A bad size becomes entry 1. The rows at 11, 100, 103 and size 2 show that valid values
// pass through unchanged.
TEST_F(LookTest, SavedIndicesThatNameNoEntryFallBackToTheDefaults) {
  struct Case {
    const char* key;
    std::int32_t saved;
    // One past the last slot, so it can stand for the size without clashing with a real slot.
    std::size_t slot;  // kSkinTypeCount: the size
    std::int32_t loaded;
  };
  const Case cases[] = {
      {"SavedColor_Character_3_Slot_0", 6, 0, 0},      // past the tones
      {"SavedColor_Character_3_Slot_0", -1, 0, 0},     // negative tone
      {"SavedColor_Character_3_Slot_6", -2, 6, 100},   // negative tint: none
      {"SavedColor_Character_3_Slot_6", 12, 6, 100},   // past the tints
      {"SavedColor_Character_3_Slot_6", 11, 6, 11},    // the last tint
      {"SavedColor_Character_3_Slot_6", 100, 6, 100},  // none
      {"SavedColor_Character_3_Slot_6", 103, 6, 103},  // a variant
      {"SavedSize_Character_3", 3, kSkinTypeCount, 1}, {"SavedSize_Character_3", -1, kSkinTypeCount, 1},
      {"SavedSize_Character_3", 2, kSkinTypeCount, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.saved));
    // Every row uses character 3, so keys left by the row before would otherwise take part in this
    // load.
    Plain().DeleteAll();
    // Gives the character a saved look. With nothing stored, loading would take the default look
    // and the index under test would not be what is read.
    Plain().SetString("SavedSkin_Character_3_Slot_0", "Body/Body");
    Plain().SetString("SavedSkin_Character_3_Slot_6", "Hair_Front/Hair_Front1_Fill");
    Plain().SetInt(c.key, c.saved);
    SkeletonSkinHandle& h = MakeFigure();
    h.LoadSlotSkin(3);
    EXPECT_EQ(c.slot == kSkinTypeCount ? h.currentSize : h.skinColor[c.slot], c.loaded);
    EXPECT_EQ(SpriteIn(h, "Body"), "Body-Body.Body");
  }
}

TEST_F(LookTest, ANeighbourWearsItsAuthoredLookAndNothingIsSaved) {
  CharacterLook look;
  look.skinSlots = looktest::LookDefaults();
  look.skinSlots[SlotOf(SkinType::Hat)] = "Hat/Hat1";
  look.skinColor[SlotOf(SkinType::Skin)] = 3;
  // The tints end at 11, so an authored 77 is cleaned up to 100 just like a saved index.
  look.skinColor[SlotOf(SkinType::Eye)] = 77;  // no such tint
  look.currentSize = 0;
  SkeletonSkinHandle& h = MakeFigure();
  h.LoadNeighbourLook(look);
  EXPECT_EQ(h.skinSlots, look.skinSlots);
  EXPECT_EQ(h.skinColor[SlotOf(SkinType::Skin)], 3);
  EXPECT_EQ(h.skinColor[SlotOf(SkinType::Eye)], 100);
  EXPECT_EQ(h.currentSize, 0);
  EXPECT_EQ(SpriteIn(h, "Hat"), "Hat-Hat1.Hat");
  // The store must hold no key at all, which catches saving under any character id.
  EXPECT_TRUE(Plain().Keys().empty());
}

TEST_F(LookTest, ARandomDrawWithNothingFreeToDrawLeavesTheSlotAsItWas) {
  SkeletonSkinHandle& h = MakeFigure();
  h.SetDefaultSkin();
  // The only back item has no icon, so it is never offered.
  h.skinSlots[SlotOf(SkinType::ItemBack)] = "Wing/Wing1";
  h.SetRandomSlot(SkinType::ItemBack, false);
  EXPECT_EQ(h.skinSlots[SlotOf(SkinType::ItemBack)], "Wing/Wing1");

  // Every hat behind a video that has not been watched.
  auto allLocked = looktest::LookCatalogueData();
  // Hat/Hat2 is already on the list, so adding Hat/Hat1 leaves no free hat. The data is a fresh
  // copy, and other tests do not see the change.
  allLocked.editor.listAdsUnlock.push_back("Hat/Hat1");
  h.SetSkinList(BuildSkinList(allLocked, skeleton, looktest::LookSprites()));
  h.skinSlots[SlotOf(SkinType::Hat)] = "";
  h.SetRandomSlot(SkinType::Hat, false);
  EXPECT_EQ(h.skinSlots[SlotOf(SkinType::Hat)], "");
  // Marks the video for Hat/Hat2 as watched. The draw then finds exactly one free hat, so the
  // result is certain whatever the random number, and the list needs no rebuilding.
  Plain().SetInt("CustomUnlock_Ads_Hat/Hat2", 1);
  h.SetRandomSlot(SkinType::Hat, false);
  EXPECT_EQ(h.skinSlots[SlotOf(SkinType::Hat)], "Hat/Hat2");
}

// Sixty looks are drawn and the rules are checked on each one. The three flags record that both
// clothing styles and a bare head turned up at least once, so the checks in neither branch are
// passed over.
TEST_F(LookTest, ARandomLookDrawsOnlyUnlockedItemsAndColoursBothHairsAlike) {
  SkeletonSkinHandle& h = MakeFigure();
  bool sawJumpsuit = false;
  bool sawSeparates = false;
  bool sawBareHead = false;
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    h.SetRandomSkin();
    EXPECT_EQ(h.skinColor[SlotOf(SkinType::HairBack)], h.skinColor[SlotOf(SkinType::HairFront)]);
    EXPECT_NE(h.skinSlots[SlotOf(SkinType::Hat)], "Hat/Hat2");  // locked
    EXPECT_GE(h.skinColor[0], 0);
    EXPECT_LT(h.skinColor[0], 6);
    EXPECT_GE(h.currentSize, 0);
    EXPECT_LT(h.currentSize, 3);
    // These slots must be filled after each draw, unlike the hat, which may stay empty.
    for (SkinType never : {SkinType::Eye, SkinType::Eyebrow, SkinType::Mouth, SkinType::Cheek, SkinType::HairBack,
                           SkinType::HairFront, SkinType::Shoes}) {
      EXPECT_FALSE(h.skinSlots[SlotOf(never)].empty());
    }
    EXPECT_NE(h.skinSlots[SlotOf(SkinType::Eye)], "Eye/EyeClose");  // hidden
    // Without a jumpsuit both shirt and skirt are required, while the jacket may be missing.
    if (h.skinSlots[kJumpsuit].empty()) {
      sawSeparates = true;
      EXPECT_FALSE(h.skinSlots[kShirt].empty());
      EXPECT_FALSE(h.skinSlots[kSkirt].empty());
    } else {
      sawJumpsuit = true;
      // The joined text is empty only if each of the three names is.
      EXPECT_EQ(h.skinSlots[kShirt] + h.skinSlots[kJacket] + h.skinSlots[kSkirt], "");
    }
    sawBareHead = sawBareHead || h.skinSlots[SlotOf(SkinType::Hat)].empty();
  }
  EXPECT_TRUE(sawJumpsuit);
  EXPECT_TRUE(sawSeparates);
  EXPECT_TRUE(sawBareHead);
  EXPECT_TRUE(Plain().Keys().empty());  // nothing saved
}

// The interface version sits beside a SkeletonGraphic instead of a SkeletonAnimation. It can be
// passed as a SkeletonSkinHandle, so the fixture's helpers work on it unchanged.
TEST_F(LookTest, TheInterfaceFigureWearsTheSameLook) {
  engine::Node* node = f->scene->CreateNode("Preview");
  auto* graphic = node->AddComponent<engine::SkeletonGraphic>();
  graphic->SetSkeletonData(skeleton);
  auto* h = node->AddComponent<SkeletonSkinHandleUI>();
  h->skinDefault = looktest::LookDefaults();
  h->SetDefaultSkin();
  // Compares addresses: the handle must work on the graphic's own skeleton, or its changes would
  // not be drawn.
  ASSERT_EQ(h->Skeleton(), &graphic->Skeleton());
  EXPECT_EQ(graphic->Skeleton().GetSkin()->Name(), "character-combined");
  EXPECT_EQ(SpriteIn(*h, "Body"), "Body-Body.Body");
}

TEST_F(LookTest, AnAuthoredHandleReadsItsLookAndCopesWithoutAFigure) {
  // Registered before the template is read, because the template names its component by type.
  RegisterCharacterComponents(f->engine.Scenes().Registry());
  // Both arrays are shorter than the number of slots. The entries given fill the first positions
  // and the rest keep their defaults, which is why position 14 is checked for "".
  data.Write("templates/Look.json", R"({"format": 1, "root": {"name": "Look", "components": [
    {"type": "SkeletonSkinHandle", "fields": {
      "skinDefault": ["Body/Body", "Eye/Eye2", "", "", "", "", "", "Hat/Hat1"],
      "skinColor": [2, 0, 0, 0, 0, 0, 101], "speedChangeSize": 3}}]}})");
  auto made = f->engine.Scenes().InstantiateNow("Look", *f->scene);
  ASSERT_TRUE(made.ok()) << made.error();
  auto* h = (*made)->GetComponent<SkeletonSkinHandle>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->skinDefault[1], "Eye/Eye2");
  EXPECT_EQ(h->skinDefault[7], "Hat/Hat1");
  EXPECT_EQ(h->skinDefault[14], "");
  EXPECT_EQ(h->skinColor[6], 101);
  EXPECT_FLOAT_EQ(h->speedChangeSize, 3.0f);
  // The template holds no skeleton component, so the handle has no figure to dress.
  EXPECT_EQ(h->Skeleton(), nullptr);
  int calls = 0;
  auto connection = h->sizeChanged.Connect([&] { ++calls; });
  h->SetDefaultSkin();
  h->SetRandomSkin();
  // Without a skeleton both calls must still return and report a size. The exact count is left
  // open.
  EXPECT_GE(calls, 1);
  EXPECT_NE(f->engine.Scenes().Registry().Find("SkeletonSkinHandleUI"), nullptr);
}

}  // namespace

namespace {

TEST_F(LookTest, ARepackedLookDrawsFromOnePageAndKeepsItsColours) {
  auto& sprites = f->engine.Module<engine::Sprites>();
  // Gives each attachment of the skeleton a small solid picture, so the repacking has pixels to
  // work with.
  for (const auto& skin : skeleton->Skins()) {
    for (const auto& entry : skin->Entries()) sprites.AddSolidSprite(entry.attachment->Sprite(), 8, 8, kWhite);
  }
  SkeletonSkinHandle& h = MakeFigure();
  h.SetDefaultSkin();  // shirt under a jacket
  h.ChangeColor(4, SkinType::Eye);
  // Taken before repacking, which replaces the skin and could drop an attachment or reset a slot's
  // colour.
  const std::size_t worn = h.Skeleton()->GetSkin()->Size();
  const engine::Color sleeve = SlotNamed(h, "Shirt_Arm_L").GetColor();

  h.OptimizeSkin();
  const engine::Skin* repacked = h.Skeleton()->GetSkin();
  ASSERT_NE(repacked, nullptr);
  EXPECT_EQ(repacked->Name(), "Repacked skin");
  EXPECT_EQ(repacked->Size(), worn);
  const engine::Texture* page = nullptr;
  for (const auto& entry : repacked->Entries()) {
    SCOPED_TRACE(entry.attachment->Sprite());
    const engine::Sprite* sprite = sprites.TryFind(entry.attachment->Sprite());
    ASSERT_NE(sprite, nullptr);
    // The first entry sets the page, and each later one must lie on the same texture.
    if (page == nullptr) page = sprite->texture.get();
    EXPECT_EQ(sprite->texture.get(), page);
  }
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(SpriteIn(h, "Body").rfind("repacked/", 0), 0u);
  EXPECT_EQ(SlotNamed(h, "Eye_Iris_L").GetColor(), catalogue->colorList[4]);
  EXPECT_EQ(SlotNamed(h, "Shirt_Arm_L").GetColor(), sleeve);
  // Confirms that the sleeve was hidden to begin with, so the comparison before it proves that
  // hiding survives the repacking.
  EXPECT_EQ(sleeve.a, 0.0f);
}

}  // namespace

namespace {

// A listener that changes the size again from its callback leaves one routine running, the new one.
TEST_F(LookTest, ASizeChangedFromTheCallbackIsTheOneThatRuns) {
  SkeletonSkinHandle& h = MakeFigure();
  h.SetDefaultSkin();
  f->engine.RunFrames(1);
  int calls = 0;
  auto connection = h.sizeChanged.Connect([&] {
    // Only the first callback asks for another size, otherwise each arrival would start the next
    // change without end.
    if (++calls == 1) h.SetCharacterSize(0);  // 0.8, reached over many frames
  });
  // The figure is at scale 1 already, so the callback runs inside this call and starts the change
  // to 0.8 before the call returns. The outer call must not cancel that change on its way out.
  h.SetCharacterSize(1);  // reached at once
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(h.IsChangingSize());
  h.SetCharacterSize(2);  // must stop the shrinking
  for (int i = 0; i < 300 && calls < 2; ++i) f->engine.Frame();
  // A shrinking routine left running would show up in these frames as an extra callback or a scale
  // pulled away from 1.25.
  f->engine.RunFrames(60);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(h.Skeleton()->ScaleX(), 1.25f);
}

}  // namespace
