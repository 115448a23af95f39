#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Result.h"

namespace atlas {

constexpr int kManifestFormat = 1;

// One sprite's region: x, y from the top-left of its page; w, h without padding; the pivot
// normalised from the sprite's bottom-left.
struct ManifestSprite {
  int page = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  glm::dvec2 pivot{0.5, 0.0};
};

// The manifest of one atlas at one scale ("objects.json", "objects@2x.json"):
// {"format": 1, "name": "objects", "scale": 1, "pixelsPerUnit": 72, "pages": ["objects-0.png"],
//  "sprites": {"Toothbrush": {"page": 0, "x": 10, "y": 20, "w": 64, "h": 128, "pivot": [0.5, 0.0]}}}
struct AtlasManifest {
  std::string name;
  int scale = 1;
  double pixelsPerUnit = 0.0;
  std::vector<std::string> pages;  // file names beside the manifest
  std::map<std::string, ManifestSprite> sprites;
};

// The manifest's file name for an atlas at a scale, and the file name of one of its pages.
std::string ManifestFileName(const std::string& atlasName, int scale);
std::string PageFileName(const std::string& atlasName, int scale, int page);

std::string ManifestToJson(const AtlasManifest& manifest);
// Reads and checks a manifest: every sprite names an existing page and has a positive size.
engine::Result<AtlasManifest> ReadManifest(const std::filesystem::path& file);

}  // namespace atlas
