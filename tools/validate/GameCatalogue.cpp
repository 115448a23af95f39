#include "tools/validate/GameCatalogue.h"

#if __has_include("game/world/ObjectID.h") && __has_include("game/interaction/ObjectInteractWithOther.h")
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Guid.h"
#include "engine/core/Json.h"
#include "engine/scene/Template.h"
#include "engine/skeleton/SkeletonJson.h"
#include "game/GameComponents.h"
#include "game/characters/SkinCatalogue.h"
#include "game/interaction/ObjectInteractWithOther.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectID.h"
// Defined only when both headers were found. The rest of the file tests this macro, so the code
// that uses game types and the includes it needs come and go together.
#define PLUMVALE_HAS_CATALOGUE 1
#endif

namespace validate {

#ifdef PLUMVALE_HAS_CATALOGUE
namespace {

namespace fs = std::filesystem;

// Used in messages only; the file itself is found by resolving the key without its extension.
constexpr const char* kTableFile = "Data/InteractWithOther.json";

// The merged root of a kind's template, or null when it has none.
const engine::JsonValue* TemplateRoot(engine::TemplateLibrary& library, const std::string& key,
                                      std::vector<std::shared_ptr<const engine::TemplateData>>& keep) {
  auto data = library.Get(key);
  if (!data) return nullptr;
  // The returned pointer points into the template's document. Holding the shared pointer in keep
  // ensures that the document lives at least as long as keep does, so keep must outlast each use
  // of the result.
  keep.push_back(*data);
  return (*data)->doc.get();
}

// The component types that are world objects: ObjectBase and every household kind built on it
// (an oven, a lamp), which templates and scenes name in its place.
const std::set<std::string>& WorldObjectTypes() {
  static const std::set<std::string> types = [] {
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    std::set<std::string> out;
    for (const std::string& name : registry.Names()) {
      const std::unique_ptr<engine::Component> made = registry.Find(name)->create();
      if (dynamic_cast<const ObjectBase*>(made.get()) != nullptr) out.insert(name);
    }
    return out;
  }();
  return types;
}

// The fields of a node's world object component, or null.
const engine::JsonValue* WorldObjectFields(const engine::JsonValue& node) {
  const engine::JsonValue* components = engine::JsonMember(node, "components");
  if (components == nullptr || !components->IsArray()) return nullptr;
  for (const auto& c : components->GetArray()) {
    const engine::JsonValue* t = engine::JsonMember(c, "type");
    if (t != nullptr && t->IsString() && WorldObjectTypes().count(t->GetString()) > 0) {
      if (const engine::JsonValue* fields = engine::JsonMember(c, "fields")) return fields;
    }
  }
  return nullptr;
}

// One rule per host kind, so that the two table lookups agree; a host that takes things onto its
// fixed positions must have some.
void CheckInteractionTable(const fs::path& root, std::vector<std::string>& errors) {
  auto path = engine::AssetManager::ResolvePath(root, "Data/InteractWithOther");
  if (!path) return;
  auto text = engine::AssetManager::ReadFile(*path);
  if (!text) return;  // a missing table is reported as a missing key by whoever names it
  auto table = ObjectInteractWithOther::FromJson(*text, engine::Concat("VALIDATE: ", kTableFile));
  if (!table) {
    errors.push_back(table.error());
    return;
  }
  engine::TemplateLibrary library(root);
  std::vector<std::shared_ptr<const engine::TemplateData>> keep;
  std::set<ObjectID::ID> hosts;
  for (const auto& rule : table->listInteractWithOther) {
    const std::string host(ObjectID::NameOrNumber(rule.objID));
    if (!hosts.insert(rule.objID).second) {
      errors.push_back(
          engine::Concat("VALIDATE: ", kTableFile, ": two rules for ", host, "; only the first would count"));
      continue;
    }
    if (rule.eventInteract != EventInteract::FixedPosition) continue;
    const engine::JsonValue* templateRoot = TemplateRoot(library, host, keep);
    const engine::JsonValue* fields = templateRoot == nullptr ? nullptr : WorldObjectFields(*templateRoot);
    const engine::JsonValue* slots =
        fields == nullptr ? nullptr : engine::JsonMember(*fields, "listTranformFixedPosition");
    if (slots == nullptr || !slots->IsArray() || slots->Empty()) {
      errors.push_back(engine::Concat("VALIDATE: ", kTableFile, ": ", host,
                                      " takes things onto fixed positions but its template has none"));
    }
  }
}

// Objects authored into scenes keep their GUIDs for ever: each must be a real GUID and unique
// across every scene, or two rooms would share one record.
void CollectStatic(const engine::JsonValue& node, const std::string& file, std::map<std::string, std::string>& seen,
                   std::vector<std::string>& errors) {
  const engine::JsonValue* fields = WorldObjectFields(node);
  if (fields != nullptr) {
    const engine::JsonValue* isStatic = engine::JsonMember(*fields, "isStaticObject");
    const engine::JsonValue* guid = engine::JsonMember(*fields, "_guidString");
    if (isStatic != nullptr && isStatic->IsBool() && isStatic->GetBool()) {
      const engine::JsonValue* name = engine::JsonMember(node, "name");
      const std::string where =
          engine::Concat(file, ": '", name != nullptr && name->IsString() ? name->GetString() : "?", "'");
      if (guid == nullptr || !guid->IsString() || !engine::IsGuid(guid->GetString())) {
        errors.push_back(engine::Concat("VALIDATE: ", where, " is static but has no GUID of its own"));
      } else if (auto [it, added] = seen.emplace(guid->GetString(), where); !added) {
        errors.push_back(engine::Concat("VALIDATE: ", where, " has the GUID of ", it->second));
      }
    }
  }
  if (const engine::JsonValue* children = engine::JsonMember(node, "children");
      children != nullptr && children->IsArray()) {
    for (const auto& c : children->GetArray()) CollectStatic(c, file, seen, errors);
  }
}

void CheckStaticGuids(const fs::path& root, std::vector<std::string>& errors) {
  engine::TemplateLibrary library(root);
  // Declared outside the loop over scenes so that a GUID used in two different scenes is caught as
  // well as one used twice in the same scene.
  std::map<std::string, std::string> seen;
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::directory_iterator(root / "scenes", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  // With a fixed order the same object is named as the first holder of a GUID in each run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // The files lie directly in the scenes folder, so the stem alone is the scene's key.
    auto scene = library.GetScene(file.stem().string());
    if (!scene) continue;  // reported by the scene check
    const engine::JsonValue* nodes = engine::JsonMember(*(*scene)->doc, "nodes");
    if (nodes == nullptr || !nodes->IsArray()) continue;
    for (const auto& n : nodes->GetArray()) CollectStatic(n, (*scene)->file, seen, errors);
  }
}

// A movable thing's touch box (the box collider on its root) is at least this much on its short
// side, about 48 dp on a phone; a template whose thing must stay smaller says why in "_touchBox".
constexpr float kMinTouchSide = 1.0f;
constexpr float kTouchSlack = 1e-4f;

// A node's first component of that type, or null.
const engine::JsonValue* ComponentOf(const engine::JsonValue& node, std::string_view type) {
  const engine::JsonValue* components = engine::JsonMember(node, "components");
  if (components == nullptr || !components->IsArray()) return nullptr;
  for (const auto& c : components->GetArray()) {
    const engine::JsonValue* t = engine::JsonMember(c, "type");
    if (t != nullptr && t->IsString() && t->GetString() == type) return &c;
  }
  return nullptr;
}

// Element `index` of an array member, or `fallback`.
float Element(const engine::JsonValue* array, std::size_t index, float fallback) {
  if (array == nullptr || !array->IsArray() || array->Size() <= index || !(*array)[index].IsNumber()) return fallback;
  return static_cast<float>((*array)[index].GetDouble());
}

void CheckTouchBoxes(const fs::path& root, std::vector<std::string>& errors) {
  engine::TemplateLibrary library(root);
  std::vector<std::shared_ptr<const engine::TemplateData>> keep;
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::directory_iterator(root / "templates", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const engine::JsonValue* node = TemplateRoot(library, file.stem().string(), keep);
    if (node == nullptr) continue;  // reported by the template check
    const engine::JsonValue* fields = WorldObjectFields(*node);
    if (fields == nullptr || ComponentOf(*node, "DragAndDrop2D") == nullptr) continue;
    const engine::JsonValue* isStatic = engine::JsonMember(*fields, "isStaticObject");
    if (isStatic != nullptr && isStatic->IsBool() && isStatic->GetBool()) continue;
    const engine::JsonValue* why = engine::JsonMember(*node, "_touchBox");
    if (why != nullptr && why->IsString() && why->GetStringLength() > 0) continue;
    const std::string where = engine::Concat("VALIDATE: templates/", file.filename().string(), ": ");
    const engine::JsonValue* collider = ComponentOf(*node, "BoxCollider2D");
    const engine::JsonValue* box = collider == nullptr ? nullptr : engine::JsonMember(*collider, "fields");
    if (collider != nullptr && box == nullptr) box = collider;  // all defaults
    if (box == nullptr) {
      errors.push_back(engine::Concat(where, "a movable thing without a touch box on its root cannot be picked up"));
      continue;
    }
    const engine::JsonValue* size = engine::JsonMember(*box, "size");
    const engine::JsonValue* scale = engine::JsonMember(*node, "scale");
    const float w = std::abs(Element(size, 0, 1.0f) * Element(scale, 0, 1.0f));
    const float h = std::abs(Element(size, 1, 1.0f) * Element(scale, 1, 1.0f));
    if (std::min(w, h) < kMinTouchSide - kTouchSlack) {
      errors.push_back(
          engine::Concat(where, "touch box ", w, " x ", h, " is under ", kMinTouchSide,
                         " unit on its short side: grow it, or say in \"_touchBox\" why it stays smaller"));
    }
  }
}

constexpr const char* kSkinCatalogueFile = "Data/SkinCatalogue.json";

// The skeleton file of a key: among the sources, else beside the built atlases (the rig tool
// writes its skeletons there).
std::optional<fs::path> FindSkeleton(const ValidateOptions& options, const std::string& key) {
  std::vector<fs::path> roots{options.assetRoot};
  for (const auto& folder : options.atlasFolders) roots.push_back(folder.parent_path());
  std::error_code ec;
  for (const auto& root : roots) {
    auto path = engine::AssetManager::ResolvePath(root, key);
    if (path && fs::is_regular_file(*path, ec)) return *path;
  }
  return std::nullopt;
}

// Authored names the skeleton does not have are ignored by the game; a list of them usually means a
// renamed skin, so they are noted, one line per list.
void NoteUnknownNames(const SkinList& skinList, const char* listName, const std::vector<std::string>& names,
                      std::vector<std::string>& notes) {
  std::vector<std::string> unknown;
  for (const auto& name : names) {
    if (skinList.GetSkin(name) == nullptr) unknown.push_back(name);
  }
  if (unknown.empty()) return;
  notes.push_back(engine::Concat("VALIDATE: ", kSkinCatalogueFile, ": ", listName, " names ", unknown.size(),
                                 " skin(s) the skeleton does not have, first '", unknown.front(), "'"));
}

// Every item the creator would offer has its icon: an entry without one silently drops out of the
// creator and of random looks.
void CheckSkinCatalogue(const ValidateOptions& options, const std::set<std::string>& sprites, GameCheckOutput& out) {
  std::error_code ec;
  const fs::path file = options.assetRoot / kSkinCatalogueFile;
  if (!fs::is_regular_file(file, ec)) return;
  auto text = engine::AssetManager::ReadFile(file);
  if (!text) {
    out.errors.push_back(engine::Concat("VALIDATE: ", kSkinCatalogueFile, ": cannot be read"));
    return;
  }
  auto data = SkinCatalogueData::Parse(*text, engine::Concat("VALIDATE: ", kSkinCatalogueFile));
  if (!data) {
    out.errors.push_back(data.error());
    return;
  }
  const auto skeletonFile = data->skeleton.empty() ? std::nullopt : FindSkeleton(options, data->skeleton);
  if (!skeletonFile) {
    out.notes.push_back(engine::Concat("skins: skipped: ", kSkinCatalogueFile, " names the skeleton '", data->skeleton,
                                       "', which is not there yet"));
    return;
  }
  auto skeletonText = engine::AssetManager::ReadFile(*skeletonFile);
  auto skeleton = skeletonText
                      ? engine::ReadSkeletonJson(*skeletonText, data->skeleton)
                      : engine::Result<std::shared_ptr<engine::SkeletonData>>(engine::Error{skeletonText.error()});
  if (!skeleton) {
    out.errors.push_back(
        engine::Concat("VALIDATE: ", kSkinCatalogueFile, ": its skeleton does not load: ", skeleton.error()));
    return;
  }
  const auto skinList = BuildSkinList(*data, *skeleton, std::vector<std::string>(sprites.begin(), sprites.end()));
  for (auto& problem : CheckOfferedIcons(*skinList, engine::Concat("VALIDATE: ", kSkinCatalogueFile))) {
    out.errors.push_back(std::move(problem));
  }
  NoteUnknownNames(*skinList, "listColorable", data->editor.listColorable, out.notes);
  NoteUnknownNames(*skinList, "listAdsUnlock", data->editor.listAdsUnlock, out.notes);
  NoteUnknownNames(*skinList, "listHide", data->editor.listHide, out.notes);
}

}  // namespace
#endif

std::optional<std::vector<CatalogueKind>> GameCatalogue() {
#ifdef PLUMVALE_HAS_CATALOGUE
  std::vector<CatalogueKind> kinds;
  kinds.reserve(ObjectID::kCount);
  for (const auto& entry : ObjectID::All()) {
    // The name is copied into a string of its own, so the list does not depend on the storage of
    // the game's table.
    kinds.push_back(CatalogueKind{static_cast<std::int32_t>(entry.id), std::string(entry.name)});
  }
  return kinds;
#else
  // Without the game's catalogue the validator checks templates, scenes and asset keys and says
  // once that coverage was skipped.
  return std::nullopt;
#endif
}

std::function<GameCheckOutput(const ValidateOptions&, const std::set<std::string>&)> GameContentChecks() {
#ifdef PLUMVALE_HAS_CATALOGUE
  return [](const ValidateOptions& options, const std::set<std::string>& sprites) {
    GameCheckOutput out;
    CheckInteractionTable(options.assetRoot, out.errors);
    CheckStaticGuids(options.assetRoot, out.errors);
    CheckTouchBoxes(options.assetRoot, out.errors);
    CheckSkinCatalogue(options, sprites, out);
    return out;
  };
#else
  return {};
#endif
}

}  // namespace validate
