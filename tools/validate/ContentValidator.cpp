/*
 * Checks a game's content folder and gathers what is wrong with it as lines of text.
 * ValidateContent first collects the names of all sprites and templates, because the asset keys
 * found in templates and scenes are looked up in those sets. It then loads each template and
 * scene, runs the game's own checks if there are any, and compares the kinds spawned by the data
 * files with the catalogue. A problem adds a line to the shared error list and the run goes on, so
 * one pass can report many. FormatReport turns the finished report into text.
 */
#include "tools/validate/ContentValidator.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "tools/atlas/AtlasManifest.h"

namespace validate {
namespace {

namespace fs = std::filesystem;

// Files with an extension under a folder, sorted, as paths relative to it.
std::vector<fs::path> FilesUnder(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  // A missing folder counts as an empty one, so folders that have not been built yet need no
  // special case in the callers.
  if (!fs::is_directory(folder, ec)) return out;
  // The error_code forms keep a failing step from throwing: the walk ends there and the files
  // found so far are returned.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == extension) out.push_back(fs::relative(it->path(), folder));
  }
  // Directory order is unspecified. Sorting keeps the report the same from run to run, and also
  // settles which file is named first for a spawned kind or a sprite.
  std::sort(out.begin(), out.end());
  return out;
}

// Turns "rooms/Kitchen.json" into "rooms/Kitchen", with forward slashes on every platform so that
// it compares equal to keys written in the content. Only the last extension goes: "a.b.json"
// becomes "a.b".
std::string KeyOf(const fs::path& relative) {
  fs::path p = relative;
  p.replace_extension();
  return p.generic_string();
}

bool AnyExists(const fs::path& base, std::initializer_list<const char*> extensions) {
  std::error_code ec;
  for (const char* ext : extensions) {
    fs::path p = base;
    // Appends to the path's text. replace_extension would turn "pop.v2" into "pop.ogg" instead of
    // "pop.v2.ogg".
    p += ext;
    if (fs::is_regular_file(p, ec)) return true;
  }
  return false;
}

// Drops the first segment: "audio/ui/pop" gives "ui/pop". A key without a slash comes back whole,
// since npos + 1 wraps to 0.
std::string Rest(const std::string& key) { return key.substr(key.find('/') + 1); }

// Walks arrays and objects at any depth until it meets a record, which is an object with a
// whole-number objectID. The walk stops there whether or not the record counts, so nothing nested
// inside a record is collected.
void CollectRecords(const engine::JsonValue& v, const std::string& file, std::map<std::int32_t, std::string>& kinds) {
  if (v.IsArray()) {
    for (const auto& e : v.GetArray()) CollectRecords(e, file, kinds);
    return;
  }
  if (!v.IsObject()) return;
  const engine::JsonValue* id = engine::JsonMember(v, "objectID");
  if (id != nullptr && id->IsInt()) {
    const engine::JsonValue* isStatic = engine::JsonMember(v, "isStaticObject");
    const engine::JsonValue* role = engine::JsonMember(v, "indexHandCharacter");
    const bool staticObject = isStatic != nullptr && isStatic->IsBool() && isStatic->GetBool();
    // Characters come from the one character template and their holders are part of it.
    const bool ordinary = role == nullptr || !role->IsInt() || role->GetInt() == -1;
    // emplace keeps the first file seen for a kind, so later errors name one file per kind however
    // often it is spawned. Kind 0 is left out, as it is in the coverage rows.
    if (!staticObject && ordinary && id->GetInt() != 0) kinds.emplace(id->GetInt(), file);
    return;
  }
  for (const auto& m : v.GetObject()) CollectRecords(m.value, file, kinds);
}

// Searches every JSON file under Data, whatever its layout. One that cannot be read or parsed adds
// an error and is skipped, so its kinds are absent from the result.
std::map<std::int32_t, std::string> SpawnedKindFiles(const fs::path& assetRoot, std::vector<std::string>& errors) {
  std::map<std::int32_t, std::string> kinds;
  const fs::path data = assetRoot / "Data";
  for (const auto& rel : FilesUnder(data, ".json")) {
    const std::string file = engine::Concat("Data/", rel.generic_string());
    auto text = engine::AssetManager::ReadFile(data / rel);
    if (!text) {
      errors.push_back(engine::Concat("VALIDATE: ", file, ": cannot be read"));
      continue;
    }
    auto doc = engine::ParseJson(*text, engine::Concat("VALIDATE: ", file));
    if (!doc) {
      errors.push_back(doc.error());
      continue;
    }
    CollectRecords(**doc, file, kinds);
  }
  return kinds;
}

void CheckKeys(const std::string& file, const std::vector<std::string>& keys, const ValidateOptions& options,
               const std::set<std::string>& sprites, const std::set<std::string>& templates, std::vector<std::string>& errors) {
  std::set<std::string> reported;
  for (const std::string& key : keys) {
    // A key used many times in one file is reported once for that file; another file naming it
    // gets its own line.
    if (!reported.insert(key).second) continue;
    const fs::path& root = options.assetRoot;
    std::string missing;
    switch (KindOfKey(key)) {
      case KeyKind::Sprite: {
        const bool bare = key.find('/') == std::string::npos;
        const std::string name = bare ? key : Rest(key);
        // Only a bare key may name a template instead: "Toothbrush" passes with either a sprite or
        // a template, while "sprites/Toothbrush" needs the sprite.
        if (sprites.count(name) == 0 && !(bare && templates.count(name) != 0)) missing = bare ? "sprite or template" : "sprite";
        break;
      }
      case KeyKind::Audio:
        if (!AnyExists(root / "audio" / Rest(key), {".ogg", ".wav"})) missing = "sound";
        break;
      case KeyKind::Skeleton: {
        bool found = AnyExists(root / "skeletons" / Rest(key), {".json"});
        // A skeleton may come from the sources or from any of the built folders; one hit is
        // enough.
        for (const fs::path& built : options.skeletonFolders) found = found || AnyExists(built / Rest(key), {".json"});
        if (!found) missing = "skeleton";
        break;
      }
      case KeyKind::Font:
        if (!AnyExists(root / "fonts" / Rest(key), {".ttf", ".otf"})) missing = "font";
        break;
      case KeyKind::File: {
        auto path = engine::AssetManager::ResolvePath(root, key);
        std::error_code ec;
        if (!path || !fs::is_regular_file(*path, ec)) missing = "file";
        break;
      }
    }
    if (!missing.empty()) errors.push_back(engine::Concat("VALIDATE: ", file, ": missing ", missing, " '", key, "'"));
  }
}

}  // namespace

