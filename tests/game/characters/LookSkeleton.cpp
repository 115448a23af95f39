/*
 * Builds a made-up character for the look tests: a skeleton with slots and skins, the authored
 * catalogue lists, the icon names and a default look. The table in LookSkins() drives both the
 * skeleton and the icons, so a skin added there reaches both. Names tie the pieces together: slot
 * names must appear in kSlots, and the catalogue lists and defaults refer to skins by their full
 * "Group/Item" name.
 */
#include "tests/game/characters/LookSkeleton.h"

#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skin.h"

namespace looktest {

namespace {

// The position in this list becomes the slot's index, so Hair_Back is 0 and Wing is 20. Reordering
// it changes the drawing order.
const std::vector<std::string> kSlots = {
    "Hair_Back",   "Body",       "Eye_White_L", "Eye_White_R", "Eye_Iris_L",  "Eye_Iris_R", "Eyebrow",
    "Mouth",       "Cheek",      "Shirt_Body",  "Shirt_Arm_L", "Shirt_Arm_R", "Skirt",      "Jumpsuit",
    "Jacket_Body", "Jacket_Arm", "Shoe",        "Collar",      "Hair_Front",  "Hat",        "Wing",
};

const std::vector<std::string> kEyeParts = {"Eye_White_L", "Eye_White_R", "Eye_Iris_L", "Eye_Iris_R"};
const std::vector<std::string> kShirtParts = {"Shirt_Body", "Shirt_Arm_L", "Shirt_Arm_R"};

// Works on its own copy, so the caller's name keeps its slash: "Hat/Hat1" gives "Hat-Hat1".
std::string Dashed(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  return name;
}

}  // namespace

const std::vector<SkinParts>& LookSkins() {
  static const std::vector<SkinParts> skins = {
      {"default", {}},
      {"Body/Body", {"Body"}},
      {"Eye/Eye1", kEyeParts},
      {"Eye/Eye2", kEyeParts},
      {"Eye/EyeClose", {"Eye_White_L", "Eye_White_R"}},
      {"Eyebrow/Eyebrow1", {"Eyebrow"}},
      {"Mouth/Mouth1", {"Mouth"}},
      {"Mouth/Mouth2", {"Mouth"}},
      {"Mouth/MouthTalk", {"Mouth"}},
      {"Cheek/Cheek1", {"Cheek"}},
      {"Hair_Back/Hair_Back1_Fill", {"Hair_Back"}},
      {"Hair_Back/Hair_Back1_1", {"Hair_Back"}},
      {"Hair_Back/Hair_Back1_2", {"Hair_Back"}},
      {"Hair_Back/Hair_Back1_3", {"Hair_Back"}},
      {"Hair_Front/Hair_Front1_Fill", {"Hair_Front"}},
      {"Hair_Front/Hair_Front1_1", {"Hair_Front"}},
      {"Hair_Front/Hair_Front1_2", {"Hair_Front"}},
      {"Hair_Front/Hair_Front1_3", {"Hair_Front"}},
      {"Hat/Hat1", {"Hat"}},
      {"Hat/Hat2", {"Hat"}},
      {"Wing/Wing1", {"Wing"}},
      {"Shirt/Shirt1", kShirtParts},
      {"Shirt/Shirt2", kShirtParts},
      {"Jacket/Jacket1", {"Jacket_Body", "Jacket_Arm"}},
      {"Skirt/Skirt1", {"Skirt"}},
      {"Skirt/Skirt2", {"Skirt"}},
      {"Jumpsuit/Jumpsuit1", {"Jumpsuit"}},
      {"Shoe/Shoe1", {"Shoe"}},
      {"Collar/Collar1", {"Collar"}},
  };
  return skins;
}

// Slots go in before skins, because each skin entry asks the data for the index of a slot by name.
std::shared_ptr<const engine::SkeletonData> MakeLookSkeleton() {
  auto data = std::make_shared<engine::SkeletonData>("skeletons/LookTest");
  engine::BoneData root;
  root.name = "root";
  (void)data->AddBone(root);
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    engine::SlotData slot;
    slot.name = kSlots[i];
    slot.index = static_cast<std::int32_t>(i);
    slot.attachmentName = kSlots[i];
    (void)data->AddSlot(slot);
  }
  for (const SkinParts& parts : LookSkins()) {
    auto skin = std::make_shared<engine::Skin>(parts.name);
    for (const std::string& slot : parts.slots) {
      engine::RegionAttachment::Params params;
      params.name = slot;
      // Skin and slot together make the sprite unique: Eye/Eye1 in Eye_Iris_L becomes
      // "Eye-Eye1.Eye_Iris_L", the form the tests compare with.
      params.sprite = Dashed(parts.name) + "." + slot;
      params.width = 0.2f;
      params.height = 0.2f;
      skin->SetAttachment(data->FindSlotIndex(slot), slot, std::make_shared<const engine::RegionAttachment>(params));
    }
    (void)data->AddSkin(skin);
  }
  return data;
}

