#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Engine.h"

namespace engine {

// Every sprite the renderer can draw, by key (engine.Module<Sprites>()).
//
// A key resolves, in this order:
//   1. a sprite added in memory under exactly that key (AddSprite, AddSolidSprite, AddImageSprite);
//   2. "Atlas/Name": the sprite Name of the atlas whose name ("Props") or asset key
//      ("atlases/Props") is everything before the last '/';
//   3. "Name": the first loaded atlas (in load order) that has a sprite of that name.
// A key that resolves to nothing draws nothing and is logged once ("RENDER: no sprite 'x'"), except
// while atlases are still loading, when it may simply not be there yet.
class Sprites final : public EngineModule {
 public:
  explicit Sprites(Engine& engine);
  ~Sprites() override;

  // --- atlases ---
  /// Starts loading an atlas manifest by asset key; its sprites resolve from when it has loaded.
  void LoadAtlas(const std::string& key);
  /// Loads on the calling thread (start-up data, tools, tests).
  Status LoadAtlasNow(const std::string& key);
  /// Loads several before returning, their pages decoded on the asset workers side by side; they
  /// are added in the order given whatever order they finish in. One status per key.
  std::vector<Status> LoadAtlasesNow(const std::vector<std::string>& keys);
  /// An atlas made in memory, under its Name().
  void AddAtlas(std::shared_ptr<const SpriteAtlas> atlas);
  /// Forgets an atlas by asset key or name; its sprites stop resolving.
  void UnloadAtlas(std::string_view keyOrName);
  bool IsLoading() const { return pending_ > 0; }
  /// Decodes the pages of these sprites on the asset workers, side by side, ahead of the frame that
  /// first draws them (which then waits at most for the last of them instead of decoding each in
  /// turn). Keys that resolve to nothing are passed over quietly. The number of pages handed over.
  std::size_t DecodePagesAhead(const std::vector<std::string>& keys);
  std::size_t AtlasCount() const { return atlases_.size(); }

  // --- sprites made in memory (tests, tools, the demo) ---
  const Sprite& AddSprite(std::string key, Sprite sprite);
  /// A rectangle of one colour, width x height pixels.
  const Sprite& AddSolidSprite(std::string key, int width, int height, const Color& color, float pixelsPerUnit = 100.0f,
                               glm::vec2 pivot = {0.5f, 0.5f});
  /// Any pixels, the whole image as one sprite.
  const Sprite& AddImageSprite(std::string key, Image image, float pixelsPerUnit = 100.0f,
                               glm::vec2 pivot = {0.5f, 0.5f});

  // --- lookup ---
  /// The sprite of a key, or null (logged once per key; an empty key is silently nothing).
  const Sprite* Find(std::string_view key);
  /// The same without logging.
  const Sprite* TryFind(std::string_view key) const;
  /// Every sprite name of the loaded atlases and of the sprites made in memory, sorted, each once
  /// (catalogues that pair sprites with content by name).
  std::vector<std::string> Names() const;

 private:
  struct AtlasEntry {
    std::string key;  // asset key; empty for atlases added in memory
    std::shared_ptr<const SpriteAtlas> atlas;
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  const Sprite* Resolve(std::string_view key) const;
  bool Known(std::string_view key) const;
  void Changed() { resolved_.clear(); }

  Engine& engine_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<AtlasEntry> atlases_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> loose_;
  int pending_ = 0;
  std::unordered_map<std::string, const Sprite*, StringHash, std::equal_to<>> resolved_;
  std::unordered_set<std::string, StringHash, std::equal_to<>> reportedMissing_;
};

}  // namespace engine