// Looks at the first segment alone, and case matters: "audio/pop" is a sound, but "Audio/pop" is
// treated as a plain file. A key without a slash is a sprite.
KeyKind KindOfKey(const std::string& key) {
  const auto slash = key.find('/');
  if (slash == std::string::npos) return KeyKind::Sprite;
  const std::string head = key.substr(0, slash);
  if (head == "sprites") return KeyKind::Sprite;
  if (head == "audio") return KeyKind::Audio;
  if (head == "skeletons") return KeyKind::Skeleton;
  if (head == "fonts") return KeyKind::Font;
  return KeyKind::File;
}

std::set<std::string> CollectSprites(const ValidateOptions& options, std::vector<std::string>& errors) {
  // sprite name -> the atlas that defines it
  std::map<std::string, std::string> owner;
  std::set<std::string> names;
  // The same name twice under one atlas is fine, because a built manifest and its SVG sources
  // describe the same sprites. With "Lamp" in the manifest of "room", art/room/Lamp.svg passes and
  // art/kitchen/Lamp.svg is an error. This needs the manifest's name to equal the art folder's. A
  // clashing name still joins the set, so keys using it are not reported as missing too.
  const auto add = [&](const std::string& name, const std::string& atlasName, const std::string& where) {
    auto [it, added] = owner.emplace(name, atlasName);
    if (!added && it->second != atlasName) {
      errors.push_back(engine::Concat("VALIDATE: ", where, ": sprite '", name, "' is in atlas '", atlasName, "' and in atlas '",
                                      it->second, "'"));
    }
    names.insert(name);
  };
  for (const auto& folder : options.atlasFolders) {
    for (const auto& rel : FilesUnder(folder, ".json")) {
      auto manifest = atlas::ReadManifest(folder / rel);
      if (!manifest) {
        errors.push_back(manifest.error());
        continue;
      }
      for (const auto& [name, sprite] : manifest->sprites) add(name, manifest->name, (folder / rel).generic_string());
    }
  }
  const fs::path art = options.assetRoot / "art";
  for (const auto& rel : FilesUnder(art, ".svg")) {
    const std::string atlasName = rel.begin()->string();
    // A path of one part lies directly in art/ and has no atlas folder. Deeper folders do not
    // matter: art/room/lights/Lamp.svg is sprite "Lamp" of atlas "room".
    if (std::next(rel.begin()) == rel.end()) {
      errors.push_back(engine::Concat("VALIDATE: art/", rel.generic_string(), ": art belongs in an atlas folder (art/<atlas>/...)"));
      continue;
    }
    add(rel.stem().string(), atlasName, engine::Concat("art/", rel.generic_string()));
  }
  return names;
}

// Reads the data files anew on each call and adds their errors to the caller's list.
std::set<std::int32_t> SpawnedKinds(const fs::path& assetRoot, std::vector<std::string>& errors) {
  std::set<std::int32_t> out;
  for (const auto& [kind, file] : SpawnedKindFiles(assetRoot, errors)) out.insert(kind);
  return out;
}

