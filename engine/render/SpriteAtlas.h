#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Sprite.h"

namespace engine {

class AssetManager;

// Named sprites cut from one or more PNG pages, described by a manifest next to the pages:
//
//   {"format": 1, "pages": ["Props.png"], "pixelsPerUnit": 100,
//    "sprites": {"Toothbrush": {"page": 0, "x": 0, "y": 0, "w": 64, "h": 16, "pivot": [0.5, 0]}}}
//
// x and y are the top-left corner of the region in the page image; "pivot" (default [0.5, 0.5]) and
// "pixelsPerUnit" (default the atlas's, itself 100 by default) are optional per sprite. Page paths
// are relative to the manifest's folder. The atlas's name is the manifest's file name without its
// extension ("atlases/Props" is "Props").
class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  const std::vector<std::shared_ptr<Texture>>& Pages() const { return pages_; }
  const std::map<std::string, Sprite, std::less<>>& SpritesByName() const { return sprites_; }
  const Sprite* Find(std::string_view name) const;

  void AddPage(std::shared_ptr<Texture> page) { pages_.push_back(std::move(page)); }
  void AddSprite(Sprite sprite);

  // Reads a manifest and its pages. Entries that are wrong (a region off its page, an unknown page)
  // are left out with one log line each; a manifest that cannot be read at all is an error.
  static Result<std::shared_ptr<SpriteAtlas>> Load(const std::filesystem::path& manifest);
  // Parses manifest text; pages are read relative to `folder`.
  static Result<std::shared_ptr<SpriteAtlas>> Parse(std::string_view json, const std::filesystem::path& folder,
                                                    std::string name);

  // Lets AssetManager load atlases by key ("atlases/Props" reads atlases/Props.json).
  static void RegisterDecoder(AssetManager& assets);

 private:
  std::string name_;
  std::vector<std::shared_ptr<Texture>> pages_;
  std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
