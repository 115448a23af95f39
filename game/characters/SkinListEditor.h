#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"
#include "game/characters/SkinList.h"

// Builds the skin catalogue from the skeleton's skins and the authored lists. The game runs it
// once when the catalogue is first needed (SkinCatalogue); the steps keep their authoring names.
class SkinListEditor {
 public:
  // Authored inputs. Names are skin names, compared exactly; sprites are sprite keys, matched to
  // skins by their names ("Shirt-Shirt1" is the icon of "Shirt/Shirt1", "Shirt-Shirt1Outside" its
  // outside picture). Names and sprites that match no skin are ignored.
  std::vector<std::string> listColorable;
  std::vector<std::string> listAdsUnlock;
  std::vector<std::string> listHide;
  std::vector<std::string> listIcon;
  std::vector<std::string> listIconOutSide;

  // Every step in order, into `skinList`, from the skeleton `skinList.skeletonDataAsset`.
  void Build(SkinList& skinList);

  // 1. listString = the names of all skins of the skeleton, in its order.
  void AddSkinListStringAutomatic(const engine::SkeletonData& data);
  // 2. Empties the catalogue and makes one entry per name, less "default" and "Body/Body"; then 3 to 6.
  void ChangeSkinToTypeList(SkinList& skinList);
  // 3. and 4. Icons and outside pictures to the first entry of their skin's name.
  void SetIconForSkinList(SkinList& skinList) const;
  void SetIconOutSideForSkinList(SkinList& skinList) const;
  // 5. and 6.
  void SetAdsCondition(SkinList& skinList) const;   // given: SetAdsCondtion
  void SetHideCondition(SkinList& skinList) const;  // given: SetHideCondtion

  std::vector<std::string> listString;
};