ValidateReport ValidateContent(const engine::ComponentRegistry& registry, const ValidateOptions& options) {
  ValidateReport report;
  const std::set<std::string> sprites = CollectSprites(options, report.errors);
  report.sprites = static_cast<int>(sprites.size());

  std::set<std::string> templateKeys;
  const auto templateFiles = FilesUnder(options.assetRoot / "templates", ".json");
  // All keys are gathered before the first check, since a file may name a template that sorts
  // after it.
  for (const auto& rel : templateFiles) templateKeys.insert(KeyOf(rel));

  engine::TemplateLibrary library(options.assetRoot);
  const engine::Instantiator instantiator(registry);
  const auto check = [&](const engine::TemplateData& data) {
    std::vector<std::string> keys;
    for (auto& e : instantiator.Check(data, &keys)) report.errors.push_back(std::move(e));
    // Counted before CheckKeys skips repeats, so this is not the number of distinct keys.
    report.assetKeys += static_cast<int>(keys.size());
    CheckKeys(data.file, keys, options, sprites, templateKeys, report.errors);
  };

  for (const auto& rel : templateFiles) {
    // Counted before loading, so files that fail to load are in the total as well.
    ++report.templates;
    auto data = library.Get(KeyOf(rel));
    if (!data) {
      report.errors.push_back(data.error());
      continue;
    }
    check(**data);
  }
  for (const auto& rel : FilesUnder(options.assetRoot / "scenes", ".json")) {
    ++report.scenes;
    auto data = library.GetScene(KeyOf(rel));
    if (!data) {
      report.errors.push_back(data.error());
      continue;
    }
    check(**data);
  }

  if (options.gameChecks) {
    GameCheckOutput game = options.gameChecks(options, sprites);
    for (auto& e : game.errors) report.errors.push_back(std::move(e));
    for (auto& n : game.notes) report.notes.push_back(std::move(n));
  }

  // Read even when there is no catalogue, so broken data files are still reported.
  const auto spawned = SpawnedKindFiles(options.assetRoot, report.errors);
  if (!options.catalogue) {
    report.notes.push_back("coverage: skipped: the game has no object catalogue yet");
    return report;
  }
  // Points into options.catalogue, which must stay unchanged while the map is in use. If two
  // entries share an id, the later one is used.
  std::map<std::int32_t, const CatalogueKind*> byId;
  for (const auto& kind : *options.catalogue) byId[kind.id] = &kind;
  for (const auto& [id, file] : spawned) {
    auto it = byId.find(id);
    // A spawned kind needs two things: an entry in the catalogue, and a template under that
    // entry's exact name.
    if (it == byId.end()) {
      report.errors.push_back(engine::Concat("VALIDATE: ", file, ": spawns kind ", id, ", which the catalogue does not have"));
    } else if (templateKeys.count(it->second->name) == 0) {
      report.errors.push_back(engine::Concat("VALIDATE: ", file, ": spawns ", it->second->name, " (", id, ") but there is no templates/",
                                             it->second->name, ".json"));
    }
  }
  for (const auto& kind : *options.catalogue) {
    if (kind.id == 0) continue;  // None: holders and unspawnable nodes
    CoverageRow row;
    row.kind = kind;
    row.spawned = spawned.count(kind.id) != 0;
    row.hasTemplate = templateKeys.count(kind.name) != 0;
    // Missing art only shows in the coverage table; it adds no error by itself.
    row.hasArt = sprites.count(kind.name) != 0;
    report.coverage.push_back(row);
  }
  return report;
}

std::string FormatReport(const ValidateReport& report) {
  std::ostringstream out;
  for (const auto& e : report.errors) out << e << "\n";
  for (const auto& n : report.notes) out << n << "\n";
  if (!report.coverage.empty()) {
    int both = 0;
    int templateOnly = 0;
    int artOnly = 0;
    int neither = 0;
    for (const auto& row : report.coverage) {
      // The order of the tests puts each row into exactly one group, so the four counts add up to
      // the number of kinds.
      if (row.hasTemplate && row.hasArt) ++both;
      else if (row.hasTemplate) ++templateOnly;
      else if (row.hasArt) ++artOnly;
      else ++neither;
    }
    out << "coverage: " << report.coverage.size() << " kinds: " << both << " with template and art, " << templateOnly
        << " template only, " << artOnly << " art only, " << neither << " neither\n";
    out << "  kind  name                            spawned  template  art\n";
    for (const auto& row : report.coverage) {
      std::string id = std::to_string(row.kind.id);
      std::string name = row.kind.name;
      // Pads to the column width but never cuts: "7" becomes four characters, and "12345" stays
      // whole and pushes its row to the right. The fixed texts below are padded to the widths of
      // their headings, 7 and 8.
      id.resize(std::max<std::size_t>(id.size(), 4), ' ');
      name.resize(std::max<std::size_t>(name.size(), 30), ' ');
      out << "  " << id << "  " << name << "  " << (row.spawned ? "yes    " : "-      ") << "  "
          << (row.hasTemplate ? "yes     " : "-       ") << "  " << (row.hasArt ? "yes" : "-") << "\n";
    }
  }
  out << "validate: " << report.templates << " templates, " << report.scenes << " scenes, " << report.assetKeys << " asset keys, "
      << report.sprites << " sprites: ";
  // Notes do not count here: a report with notes and no errors still ends in OK.
  if (report.Ok()) {
    out << "OK\n";
  } else {
    out << report.errors.size() << (report.errors.size() == 1 ? " problem\n" : " problems\n");
  }
  return out.str();
}

}  // namespace validate