SkinCatalogueData LookCatalogueData() {
  SkinCatalogueData data;
  data.skeleton = "skeletons/LookTest";
  // "Not/A/Skin" matches no skin in LookSkins(), so building the list has to cope with an unknown
  // name.
  data.editor.listColorable = {
      "Hair_Back/Hair_Back1_Fill", "Hair_Front/Hair_Front1_Fill", "Eye/Eye1", "Eye/Eye2", "Shirt/Shirt1", "Not/A/Skin"};
  data.editor.listAdsUnlock = {"Hat/Hat2"};
  data.editor.listHide = {
      "Eye/EyeClose",           "Mouth/MouthTalk",          "Hair_Back/Hair_Back1_1",   "Hair_Back/Hair_Back1_2",
      "Hair_Back/Hair_Back1_3", "Hair_Front/Hair_Front1_1", "Hair_Front/Hair_Front1_2", "Hair_Front/Hair_Front1_3"};
  // Only red varies, from 0 to 11/16, so each tint differs from the others and from white. Tint 4
  // is (0.25, 0.25, 0.5, 1).
  for (int k = 0; k < 12; ++k) data.colorList.push_back({static_cast<float>(k) / 16.0f, 0.25f, 0.5f, 1.0f});
  for (int k = 0; k < 6; ++k) data.colorBodyList.push_back({1.0f, 0.5f + static_cast<float>(k) / 16.0f, 0.5f, 1.0f});
  data.sizeList = {0.8f, 1.0f, 1.25f};
  return data;
}

std::vector<std::string> LookSprites() {
  // The loop adds "Body-Body" once more, so the result holds that name twice.
  std::vector<std::string> sprites = {"Cupboard-Open", "Shirt-Shirt1Outside", "Body-Body"};
  for (const SkinParts& parts : LookSkins()) {
    // Hair_Front1_2 has "Hair_" without "Fill" and gets no icon, while Hair_Front1_Fill keeps one.
    const bool swapOrVariant =
        parts.name == "Eye/EyeClose" || parts.name == "Mouth/MouthTalk" ||
        (parts.name.find("Hair_") != std::string::npos && parts.name.find("Fill") == std::string::npos);
    if (parts.name == "default" || parts.name == "Wing/Wing1" || swapOrVariant) continue;
    sprites.push_back(Dashed(parts.name));
  }
  return sprites;
}

// The position is the skin type's slot: 6 is the front hair, 9 the shirt, 12 the jumpsuit. Empty
// strings at 7, 8, 12 and 14 mean nothing is worn there.
std::array<std::string, kSkinTypeCount> LookDefaults() {
  return {"Body/Body",
          "Eye/Eye1",
          "Eyebrow/Eyebrow1",
          "Mouth/Mouth1",
          "Cheek/Cheek1",
          "Hair_Back/Hair_Back1_Fill",
          "Hair_Front/Hair_Front1_Fill",
          "",
          "",
          "Shirt/Shirt1",
          "Jacket/Jacket1",
          "Skirt/Skirt1",
          "",
          "Shoe/Shoe1",
          ""};
}

}  // namespace looktest
