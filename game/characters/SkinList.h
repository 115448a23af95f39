#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/characters/Skin.h"
#include "game/characters/SkinType.h"

// The skin catalogue: every item skin of the character skeleton, in the skeleton's order, with the
// colour tables the looks index into. Built once per run (SkinListEditor) and then read only.
class SkinList {
 public:
  using SkinType = ::SkinType;

  // Entries of one kind in catalogue order. Hidden entries are left out unless isGetHidedSkin,
  // entries without an icon unless isGetNullIcon; the creator and random looks pass false for both.
  std::vector<std::shared_ptr<const Skin>> GetListSkinOfType(SkinType type, bool isGetNullIcon,
                                                             bool isGetHidedSkin) const;

  // The first entry of that name, or null.
  const Skin* GetSkin(std::string_view skinString) const;
  // The entry at an index; outside the list a fresh empty entry of kind Skin with no name.
  Skin GetSkinAt(std::int32_t skinIndex) const;  // given: GetSkin(skinIndex)
  // Index of the first entry of that name, or -1.
  std::int32_t GetSkinIndex(std::string_view skinString) const;
  // The kind by the name rule, for any name.
  static SkinType GetSkinType(std::string_view skinString) { return SkinTypeOfName(skinString); }

  // Table lookups for a look's saved indices, which come from preferences and records and are
  // therefore range-checked here: null when the index names no entry.
  const engine::Color* Tone(std::int32_t index) const;  // colorBodyList
  const engine::Color* Tint(std::int32_t index) const;  // colorList
  const float* Size(std::int32_t index) const;          // sizeList

  std::shared_ptr<const engine::SkeletonData> skeletonDataAsset;
  std::vector<std::shared_ptr<Skin>> skinList;
  std::vector<engine::Color> colorList;      // tints; colour index k is entry k
  std::vector<engine::Color> colorBodyList;  // skin tones
  std::vector<float> sizeList;               // body scale per size index; index 1 is the default
};
