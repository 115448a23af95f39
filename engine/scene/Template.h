#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace engine {

class ComponentRegistry;
class Node;
class Scene;
struct BuildPlan;

// A template (one per object kind, keyed by the kind's name) or a scene file, after its "extends"
// chain and template instances have been merged into one plain node tree. Immutable once made and
// shared by every instance.
//
// Template file:  {"format": 1, "extends": "BaseKey"?, "root": NODE}
// Scene file:     {"format": 1, "nodes": [NODE, ...]}
// NODE: {"name", "tag", "layer", "active", "position": [x,y,z], "rotation": [x,y,z] (Euler degrees),
//        "scale": [x,y,z], "components": [{"type", "enabled"?, "fields": {...}}], "children": [NODE],
//        "template": "Key"? (an instance of that template; this node's members override its root)}
// Overriding (extends and instances): members replace members; components match by type (the nth
// of a type matches the nth), their fields replace fields; children match by name and merge;
// unmatched components and children are added; {"remove": true} drops a matched one.
struct TemplateData {
  std::string key;
  std::string file;  // for messages, relative to the asset root: "templates/Toothbrush.json"
  std::shared_ptr<JsonDocument> doc;  // the merged tree: the root NODE, or {"nodes": [...]} for scenes
  std::vector<std::string> assetKeys;  // asset keys named by fields (filled by Validate)

  // The tree compiled for building, made by the first build that succeeds: every node's members
  // read, every component's type and fields looked up, so that later instances only construct and
  // set. Kept beside the tree it was compiled from.
  mutable std::mutex planMutex;
  mutable std::shared_ptr<const BuildPlan> plan;
};

constexpr int kTemplateFormat = 1;

// Reads template files from <asset root>/templates and scene files from <asset root>/scenes.
// Thread-safe: decoding may run on asset worker threads, and two workers read and merge different
// templates at the same time. Two threads asking for the same new template may both read it; the
// first to finish is kept, and both get that one.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(std::filesystem::path assetRoot = {}) : root_(std::move(assetRoot)) {}
  void SetRoot(std::filesystem::path root);

  // The merged template; cached.
  Result<std::shared_ptr<const TemplateData>> Get(const std::string& key);
  // The template when it is cached already, else null: never reads a file, and never waits for a
  // template being read on another thread.
  std::shared_ptr<const TemplateData> Cached(const std::string& key) const;
  // The merged scene file; cached while the file holds the same text (tools may change it between
  // loads), so a room opened again is not parsed and merged again.
  Result<std::shared_ptr<const TemplateData>> GetScene(const std::string& name);
  void ClearCache();

 private:
  // What one request reads from: the root and the cache's generation when it began. A template
  // read before the root changed or the cache was cleared is handed back but never cached.
  struct Reading {
    std::filesystem::path root;
    std::uint64_t generation = 0;
    std::vector<std::string> chain;  // the templates being merged, outermost first
  };
  Reading BeginReading() const;
  static Result<std::shared_ptr<JsonDocument>> LoadFile(const std::filesystem::path& root,
                                                        const std::filesystem::path& relative, const std::string& what);
  Result<std::shared_ptr<const TemplateData>> GetFor(const std::string& key, Reading& reading);
  Status ExpandInstances(JsonValue& node, JsonAllocator& alloc, const std::string& file, Reading& reading);

  std::filesystem::path root_;     // under cacheMutex_
  std::mutex sceneMutex_;          // scenes_, and reading scene files
  mutable std::mutex cacheMutex_;  // root_, cache_ and generation_; taken after sceneMutex_ when both are
  std::map<std::string, std::shared_ptr<const TemplateData>> cache_;
  std::uint64_t generation_ = 0;  // counts root changes and clears
  struct SceneEntry {
    std::shared_ptr<const TemplateData> data;
    std::string text;  // the file it was merged from
  };
  std::map<std::string, SceneEntry> scenes_;  // under sceneMutex_
};

// Merges `over` into `base` by the overriding rules above. Both are NODE objects.
void MergeNode(JsonValue& base, const JsonValue& over, JsonAllocator& alloc);

// Builds nodes and components from merged data: construct, set fields, resolve references, and
// only then hand the tree over, so components wake with everything in place. Errors name the file
// and the path inside it; a tree with any error is dropped whole, no component of it having run.
class Instantiator {
 public:
  explicit Instantiator(const ComponentRegistry& registry) : registry_(registry) {}

  // A detached tree; attach it with Node::AddChild or Scene::Adopt to wake it.
  Result<std::unique_ptr<Node>> Build(const TemplateData& data) const;
  // Instantiates under a parent (null: a root of the scene) and wakes it.
  Result<Node*> Instantiate(const TemplateData& data, Scene& scene, Node* parent = nullptr) const;
  // Every node of a scene file becomes a root of the scene.
  Status BuildScene(const TemplateData& data, Scene& scene) const;

  // Builds without keeping anything and reports every problem (the validator's check).
  std::vector<std::string> Check(const TemplateData& data, std::vector<std::string>* assetKeys = nullptr) const;

 private:
  Result<std::unique_ptr<Node>> BuildTree(const JsonValue& node, const std::string& file,
                                          std::vector<std::string>& errors, std::vector<std::string>* assetKeys) const;
  const ComponentRegistry& registry_;
};

}  // namespace engine
