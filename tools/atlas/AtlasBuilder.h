#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/atlas/AtlasPacker.h"
#include "tools/atlas/SvgSprite.h"

namespace atlas {

// The game's pixel density at 1x: the camera shows 10 world units over 720 px.
constexpr double kPixelsPerUnit = 72.0;

struct BuildOptions {
  std::string name;                  // the atlas: "objects"
  std::filesystem::path input;       // folder searched for *.svg, sub-folders included
  std::filesystem::path output;      // where <name>.json, <name>-0.png, <name>@2x.json, ... go
  std::vector<int> scales{1, 2};
  double pixelsPerUnit = kPixelsPerUnit;  // at 1x
  PackOptions pack;                  // extrude and spacing at 1x; multiplied by the scale
};

struct BuildReport {
  std::vector<std::string> errors;   // every problem found, each naming its file
  std::vector<std::filesystem::path> written;
  int spriteCount = 0;
  bool Ok() const { return errors.empty(); }
};

// Every SVG under a folder, sorted by path, so that runs are reproducible.
std::vector<std::filesystem::path> FindSvgFiles(const std::filesystem::path& folder);

// Rasterises, packs and writes one atlas at every scale. Nothing is written when any source is bad.
BuildReport BuildAtlas(const BuildOptions& options);

// The same for sprites read elsewhere (the rig tool names its parts itself); `options.input` is
// not read. Sprite names must be unique.
BuildReport BuildAtlasFromSprites(const BuildOptions& options, const std::vector<SvgSprite>& sprites);

}  // namespace atlas
