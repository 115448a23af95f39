#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace validate {

// One kind of the object catalogue: its number and its name, which is also the key of its
// template and of its main sprite.
struct CatalogueKind {
  std::int32_t id = 0;
  std::string name;
};

struct ValidateOptions;

struct GameCheckOutput {
  std::vector<std::string> errors;
  std::vector<std::string> notes;
};

struct ValidateOptions {
  std::filesystem::path assetRoot;                  // templates/, scenes/, Data/, art/, audio/, ...
  std::vector<std::filesystem::path> atlasFolders;  // folders of built atlas manifests (may be missing)
  // Folders of built skeletons (the rig tool's output), searched after assets/skeletons.
  std::vector<std::filesystem::path> skeletonFolders;
  // The game's catalogue; empty while the game has none, and then coverage is skipped.
  std::optional<std::vector<CatalogueKind>> catalogue;
  // Checks that need the game's own readers (the interaction table, authored GUIDs, the skin
  // catalogue), given every sprite name the content has; each problem or note is a line naming its
  // file. Empty while the game has none.
  std::function<GameCheckOutput(const ValidateOptions& options, const std::set<std::string>& sprites)> gameChecks;
};

struct CoverageRow {
  CatalogueKind kind;
  bool spawned = false;  // a seed room or pack spawns it (a non-static record of that kind)
  bool hasTemplate = false;
  bool hasArt = false;  // a sprite under the kind's name
};

struct ValidateReport {
  std::vector<std::string> errors;  // each one line naming its file
  std::vector<std::string> notes;
  std::vector<CoverageRow> coverage;
  int templates = 0;
  int scenes = 0;
  int assetKeys = 0;
  int sprites = 0;
  bool Ok() const { return errors.empty(); }
};

// Where an asset key points, by its first path segment:
//   "Toothbrush", "sprites/Toothbrush"   a sprite of that name in an atlas (a bare key may also
//                                        name a template: kinds share the name of both)
//   "audio/pop"                          assets/audio/pop.ogg or .wav
//   "skeletons/Girl"                     assets/skeletons/Girl.json
//   "fonts/Comfortaa-Bold"               assets/fonts/Comfortaa-Bold.ttf or .otf
//   anything else ("Data/GameRoom1")     that file under assets/, as is or with .json or .txt
enum class KeyKind { Sprite, Audio, Skeleton, Font, File };
KeyKind KindOfKey(const std::string& key);

// Every sprite name the game can draw: those of the built manifests and of the SVG sources.
// Adds an error for a sprite name that two atlases both define (a key must say one thing).
std::set<std::string> CollectSprites(const ValidateOptions& options, std::vector<std::string>& errors);

// Kinds of the non-static records in the shipped data (seed rooms, packs): what the game spawns.
std::set<std::int32_t> SpawnedKinds(const std::filesystem::path& assetRoot, std::vector<std::string>& errors);

// Loads and builds every template and scene with the registry, checks every asset key they name,
// and checks that every spawned kind has a template.
ValidateReport ValidateContent(const engine::ComponentRegistry& registry, const ValidateOptions& options);

// The report as the tool prints it: errors, then the coverage table, then a summary line.
std::string FormatReport(const ValidateReport& report);

}  // namespace validate
