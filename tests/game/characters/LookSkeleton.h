#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"
#include "game/characters/SkinCatalogue.h"
#include "game/characters/SkinType.h"

// A small character skeleton named like the real one ("Group/Item" skins, "Fill" hair with
// variants "1".."3", face swap skins), made for the tests and benchmarks, not the game's art.
//
//   slots, back to front: Hair_Back Body Eye_White_L Eye_White_R Eye_Iris_L Eye_Iris_R Eyebrow
//     Mouth Cheek Shirt_Body Shirt_Arm_L Shirt_Arm_R Skirt Jumpsuit Jacket_Body Jacket_Arm Shoe
//     Collar Hair_Front Hat Wing; each shows the attachment named like the slot
//   skins: every skin puts one attachment, named like its slot, in each of its slots;
//     Eye/Eye1 and Eye/Eye2 list whites then irises; shirts cover Shirt_Body and both arms
namespace looktest {

struct SkinParts {
  std::string name;
  std::vector<std::string> slots;
};

// The skins in the skeleton's order.
const std::vector<SkinParts>& LookSkins();
std::shared_ptr<const engine::SkeletonData> MakeLookSkeleton();

// The authored lists: colourable hair, eyes and Shirt/Shirt1; Hat/Hat2 behind a video; the face
// swaps and the hair variants hidden; 12 tints, 6 tones, sizes 0.8, 1, 1.25.
SkinCatalogueData LookCatalogueData();
// An icon for every offered item but Wing/Wing1, an outside picture of Shirt/Shirt1, and sprites
// that belong to no skin.
std::vector<std::string> LookSprites();

// Body, Eye1, Eyebrow1, Mouth1, Cheek1, Fill hair, Shirt1, Jacket1, Skirt1, Shoe1.
std::array<std::string, kSkinTypeCount> LookDefaults();

}  // namespace looktest
