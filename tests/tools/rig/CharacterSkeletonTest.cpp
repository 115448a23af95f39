/*
 * Holds the built character skeleton and its atlases to what the game relies on: animation names
 * and lengths, skins with icons, hair variants, paired face swaps and slot layout. The suite loads
 * the skeleton, the icon names and the part names of both atlas scales once, and the tests then
 * compare these sets by name without changing them. A skin counts as an offered item when the icon
 * atlas has a sprite under its converted name, so the icon set decides which skins several of the
 * checks cover.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/skeleton/SkeletonJson.h"
#include "tools/atlas/AtlasManifest.h"

// The character the build makes from assets/skeletons/character: what the game's code asks of it.
namespace {

namespace fs = std::filesystem;

// Both folders are fixed at compile time through macros, and the tests read what the build has
// already put there.
const fs::path kSkeletons = PLUMVALE_SKELETON_OUTPUT_DIR;
const fs::path kAtlases = PLUMVALE_ATLAS_OUTPUT_DIR;

class CharacterSkeleton : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, which is why the loaded data is static. The
  // tests share it and must leave it unchanged.
  static void SetUpTestSuite() {
    // The key already starts with "skeletons/", so the root handed over is the parent of the
    // output folder.
    auto data = engine::LoadSkeletonFile(kSkeletons.parent_path(), "skeletons/Character");
    ASSERT_TRUE(data) << data.error();
    data_ = *data;
    auto icons = atlas::ReadManifest(kAtlases / "character-icons.json");
    ASSERT_TRUE(icons) << icons.error();
    for (const auto& [name, sprite] : icons->sprites) icons_.insert(name);
    // Names are kept separately for the two scales, so that a part present in one atlas and absent
    // from the other can be told apart.
    for (const char* manifest : {"character.json", "character@2x.json"}) {
      auto parts = atlas::ReadManifest(kAtlases / manifest);
      ASSERT_TRUE(parts) << parts.error();
      for (const auto& [name, sprite] : parts->sprites) parts_[manifest].insert(name);
    }
  }
  static void TearDownTestSuite() { data_.reset(); }

  // Turns a skin name into its icon's sprite name by replacing slashes with dashes, so
  // "Shirt/Shirt1" becomes "Shirt-Shirt1". The parameter is a copy, so the caller's name stays as
  // it was.
  static std::string Icon(std::string skin) {
    for (char& c : skin) c = c == '/' ? '-' : c;
    return skin;
  }

  static std::shared_ptr<engine::SkeletonData> data_;
  static std::set<std::string> icons_;
  static std::map<std::string, std::set<std::string>> parts_;
};

std::shared_ptr<engine::SkeletonData> CharacterSkeleton::data_;
std::set<std::string> CharacterSkeleton::icons_;
std::map<std::string, std::set<std::string>> CharacterSkeleton::parts_;

TEST_F(CharacterSkeleton, HoldsEveryAnimationTheCodeAsksForWithTheDurationsItWaits) {
  struct Case {
    const char* name;
    float minimum;  // seconds; 0: any length
    float maximum;
    const char* event;  // an event it must fire, or ""
  };
  // Equal bounds pin a length the code waits for, while 0 to 100 leaves it practically open. The
  // checks allow 1e-4 s either way, so 0.66 accepts 0.6599 to 0.6601.
  const Case cases[] = {
      {"idle", 0, 100, "turnon_EyeClose"},
      {"hold", 0, 100, ""},
      {"run", 0, 100, ""},
      {"put_down", 0.66f, 0.66f, ""},
      {"sit1", 0, 100, ""},
      {"idle_to_sit", 0.53f, 0.53f, ""},
      {"lie1", 0, 100, ""},
      {"idle_to_lie1", 0.66f, 0.66f, ""},
      {"sit_toilet1", 0, 100, ""},
      {"sit_bathtub", 0, 100, ""},
      {"idle_to_sit_bathtab", 0.33f, 0.33f, ""},
      {"headphone", 0, 100, ""},
      {"gk_idle", 0, 100, ""},
      {"student_sit", 0, 100, ""},
      {"drink", 2.4f, 2.4f, "drink"},
      {"eat", 1.73f, 1.73f, "slap"},
      {"gk_fly1", 1.15f, 1.15f, ""},
      {"gk_fly2", 1.15f, 1.15f, ""},
      {"gk_fly3", 1.15f, 1.15f, ""},
      {"celebrate", 1.267f, 100, ""},
      {"wave_hand", 0.95f, 100, ""},
      {"firework2", 0, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Animation* a = data_->FindAnimation(c.name);
    ASSERT_NE(a, nullptr);
    EXPECT_GE(a->Duration(), c.minimum - 1e-4f);
    EXPECT_LE(a->Duration(), c.maximum + 1e-4f);
    if (*c.event != '\0') {
      bool fired = false;
      for (const engine::Event& e : a->Events()) fired = fired || e.name == c.event;
      EXPECT_TRUE(fired) << "fires no '" << c.event << "'";
    }
  }
}

TEST_F(CharacterSkeleton, OffersEveryKindOfItemWithIconsAndOutsidePictures) {
  for (const char* name : {"default", "Body/Body", "Shirt/Shirt1", "Skirt/Skirt1"}) {
    EXPECT_NE(data_->FindSkin(name), nullptr) << name;
  }
  struct Kind {
    const char* group;
    int atLeast;
    bool outside;
  };
  // The numbers are minimums, so new items can be added without touching the table; removing items
  // below a minimum fails the test.
  const Kind kinds[] = {{"Eye", 6, false},       {"Eyebrow", 6, false},    {"Mouth", 6, false}, {"Cheek", 6, false},
                        {"Hair_Back", 8, false}, {"Hair_Front", 8, false}, {"Hat", 6, true},    {"Wing", 4, false},
                        {"Shirt", 8, true},      {"Jacket", 5, true},      {"Skirt", 8, true},  {"Jumpsuit", 4, true},
                        {"Shoe", 6, true},       {"Collar", 4, false}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.group);
    int offered = 0;
    for (const auto& skin : data_->Skins()) {
      const std::string& name = skin->Name();
      // Finding the prefix at position 0 means the name starts with it. The slash matters: without
      // it "Eye" would also count the "Eyebrow/" skins. Skins without an icon are not offered and
      // are skipped.
      if (name.rfind(std::string(k.group) + "/", 0) != 0 || icons_.count(Icon(name)) == 0) continue;
      ++offered;
      if (k.outside) {
        EXPECT_EQ(icons_.count(Icon(name) + "Outside"), 1u) << name << " has no outside picture";
      }
    }
    EXPECT_GE(offered, k.atLeast);
  }
}

// Takes the skins with "Fill" in their name as tintable bases and derives six variant names from
// each by swapping the word for a digit: a base "Hair_Back/HairFill" needs "Hair_Back/Hair1" to
// "Hair_Back/Hair6". Variants must exist as skins yet have no icon, since an icon would make them
// items.
TEST_F(CharacterSkeleton, HairComesInTintableFormsWithSixPrecolouredVariants) {
  int hair = 0;
  for (const auto& skin : data_->Skins()) {
    const std::string& name = skin->Name();
    const std::size_t fill = name.find("Fill");
    if (fill == std::string::npos) continue;
    ++hair;
    for (int k = 1; k <= 6; ++k) {
      std::string variant = name;
      variant.replace(fill, 4, std::to_string(k));
      EXPECT_NE(data_->FindSkin(variant), nullptr) << variant;
      EXPECT_EQ(icons_.count(Icon(variant)), 0u) << variant << " would be offered as an item of its own";
    }
  }
  // Equals the eight back and eight front hairs the item test asks for, and keeps this test from
  // passing when no name holds "Fill".
  EXPECT_GE(hair, 16);
}

// A face swap an animation puts on must exist and must come off before the animation ends, or it
// would stay on the face after the animation changed.
TEST_F(CharacterSkeleton, EveryFaceSwapExistsAndIsTakenOffInTheSameAnimation) {
  for (const engine::Animation& a : data_->Animations()) {
    SCOPED_TRACE(a.Name());
    // Holds at most one skin for a kind; a second swap of the same kind replaces the first, so the
    // later one is what must be taken off.
    std::map<std::string, std::string> on;  // kind -> skin
    for (const engine::Event& e : a.Events()) {
      for (const std::string kind : {"Eye", "Mouth"}) {
        const std::string turnOn = "turnon_" + kind;
        const std::string turnOff = "turnoff_" + kind;
        // Something must follow the kind, since it names the skin: "turnon_EyeClose" gives
        // "Eye/EyeClose".
        if (e.name.rfind(turnOn, 0) == 0 && e.name.size() > turnOn.size()) {
          const std::string skin = kind + "/" + kind + e.name.substr(turnOn.size());
          EXPECT_NE(data_->FindSkin(skin), nullptr) << e.name << " swaps in a skin the skeleton lacks";
          on[kind] = skin;
        } else if (e.name.rfind(turnOff, 0) == 0) {
          // If nothing of this kind is on, the lookup yields an empty string, which cannot match,
          // so a stray turn-off fails too.
          EXPECT_EQ(on[kind], kind + "/" + kind + e.name.substr(turnOff.size()))
              << e.name << " takes off what is not on";
          // Erasing also removes the empty entry the lookup may have made, so one stray turn-off
          // is not reported again at the end.
          on.erase(kind);
        }
      }
    }
    EXPECT_TRUE(on.empty()) << "a swap is still on at the end";
  }
}

// The look's rules pick slots by position and by name: an eye's third and fourth attachments are
// its irises (the tinted ones), and a shirt's torso sits in a slot whose name holds "Body" (a
// jacket hides every other shirt slot).
TEST_F(CharacterSkeleton, SkinsKeepTheSlotLayoutTheLookRulesRelyOn) {
  const auto& slots = data_->Slots();
  for (const auto& skin : data_->Skins()) {
    const std::string& name = skin->Name();
    SCOPED_TRACE(name);
    const std::vector<std::int32_t> indices = skin->SlotIndicesOfAttachments();
    if (name.rfind("Eye/Eye", 0) == 0 && icons_.count(Icon(name)) > 0) {
      // Must stop the test on failure, because the next two lines index positions 2 and 3.
      ASSERT_GE(indices.size(), 4u);
      EXPECT_EQ(slots[static_cast<std::size_t>(indices[2])].name, "Eye_L_Iris");
      EXPECT_EQ(slots[static_cast<std::size_t>(indices[3])].name, "Eye_R_Iris");
    }
    if (name.rfind("Shirt/", 0) == 0) {
      EXPECT_NE(skin->Find(data_->FindSlotIndex("Shirt_Body"), "Shirt_Body"), nullptr);
    }
    for (const auto& entry : skin->Entries()) {
      // A part's sprite must be in both scales' manifests under the same name, so that either
      // atlas can dress the same skeleton.
      for (const auto& [manifest, names] : parts_) {
        EXPECT_EQ(names.count(entry.attachment->Sprite()), 1u) << entry.attachment->Sprite() << " not in " << manifest;
      }
    }
  }
}

}  // namespace
