#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/Skin.h"
#include "tests/engine/skeleton/TestFigure.h"

namespace {

using engine::RegionAttachment;
using engine::Skin;

std::shared_ptr<const RegionAttachment> Part(const std::string& name, const std::string& sprite) {
  RegionAttachment::Params params;
  params.name = name;
  params.sprite = sprite;
  return std::make_shared<const RegionAttachment>(params);
}

std::vector<std::string> Sprites(const Skin& skin) {
  std::vector<std::string> out;
  for (const Skin::Entry& entry : skin.Entries()) out.push_back(entry.attachment->Sprite());
  return out;
}

TEST(Skin, LaterSkinsReplaceEarlierOnesInPlaceAndTheOrderIsTheInsertionOrder) {
  Skin shirt("Shirt/Shirt1");
  shirt.SetAttachment(5, "sleeve", Part("sleeve", "shirt1/sleeve_left"));
  shirt.SetAttachment(2, "torso", Part("torso", "shirt1/torso"));
  shirt.SetAttachment(5, "sleeve_right", Part("sleeve_right", "shirt1/sleeve_right"));
  Skin jacket("Jacket/Jacket1");
  jacket.SetAttachment(9, "collar", Part("collar", "jacket1/collar"));
  jacket.SetAttachment(2, "torso", Part("torso", "jacket1/torso"));

  Skin base("character-base");
  base.AddSkin(shirt);
  base.AddSkin(jacket);
  // The torso keeps its first place but shows the jacket's; the collar comes last.
  EXPECT_EQ(Sprites(base),
            (std::vector<std::string>{"shirt1/sleeve_left", "jacket1/torso", "shirt1/sleeve_right", "jacket1/collar"}));
  // One entry per attachment, in that order: slot 5 has two.
  EXPECT_EQ(base.SlotIndicesOfAttachments(), (std::vector<std::int32_t>{5, 2, 5, 9}));
  EXPECT_EQ(base.GetAttachment(2, "torso")->Sprite(), "jacket1/torso");
  EXPECT_EQ(base.GetAttachment(2, "sleeve"), nullptr);  // same name, other slot
  EXPECT_EQ(base.GetAttachment(42, "torso"), nullptr);

  // Adding in the other order gives the other winner and the other order.
  Skin reversed("character-base");
  reversed.AddSkin(jacket);
  reversed.AddSkin(shirt);
  EXPECT_EQ(reversed.SlotIndicesOfAttachments(), (std::vector<std::int32_t>{9, 2, 5, 5}));
  EXPECT_EQ(reversed.GetAttachment(2, "torso")->Sprite(), "shirt1/torso");

  // The sources are untouched, adding a skin to itself changes nothing, and Clear empties.
  EXPECT_EQ(shirt.Size(), 3u);
  base.AddSkin(base);
  EXPECT_EQ(base.Size(), 4u);
  base.Clear();
  EXPECT_TRUE(base.Empty());
  EXPECT_EQ(base.GetAttachment(2, "torso"), nullptr);
}

class SkinOnSkeleton : public testing::Test {
 protected:
  std::shared_ptr<const engine::SkeletonData> data = skeletontest::LoadTestFigure();
  engine::Skeleton skeleton{data};

  std::string Shown(const char* slot) {
    const RegionAttachment* a = skeleton.FindSlot(slot)->Attachment();
    return a == nullptr ? "(none)" : a->Sprite();
  }
};

TEST_F(SkinOnSkeleton, AFirstSkinShowsItsSetupAttachmentsAndLaterSkinsSwapWhatTheOldOneShowed) {
  EXPECT_EQ(Shown("hat"), "(none)");  // the default skin has no hat
  EXPECT_EQ(Shown("eye"), "figure/eye_open");

  skeleton.SetSkin(data->FindSkin("Hat/Red"));
  EXPECT_EQ(Shown("hat"), "hats/red");          // its setup attachment, from the new skin
  EXPECT_EQ(Shown("eye"), "figure/eye_open");   // the skin has none: the default's stays

  skeleton.SetSkin(data->FindSkin("Hat/Blue"));
  EXPECT_EQ(Shown("hat"), "hats/blue");  // where the red hat was shown

  skeleton.SetAttachment("hat", "");
  skeleton.SetSkin(data->FindSkin("Hat/Red"));
  EXPECT_EQ(Shown("hat"), "(none)");  // the blue hat was not shown: nothing to swap
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(Shown("hat"), "hats/red");

  // A slot showing the old skin's attachment keeps it when the new skin has none of that name.
  skeleton.SetSkin(data->FindSkin("Eye/Sleepy"));
  EXPECT_EQ(Shown("hat"), "hats/red");
  EXPECT_EQ(Shown("eye"), "figure/eye_open");
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(Shown("hat"), "(none)");
  EXPECT_EQ(Shown("eye"), "eyes/sleepy");
}

TEST_F(SkinOnSkeleton, AssembledLookFromSeveralSkins) {
  auto base = std::make_shared<Skin>("character-base");
  for (const char* name : {"Hat/Red", "Eye/Sleepy", "Hat/Blue"}) base->AddSkin(*data->FindSkin(name));
  auto combined = std::make_shared<Skin>("character-combined");
  combined->AddSkin(*base);
  skeleton.SetSkin(combined);
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(Shown("hat"), "hats/blue");
  EXPECT_EQ(Shown("eye"), "eyes/sleepy");
  EXPECT_EQ(Shown("body"), "figure/body");  // from the default skin
  const std::int32_t hat = skeleton.FindSlotIndex("hat");
  const std::int32_t eye = skeleton.FindSlotIndex("eye");
  EXPECT_EQ(combined->SlotIndicesOfAttachments(), (std::vector<std::int32_t>{hat, eye}));
  // The skeleton keeps the skin alive and attachments outlive the skins that held them.
  base.reset();
  combined.reset();
  skeleton.SetSkin(std::shared_ptr<const Skin>());
  EXPECT_EQ(Shown("hat"), "hats/blue");
}

TEST_F(SkinOnSkeleton, AnUnknownSkinNameIsLoggedAndTheSkinKept) {
  skeleton.SetSkin(data->FindSkin("Hat/Red"));
  engine::LogCapture log;
  EXPECT_FALSE(skeleton.SetSkin("Hat/Green"));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"SKELETON: skeletons/TestFigure: no skin 'Hat/Green'"}));
  EXPECT_EQ(skeleton.GetSkin()->Name(), "Hat/Red");
  EXPECT_EQ(data->FindSkin("Hat/Green"), nullptr);
  EXPECT_TRUE(skeleton.SetSkin("Hat/Blue"));
  EXPECT_EQ(Shown("hat"), "hats/blue");
}

}  // namespace
