#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/Engine.h"
#include "game/characters/SkinList.h"
#include "game/characters/SkinListEditor.h"

// The authored half of the catalogue, read from "Data/SkinCatalogue":
//
//   {"skeleton": "skeletons/Character",
//    "listColorable": ["Hair_Front/Hair_Front1_Fill"], "listAdsUnlock": [...], "listHide": [...],
//    "colorList": ["#e2574c", ...], "colorBodyList": ["#ffe0c7", ...], "sizeList": [0.9, 1.0, 1.1]}
//
// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1. Every member is optional.
struct SkinCatalogueData {
  static constexpr const char* kAssetKey = "Data/SkinCatalogue";

  std::string skeleton;   // asset key of the character skeleton
  SkinListEditor editor;  // the authored name lists (sprites are added when built)
  std::vector<engine::Color> colorList;
  std::vector<engine::Color> colorBodyList;
  std::vector<float> sizeList;

  // `what` names the file in errors.
  static engine::Result<SkinCatalogueData> Parse(std::string_view json, std::string_view what);
};

// Runs the editor over the skeleton and the known sprites: sprites whose names contain "Outside"
// are outside pictures, the others candidate icons.
std::shared_ptr<SkinList> BuildSkinList(const SkinCatalogueData& data,
                                        std::shared_ptr<const engine::SkeletonData> skeleton,
                                        const std::vector<std::string>& spriteNames);

// One line per catalogue entry the creator would offer (not hidden) that has no icon: such an
// entry would silently vanish from the creator and from random looks. `file` names the data file.
std::vector<std::string> CheckOfferedIcons(const SkinList& skinList, std::string_view file);

// The run's catalogue, built on first use from "Data/SkinCatalogue", the skeleton it names and the
// sprites of the loaded atlases (loaded at start-up, before any scene). Tests and tools may set one.
class SkinCatalogue final : public engine::EngineModule {
 public:
  explicit SkinCatalogue(engine::Engine& engine) : engine_(engine) {}

  // Null (logged once) when the data or the skeleton cannot be read.
  std::shared_ptr<const SkinList> Get();
  void Set(std::shared_ptr<const SkinList> skinList);

 private:
  engine::Engine& engine_;
  std::shared_ptr<const SkinList> skinList_;
  bool tried_ = false;
};
