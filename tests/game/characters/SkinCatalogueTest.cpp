/*
 * Checks a list of character skins at three levels: the list built from fixture data, a skeleton
 * and sprites, the parser of its JSON file, and the engine module that joins the two. Most tests
 * build their own list through LookCatalogue, so they share no state, while the unlock test takes
 * its list and preferences from the LookTest fixture. The expected indices, names and counts
 * follow the looktest data and have to change with it. Two tests leave that data: one parses the
 * file in the source assets, the other writes small files and runs an engine on them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/AssetManager.h"
#include "engine/render/Sprites.h"
#include "engine/save/Preferences.h"
#include "game/characters/SkinCatalogue.h"
#include "game/characters/SkinList.h"
#include "tests/game/characters/LookFixture.h"
#include "tests/game/characters/LookSkeleton.h"
#include "tests/support/TestSupport.h"

namespace {

// Keeps the order and any duplicates of the input, so comparing the result checks the order of the
// offered items as well as which ones they are.
std::vector<std::string> Names(const std::vector<std::shared_ptr<const Skin>>& skins) {
  std::vector<std::string> names;
  for (const auto& s : skins) names.push_back(s->skeletonSkin);
  return names;
}

// Each call builds a separate list. Tests that need altered data repeat this call by hand with a
// changed copy of LookCatalogueData.
std::shared_ptr<SkinList> LookCatalogue() {
  return BuildSkinList(looktest::LookCatalogueData(), looktest::MakeLookSkeleton(), looktest::LookSprites());
}

// "First" means first in the order the words are tried, not first in the string: "Eye/EyebrowLike"
// starts with "Eye" and still gives Eyebrow. The word may stand anywhere, as in "Boots/SnowShoes",
// and a name with no known word falls back to Skin.
TEST(SkinList, TheFirstWordANameContainsDecidesItsKind) {
  struct Case {
    const char* name;
    SkinType type;
  };
  const Case cases[] = {
      {"Body/Body", SkinType::Skin},
      {"", SkinType::Skin},
      {"Eye/Eye1", SkinType::Eye},
      {"Eyebrow/Eyebrow1", SkinType::Eyebrow},  // contains "Eye" too
      {"Eye/EyebrowLike", SkinType::Eyebrow},   // "Eyebrow" anywhere wins over "Eye"
      {"Mouth/MouthTalk", SkinType::Mouth},
      {"Cheek/Cheek2", SkinType::Cheek},
      {"Hair_Back/Hair_Back1_Fill", SkinType::HairBack},
      {"Hair_Front/Hair_Front3_2", SkinType::HairFront},
      {"Hair/Hair1", SkinType::Skin},   // neither back nor front
      {"Hat/HatShirt", SkinType::Hat},  // "Hat" is tried before "Shirt"
      {"Wing/Wing2", SkinType::ItemBack},
      {"Shirt/Shirt1", SkinType::Shirt},
      {"Jacket/Jacket1", SkinType::Jacket},
      {"Skirt/Skirt1", SkinType::Skirt},
      {"Jumpsuit/Jumpsuit1", SkinType::Jumpsuit},
      {"Shoe/Shoe1", SkinType::Shoes},
      {"Boots/SnowShoes", SkinType::Shoes},
      {"Collar/Collar1", SkinType::Collar},
      {"eye/eye1", SkinType::Skin},  // compared case-sensitively
  };
  for (const Case& c : cases) {
    // All rows fail at the same source line, so the trace is what tells them apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SkinList::GetSkinType(c.name), c.type);
  }
}

TEST(SkinList, IsBuiltFromTheSkeletonsSkinsInOrderWithTheAuthoredLists) {
  auto list = LookCatalogue();
  std::vector<std::string> expected;
  for (const auto& parts : looktest::LookSkins()) {
    // These two skins exist in the skeleton but get no entry in the list. Everything else must
    // appear in skeleton order.
    if (parts.name != "default" && parts.name != "Body/Body") expected.push_back(parts.name);
  }
  std::vector<std::string> names;
  for (const auto& s : list->skinList) names.push_back(s->skeletonSkin);
  EXPECT_EQ(names, expected);

  const Skin* shirt = list->GetSkin("Shirt/Shirt1");
  // The fields are read through this pointer next, so a missing entry has to end the test here.
  ASSERT_NE(shirt, nullptr);
  EXPECT_EQ(shirt->type, SkinType::Shirt);
  EXPECT_TRUE(shirt->isColorable);
  // The icon is the skin name with the slash turned into a dash, and the outside icon adds
  // "Outside" to that. Where there is none the field is an empty string, as for the outside icon
  // of Shirt2.
  EXPECT_EQ(shirt->icon, "Shirt-Shirt1");
  EXPECT_EQ(shirt->outsideIcon, "Shirt-Shirt1Outside");
  EXPECT_EQ(shirt->condition, "");
  EXPECT_FALSE(shirt->isHide);

  const Skin* shirt2 = list->GetSkin("Shirt/Shirt2");
  ASSERT_NE(shirt2, nullptr);
  EXPECT_FALSE(shirt2->isColorable);
  EXPECT_EQ(shirt2->icon, "Shirt-Shirt2");
  EXPECT_EQ(shirt2->outsideIcon, "");

  // The condition is also the middle part of the key that unlocks the item.
  EXPECT_EQ(list->GetSkin("Hat/Hat2")->condition, "Ads");
  EXPECT_TRUE(list->GetSkin("Eye/EyeClose")->isHide);
  EXPECT_EQ(list->GetSkin("Wing/Wing1")->icon, "");
  EXPECT_EQ(list->colorList.size(), 12u);
  EXPECT_EQ(list->colorBodyList.size(), 6u);
  EXPECT_EQ(list->sizeList, (std::vector<float>{0.8f, 1.0f, 1.25f}));
}

TEST(SkinList, LookupsOutsideTheCatalogueGiveNothingOrAnEmptyEntry) {
  auto list = LookCatalogue();
  const std::int32_t count = static_cast<std::int32_t>(list->skinList.size());
  // The position counts only listed skins, without "default" and "Body/Body". A skin added before
  // this one in the fixture moves the number.
  EXPECT_EQ(list->GetSkinIndex("Shirt/Shirt1"), 19);
  EXPECT_EQ(list->GetSkinAt(19).skeletonSkin, "Shirt/Shirt1");
  EXPECT_EQ(list->GetSkinIndex("Eye/Eye1"), 0);
  EXPECT_EQ(list->GetSkinIndex("Shirt/Shirt9"), -1);
  EXPECT_EQ(list->GetSkinIndex("Body/Body"), -1);  // the body is worn, never offered
  EXPECT_EQ(list->GetSkin("shirt/shirt1"), nullptr);
  EXPECT_EQ(list->GetSkin(""), nullptr);
  // Valid positions run from 0 to count - 1, so -1 and count are the nearest wrong ones on either
  // side. The smallest integer catches arithmetic on the index before it is checked.
  for (std::int32_t bad : {-1, count, count + 5, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(bad);
    // Unlike GetSkin, which gives null, a lookup by position gives an entry with empty fields, so
    // callers cannot detect a bad index by a null test.
    const Skin empty = list->GetSkinAt(bad);
    EXPECT_EQ(empty.type, SkinType::Skin);
    EXPECT_EQ(empty.skeletonSkin, "");
    EXPECT_FALSE(empty.isColorable);
    EXPECT_EQ(empty.icon, "");
  }
  // These lookups give null outside their tables. With 12 tints, 11 is the last valid index and 12
  // the first invalid one; 6 and 3 are likewise one past the last tone and size.
  EXPECT_EQ(list->Tint(-1), nullptr);
  EXPECT_EQ(list->Tint(12), nullptr);
  EXPECT_NE(list->Tint(11), nullptr);
  EXPECT_EQ(list->Tone(6), nullptr);
  EXPECT_EQ(list->Size(3), nullptr);
}

TEST(SkinList, OffersOnlyShownItemsWithIconsButFindsEveryEntry) {
  auto list = LookCatalogue();
  // The first flag lets in entries without an icon, the second lets in hidden ones. An entry that
  // is both needs both flags.
  EXPECT_EQ(Names(list->GetListSkinOfType(SkinType::Eye, false, false)),
            (std::vector<std::string>{"Eye/Eye1", "Eye/Eye2"}));
  // The eye swap is hidden and has no icon: only both flags bring it in.
  EXPECT_EQ(Names(list->GetListSkinOfType(SkinType::Eye, false, true)),
            (std::vector<std::string>{"Eye/Eye1", "Eye/Eye2"}));
  EXPECT_EQ(Names(list->GetListSkinOfType(SkinType::Eye, true, false)),
            (std::vector<std::string>{"Eye/Eye1", "Eye/Eye2"}));
  EXPECT_EQ(Names(list->GetListSkinOfType(SkinType::Eye, true, true)),
            (std::vector<std::string>{"Eye/Eye1", "Eye/Eye2", "Eye/EyeClose"}));
  // Hidden but with an icon.
  auto hidden = looktest::LookCatalogueData();
  // Eye2 has an icon, so hiding it separates the two flags: the second one alone must bring it
  // back.
  hidden.editor.listHide.push_back("Eye/Eye2");
  auto withHidden = BuildSkinList(hidden, looktest::MakeLookSkeleton(), looktest::LookSprites());
  EXPECT_EQ(Names(withHidden->GetListSkinOfType(SkinType::Eye, false, false)), (std::vector<std::string>{"Eye/Eye1"}));
  EXPECT_EQ(Names(withHidden->GetListSkinOfType(SkinType::Eye, false, true)),
            (std::vector<std::string>{"Eye/Eye1", "Eye/Eye2"}));
  // Wing1 is the opposite case, shown but without an icon, so the first flag alone brings it in.
  EXPECT_TRUE(list->GetListSkinOfType(SkinType::ItemBack, false, false).empty());
  EXPECT_EQ(Names(list->GetListSkinOfType(SkinType::ItemBack, true, false)), (std::vector<std::string>{"Wing/Wing1"}));
  EXPECT_EQ(Names(list->GetListSkinOfType(SkinType::HairFront, false, false)),
            (std::vector<std::string>{"Hair_Front/Hair_Front1_Fill"}));
  // Lookup by name ignores both filters, so a skin that is not offered can still be resolved.
  EXPECT_NE(list->GetSkin("Eye/EyeClose"), nullptr);
  EXPECT_NE(list->GetSkin("Wing/Wing1"), nullptr);
}

using looktest::LookTest;

TEST_F(LookTest, AnItemBehindAVideoIsUnlockedByItsOwnKeyOnly) {
  const Skin* hat = catalogue->GetSkin("Hat/Hat2");
  ASSERT_NE(hat, nullptr);
  // The key is made of "CustomUnlock_", the condition "Ads", an underscore and the full skin name
  // with its slash. Changing its form would lose the unlocks stored under the old keys.
  EXPECT_EQ(hat->UnlockKey(), "CustomUnlock_Ads_Hat/Hat2");
  EXPECT_FALSE(hat->IsUnlocked(Plain()));
  // Another hat's key is set first, to show that sharing the prefix and condition is not enough.
  Plain().SetInt("CustomUnlock_Ads_Hat/Hat1", 1);
  EXPECT_FALSE(hat->IsUnlocked(Plain()));
  Plain().SetInt("CustomUnlock_Ads_Hat/Hat2", 1);
  EXPECT_TRUE(hat->IsUnlocked(Plain()));
  EXPECT_TRUE(catalogue->GetSkin("Hat/Hat1")->IsUnlocked(Plain()));  // free
}

TEST(SkinCatalogue, AnOfferedItemWithoutAnIconIsReported) {
  auto list = LookCatalogue();
  // The second argument only names the source at the front of each message. "Eye/EyeClose" has no
  // icon either, but it is hidden and so causes no report.
  const auto problems = CheckOfferedIcons(*list, "Data/SkinCatalogue.json");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "Data/SkinCatalogue.json: skin 'Wing/Wing1' is offered but has no icon sprite 'Wing-Wing1' (draw one, or "
            "list the skin in listHide)");
  // Hiding the skin is one of the two remedies the message names, and it must leave nothing to
  // report.
  auto data = looktest::LookCatalogueData();
  data.editor.listHide.push_back("Wing/Wing1");
  EXPECT_TRUE(
      CheckOfferedIcons(*BuildSkinList(data, looktest::MakeLookSkeleton(), looktest::LookSprites()), "x").empty());
}

TEST(SkinCatalogue, ReadsTheAuthoredFileAndNamesWhatIsWrong) {
  // Colours may be hex strings or arrays of numbers within one list, and sizes may mix whole
  // numbers and fractions.
  auto data = SkinCatalogueData::Parse(R"({"skeleton": "skeletons/Character", "listColorable": ["Shirt/Shirt1"],
    "listAdsUnlock": ["Hat/Hat2"], "listHide": ["Eye/EyeClose"], "colorList": ["#ff0000", [0, 0.5, 1]],
    "colorBodyList": ["#ffe0c780"], "sizeList": [0.9, 1, 1.1]})",
                                       "Data/SkinCatalogue.json");
  ASSERT_TRUE(data.ok()) << data.error();
  EXPECT_EQ(data->skeleton, "skeletons/Character");
  EXPECT_EQ(data->editor.listColorable, std::vector<std::string>{"Shirt/Shirt1"});
  EXPECT_EQ(data->editor.listAdsUnlock, std::vector<std::string>{"Hat/Hat2"});
  EXPECT_EQ(data->editor.listHide, std::vector<std::string>{"Eye/EyeClose"});
  EXPECT_EQ(data->colorList.size(), 2u);
  // Three numbers leave out the alpha, which is then 1.
  EXPECT_EQ(data->colorList[1], (engine::Color{0.0f, 0.5f, 1.0f, 1.0f}));
  // The last two of eight hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(data->colorBodyList[0].a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(data->sizeList, (std::vector<float>{0.9f, 1.0f, 1.1f}));

  struct Bad {
    const char* json;
    const char* says;
  };
  // Each object row holds just the wrong key, so the message must name that key and not complain
  // of absent ones. Positions count from 0: in [1, "big"] the fault is at sizeList[1].
  const Bad bad[] = {
      {R"([1])", "not a JSON object"},
      {R"({"listHide": "Eye/EyeClose"})", "'listHide' is not a list of names"},
      {R"({"listColorable": [3]})", "'listColorable' holds something that is not a name"},
      {R"({"colorList": ["red"]})", "colorList[0]: colour 'red' is not #rrggbb"},
      {R"({"sizeList": [1, "big"]})", "sizeList[1]"},
      {R"({"skeleton": 4})", "'skeleton' is not an asset key"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.json);
    auto parsed = SkinCatalogueData::Parse(b.json, "Data/SkinCatalogue.json");
    ASSERT_FALSE(parsed.ok());
    // Only parts of the message are matched, the file and the cause, which leaves the rest of the
    // wording free.
    EXPECT_NE(parsed.error().find("Data/SkinCatalogue.json"), std::string::npos) << parsed.error();
    EXPECT_NE(parsed.error().find(b.says), std::string::npos) << parsed.error();
  }
}

TEST(SkinCatalogue, TheShippedTablesHoldEnoughTonesTintsAndSizes) {
  const auto path = engine::AssetManager::ResolvePath(testsupport::SourceAssets(), SkinCatalogueData::kAssetKey);
  ASSERT_TRUE(path.ok()) << path.error();
  auto text = engine::AssetManager::ReadFile(*path);
  ASSERT_TRUE(text.ok());
  auto data = SkinCatalogueData::Parse(*text, "Data/SkinCatalogue.json");
  ASSERT_TRUE(data.ok()) << data.error();
  EXPECT_EQ(data->skeleton, "skeletons/Character");
  // Lower bounds rather than exact counts, so that the tables can grow without a change here.
  EXPECT_GE(data->colorBodyList.size(), 6u);
  EXPECT_GE(data->colorList.size(), 12u);
  // An assertion and not an expectation, because indices 0 to 2 are read below.
  ASSERT_GE(data->sizeList.size(), 3u);
  EXPECT_FLOAT_EQ(data->sizeList[1], 1.0f);  // the default size is the figure as drawn
  // Random looks draw 0, 1 or 2 as the size.
  EXPECT_LT(data->sizeList[0], data->sizeList[1]);
  EXPECT_LT(data->sizeList[1], data->sizeList[2]);
}

// The run's catalogue comes from the data file and the skeleton it names, with the icons of the
// sprites the atlases hold.
TEST(SkinCatalogue, IsBuiltOnceFromTheDataFileAndTheKnownSprites) {
  // Declared before the engine fixture and therefore destroyed after it, so the folder object
  // outlives the engine that uses it.
  testsupport::TempDir dir;
  dir.Write("Data/SkinCatalogue.json", R"({"skeleton": "skeletons/Kid", "listHide": ["Eye/EyeClose"],
    "colorList": ["#ff0000"], "colorBodyList": ["#ffe0c7"], "sizeList": [0.9, 1, 1.1]})");
  dir.Write("skeletons/Kid.json", R"({"format": 1, "bones": [{"name": "root"}],
    "slots": [{"name": "Eye", "bone": "root"}],
    "skins": [{"name": "default", "attachments": []},
              {"name": "Eye/Eye1", "attachments": [{"slot": "Eye", "name": "Eye", "sprite": "e1"}]},
              {"name": "Eye/EyeClose", "attachments": [{"slot": "Eye", "name": "Eye", "sprite": "e2"}]}]})");
  testsupport::EngineFixture f(dir.Path());
  // Added before the first Get, because icons are matched against the sprites known when the list
  // is built, and that list is then kept.
  f.engine.Module<engine::Sprites>().AddSolidSprite("Eye-Eye1", 4, 4, engine::Color{});
  auto list = f.engine.Module<SkinCatalogue>().Get();
  ASSERT_NE(list, nullptr);
  // The file holds three skins, but "default" gets no entry.
  ASSERT_EQ(list->skinList.size(), 2u);
  EXPECT_EQ(list->GetSkin("Eye/Eye1")->icon, "Eye-Eye1");
  EXPECT_TRUE(list->GetSkin("Eye/EyeClose")->isHide);
  // This compares pointers, so a second list with equal contents would fail.
  EXPECT_EQ(f.engine.Module<SkinCatalogue>().Get(), list);
}

}  // namespace
