#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/skeleton/SkeletonData.h"
#include "tools/skeleton-preview/PreviewRaster.h"

namespace atlas {
class TextRasteriser;
}

namespace preview {

// Sprites of built atlases (their 1x or 2x manifests and pages), found by name.
class AtlasSprites {
 public:
  engine::Status Add(const std::filesystem::path& manifest);
  // Null when no atlas has the sprite.
  const Texture* Find(const std::string& name) const;
  bool Has(const std::string& name) const { return Find(name) != nullptr; }

 private:
  struct Page {
    int width = 0;
    int height = 0;
    std::shared_ptr<std::uint8_t> pixels;
  };
  std::vector<Page> pages_;
  std::map<std::string, Texture> sprites_;
};

// One figure's look: the skins it wears together (later ones win) and slot colours.
struct Look {
  std::vector<std::string> skins;
  std::map<std::int32_t, glm::vec4> slotColours;
};

// How random looks are drawn, read from a small JSON file:
//   {"pick": ["Body", "Eye", "Hat?", "Shirt+Skirt+Jacket?|Jumpsuit", ...],  one entry per choice:
//                 groups joined by "+" are worn together, "|" separates alternatives, "?" may be left off
//    "tones": ["#ffe0c8", ...],   colours of every slot of the group "Body"
//    "hair": ["#6b4a3a", ...],    one colour for the slots of Hair_Back and Hair_Front
//    "eyes": ["#5ab0e8", ...],    the third and fourth slot of the Eye skin (its irises)
//    "variant": {"word": "Fill", "chance": 0.2}}   hair sometimes in a pre-coloured variant
// Only skins with an icon sprite (the name with "/" as "-") are drawn, unless a group has none.
struct LookRules {
  std::vector<std::string> pick;
  std::vector<glm::vec4> tones;
  std::vector<glm::vec4> hair;
  std::vector<glm::vec4> eyes;
  std::string variantWord;
  float variantChance = 0.0f;
};
engine::Result<LookRules> ReadLookRules(const std::filesystem::path& file);
// Colours a given look with the first tone, hair and eye colour of the rules.
void ColourLook(const engine::SkeletonData& data, const LookRules& rules, Look& look);
Look RandomLook(const engine::SkeletonData& data, const LookRules& rules, const AtlasSprites& sprites,
                std::mt19937& random);

struct SheetOptions {
  std::vector<std::string> animations;  // rows; empty: every animation of the skeleton
  int frames = 6;                       // frames per row
  int cell = 160;                       // pixels per frame
  bool bones = false;
};

// One row per animation: its name, then frames evenly spread over it (the last frame at the end).
engine::Result<Canvas> RenderAnimationSheet(const std::shared_ptr<const engine::SkeletonData>& data,
                                            const AtlasSprites& sprites, const Look& look,
                                            const atlas::TextRasteriser& text, const SheetOptions& options);

// A grid of looks, each posed in an animation at a time (looks[i] plays animations[i % n]).
engine::Result<Canvas> RenderLookGrid(const std::shared_ptr<const engine::SkeletonData>& data,
                                      const AtlasSprites& sprites, const std::vector<Look>& looks,
                                      const std::vector<std::string>& animations, int columns, int cell,
                                      const atlas::TextRasteriser& text);

}  // namespace preview
