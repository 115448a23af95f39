/*
 * Turns JSON template and scene files into merged trees, and those trees into nodes. The library
 * reads a file, lays a template over the one it extends, and swaps each node that names a template
 * for a copy of that template with the node's own members on top. Finished trees are cached and
 * shared, so merging always works on copies. The instantiator then walks a tree, creating nodes
 * and components and gathering errors instead of stopping at the first; steps that need the
 * complete tree are queued as resolvers and run afterwards. A template's first error-free build
 * also records a plan that later builds replay.
 */
#include "engine/scene/Template.h"

#include <algorithm>
#include <optional>

#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Limits how many templates may be open at once, counting both "extends" and "template"
// references. The test runs before the key is added, so 33 can be open and the 34th is refused.
constexpr std::size_t kMaxExtendsDepth = 32;

// JSON values have no implicit copy and plain assignment moves them. Copying into the target's
// allocator lets the merged tree outlive the document the value came from.
JsonValue Copy(const JsonValue& v, JsonAllocator& alloc) { return JsonValue(v, alloc); }

// A member that is missing and one that is not a string both give the fallback.
std::string StringOr(const JsonValue& object, const char* name, std::string fallback = {}) {
  const JsonValue* v = JsonMember(object, name);
  return v != nullptr && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

bool IsRemove(const JsonValue& v) {
  const JsonValue* r = JsonMember(v, "remove");
  return r != nullptr && r->IsBool() && r->GetBool();
}

// Pairs components by type and by position among those of the same type. With base [A, B, A] and
// over [A, A], the first override goes to the first A and the second to the last A; a third A in
// over would find no partner and be appended.
void MergeComponents(JsonValue& base, const JsonValue& over, JsonAllocator& alloc) {
  std::map<std::string, int> seen;  // occurrences of each type in `over` so far
  for (const auto& oc : over.GetArray()) {
    if (!oc.IsObject()) {
      base.PushBack(Copy(oc, alloc), alloc);  // kept as it is, for the builder to report
      continue;
    }
    const std::string type = StringOr(oc, "type");
    const int occurrence = seen[type]++;
    JsonValue* match = nullptr;
    rapidjson::SizeType matchIndex = 0;
    int count = 0;
    for (rapidjson::SizeType i = 0; i < base.Size(); ++i) {
      // A base entry that is not an object is left for the builder to report, never merged into.
      if (base[i].IsObject() && StringOr(base[i], "type") == type && count++ == occurrence) {
        match = &base[i];
        matchIndex = i;
        break;
      }
    }
    if (match == nullptr) {
      // Removing something the base does not have does nothing; adding it would leave a stray
      // entry with a "remove" member.
      if (!IsRemove(oc)) base.PushBack(Copy(oc, alloc), alloc);
      continue;
    }
    if (IsRemove(oc)) {
      base.Erase(base.Begin() + matchIndex);
      continue;
    }
    for (auto& m : oc.GetObject()) {
      const std::string_view name(m.name.GetString(), m.name.GetStringLength());
      // "fields" is merged field by field, so an override can change one value and keep the rest.
      // A "fields" that is not an object falls through to the plain replacement below, and the
      // builder then reports it.
      if (name == "fields" && m.value.IsObject()) {
        JsonValue* fields = nullptr;
        if (auto it = match->FindMember("fields"); it != match->MemberEnd() && it->value.IsObject()) {
          fields = &it->value;
        } else {
          // Reached when "fields" is absent or not an object. Dropping the old member first avoids
          // two members of the same name, since AddMember does not look for duplicates.
          match->RemoveMember("fields");
          match->AddMember("fields", JsonValue(rapidjson::kObjectType), alloc);
          fields = &(*match)["fields"];
        }
        for (auto& f : m.value.GetObject()) {
          if (auto it = fields->FindMember(f.name); it != fields->MemberEnd()) {
            // A field's value is replaced whole: an override of [1] on a base of [1, 2, 3] leaves
            // [1].
            it->value = Copy(f.value, alloc);
          } else {
            fields->AddMember(Copy(f.name, alloc), Copy(f.value, alloc), alloc);
          }
        }
      } else if (auto it = match->FindMember(m.name); it != match->MemberEnd()) {
        it->value = Copy(m.value, alloc);
      } else {
        match->AddMember(Copy(m.name, alloc), Copy(m.value, alloc), alloc);
      }
    }
  }
}

// Pairs children by name, first match only, and merges each pair through MergeNode, so overrides
// can reach any depth.
void MergeChildren(JsonValue& base, const JsonValue& over, JsonAllocator& alloc) {
  for (const auto& oc : over.GetArray()) {
    if (!oc.IsObject()) {
      base.PushBack(Copy(oc, alloc), alloc);  // kept as it is, for the builder to report
      continue;
    }
    const std::string name = StringOr(oc, "name");
    JsonValue* match = nullptr;
    rapidjson::SizeType matchIndex = 0;
    // An unnamed override can match nothing and is added as a new child.
    if (!name.empty()) {
      for (rapidjson::SizeType i = 0; i < base.Size(); ++i) {
        if (StringOr(base[i], "name") == name) {
          match = &base[i];
          matchIndex = i;
          break;
        }
      }
    }
    if (match == nullptr) {
      if (!IsRemove(oc)) base.PushBack(Copy(oc, alloc), alloc);
    } else if (IsRemove(oc)) {
      base.Erase(base.Begin() + matchIndex);
    } else {
      MergeNode(*match, oc, alloc);
    }
  }
}

// Keys are pasted into a file path, so an empty key, a leading slash, a backslash and ".." are
// refused. The search for ".." is by substring, which also rules out a name like "a..b".
bool ValidKey(const std::string& key) {
  if (key.empty() || key.front() == '/') return false;
  return key.find("..") == std::string::npos && key.find('\\') == std::string::npos;
}

}  // namespace

// Lays over on top of base: arrays of components and children are merged entry by entry, and any
// other member replaces the base's whole. An override position of [5, 0] therefore takes nothing
// from the base position. If either side is not an object, base stays as it is.
void MergeNode(JsonValue& base, const JsonValue& over, JsonAllocator& alloc) {
  if (!base.IsObject() || !over.IsObject()) return;
  for (auto& m : over.GetObject()) {
    const std::string_view name(m.name.GetString(), m.name.GetStringLength());
    // These two are instructions for merging, not node data. Copied into the result they would
    // reach BuildNode, which reports members it does not know.
    if (name == "template" || name == "remove") continue;
    auto it = base.FindMember(m.name);
    if ((name == "components" || name == "children") && m.value.IsArray() && it != base.MemberEnd() &&
        it->value.IsArray()) {
      if (name == "components") {
        MergeComponents(it->value, m.value, alloc);
      } else {
        MergeChildren(it->value, m.value, alloc);
      }
    } else if (it != base.MemberEnd()) {
      it->value = Copy(m.value, alloc);
    } else {
      base.AddMember(Copy(m.name, alloc), Copy(m.value, alloc), alloc);
    }
  }
}

// --- TemplateLibrary ---

void TemplateLibrary::SetRoot(std::filesystem::path root) {
  // The scene lock is taken before the cache lock here, in ClearCache and in GetScene, which holds
  // the first while its reads take the second. Another order could deadlock.
  std::lock_guard sceneLock(sceneMutex_);
  std::lock_guard cacheLock(cacheMutex_);
  root_ = std::move(root);
  cache_.clear();
  scenes_.clear();
  // Tells reads already under way that their result belongs to the old state, so they do not put
  // it in the emptied cache.
  ++generation_;
}

void TemplateLibrary::ClearCache() {
  std::lock_guard sceneLock(sceneMutex_);
  std::lock_guard cacheLock(cacheMutex_);
  cache_.clear();
  scenes_.clear();
  ++generation_;
}

// Takes root and generation under one lock, so that a whole chain of files is read from one root
// even if SetRoot runs meanwhile.
TemplateLibrary::Reading TemplateLibrary::BeginReading() const {
  std::lock_guard cacheLock(cacheMutex_);
  Reading reading;
  reading.root = root_;
  reading.generation = generation_;
  return reading;
}

Result<std::shared_ptr<JsonDocument>> TemplateLibrary::LoadFile(const std::filesystem::path& root,
                                                                const std::filesystem::path& relative,
                                                                const std::string& what) {
  auto text = AssetManager::ReadFile(root / relative);
  if (!text) return Error{"TEMPLATE: no file '" + relative.generic_string() + "' for " + what};
  auto doc = ParseJson(*text, "TEMPLATE: " + relative.generic_string());
  if (!doc) return doc;
  if (!(*doc)->IsObject()) return Error{"TEMPLATE: " + relative.generic_string() + ": the file must hold a JSON object"};
  // "format" may be left out; if present it must be exactly the supported integer.
  if (const JsonValue* format = JsonMember(**doc, "format")) {
    if (!format->IsInt() || format->GetInt() != kTemplateFormat) {
      return Error{Concat("TEMPLATE: ", relative.generic_string(), ": unsupported format (this game reads format ",
                          kTemplateFormat, ")")};
    }
  }
  return doc;
}

std::shared_ptr<const TemplateData> TemplateLibrary::Cached(const std::string& key) const {
  std::lock_guard cacheLock(cacheMutex_);
  auto it = cache_.find(key);
  return it != cache_.end() ? it->second : nullptr;
}

Result<std::shared_ptr<const TemplateData>> TemplateLibrary::Get(const std::string& key) {
  if (std::shared_ptr<const TemplateData> cached = Cached(key)) return cached;
  // Files are read without the cache lock held, so slow reads do not block other threads' lookups.
  Reading reading = BeginReading();
  return GetFor(key, reading);
}

// Loads and merges one template, calling itself for the template it extends and, through
// ExpandInstances, for those it places. reading.chain holds the keys open at this moment, so each
// exit after the push must pop its key; one left behind would make a later, harmless use of that
// template look like a cycle.
Result<std::shared_ptr<const TemplateData>> TemplateLibrary::GetFor(const std::string& key, Reading& reading) {
  // Checked again on every recursive call, so a base shared by many templates is merged once and
  // then reused.
  if (std::shared_ptr<const TemplateData> cached = Cached(key)) return cached;
  std::vector<std::string>& chain = reading.chain;
  if (!ValidKey(key)) return Error{"TEMPLATE: invalid template key '" + key + "'"};
  // The chain lists open templates, not visited ones: using "tree" twice side by side is fine,
  // while "a" using "b" that uses "a" gives "a -> b -> a". Chains that are merely too deep get the
  // same message.
  if (std::find(chain.begin(), chain.end(), key) != chain.end() || chain.size() > kMaxExtendsDepth) {
    std::string cycle;
    for (const auto& k : chain) cycle += k + " -> ";
    return Error{"TEMPLATE: templates refer to each other in a cycle: " + cycle + key};
  }
  chain.push_back(key);
  const std::string file = "templates/" + key + ".json";
  auto loaded = LoadFile(reading.root, file, "template '" + key + "'");
  if (!loaded) {
    chain.pop_back();
    return Error{loaded.error()};
  }
  const JsonDocument& source = **loaded;

  auto data = std::make_shared<TemplateData>();
  data->key = key;
  data->file = file;
  data->doc = std::make_shared<JsonDocument>();
  JsonDocument& merged = *data->doc;
  const JsonValue* root = JsonMember(source, "root");
  if (root == nullptr || !root->IsObject()) {
    chain.pop_back();
    return Error{"TEMPLATE: " + file + ": missing \"root\" node object"};
  }
  if (const JsonValue* extends = JsonMember(source, "extends")) {
    if (!extends->IsString()) {
      chain.pop_back();
      return Error{"TEMPLATE: " + file + ": \"extends\" must be a template key"};
    }
    auto base = GetFor(extends->GetString(), reading);
    if (!base) {
      chain.pop_back();
      return Error{base.error() + " (extended by " + file + ")"};
    }
    // The base is shared through the cache, so it is copied before anything is merged into it. It
    // is already expanded, which lets this template override nodes that came from the base's own
    // instances.
    merged.CopyFrom(*(*base)->doc, merged.GetAllocator());
    MergeNode(merged, *root, merged.GetAllocator());
  } else {
    merged.CopyFrom(*root, merged.GetAllocator());
  }
  // Runs after the merge, so that templates named by nodes this file adds are expanded too.
  if (Status s = ExpandInstances(merged, merged.GetAllocator(), file, reading); !s) {
    chain.pop_back();
    return Error{s.error()};
  }
  chain.pop_back();
  std::lock_guard cacheLock(cacheMutex_);
  // The caches were cleared or the root changed during the read: the caller still gets its result,
  // but it is not stored.
  if (reading.generation != generation_) return std::shared_ptr<const TemplateData>(data);
  // Another thread may have merged the same template meanwhile: every caller gets the one cached.
  auto [it, added] = cache_.try_emplace(key, data);
  return it->second;
}

// Replaces a node that names a template with that template's tree, then does the same for its
// children. Nothing in the finished tree needs another lookup, and a cached template can be copied
// as it stands.
Status TemplateLibrary::ExpandInstances(JsonValue& node, JsonAllocator& alloc, const std::string& file,
                                        Reading& reading) {
  if (!node.IsObject()) return {};
  if (const JsonValue* key = JsonMember(node, "template")) {
    if (!key->IsString()) return Error{"TEMPLATE: " + file + ": \"template\" must be a template key"};
    auto instanced = GetFor(key->GetString(), reading);
    if (!instanced) return Error{instanced.error() + " (used in " + file + ")"};
    // Start from the template and merge the node over it, never the other way round: what is
    // written where the template is used wins, such as its name or position.
    JsonValue expanded(*(*instanced)->doc, alloc);
    MergeNode(expanded, node, alloc);
    // References inside an instance resolve within it, wherever it is placed.
    if (!expanded.HasMember("_instance")) expanded.AddMember("_instance", true, alloc);
    // Assignment moves the tree into place and destroys the node's old content, including the
    // string key points to, so key must not be read after this.
    node = expanded;
  }
  // Looked up only now, because the children may have just arrived from the template or from the
  // overrides merged onto it.
  if (auto it = node.FindMember("children"); it != node.MemberEnd() && it->value.IsArray()) {
    for (auto& child : it->value.GetArray()) {
      if (Status s = ExpandInstances(child, alloc, file, reading); !s) return s;
    }
  }
  return {};
}

Result<std::shared_ptr<const TemplateData>> TemplateLibrary::GetScene(const std::string& name) {
  // Held for the whole call, so two threads never merge the same scene at once and scenes_ cannot
  // be cleared halfway.
  std::lock_guard sceneLock(sceneMutex_);
  if (!ValidKey(name)) return Error{"TEMPLATE: invalid scene name '" + name + "'"};
  Reading reading = BeginReading();
  const std::string file = "scenes/" + name + ".json";
  // The same text merges into the same scene: only a changed file is parsed and merged again.
  auto text = AssetManager::ReadFile(reading.root / file);
  if (auto it = scenes_.find(name); it != scenes_.end()) {
    // Only the scene's own text is compared. A cached scene does not notice an edited template
    // until ClearCache or SetRoot empties the caches.
    if (text && *text == it->second.text) return it->second.data;
    // Also reached when the file can no longer be read; LoadFile below then produces the error.
    scenes_.erase(it);
  }
  auto loaded = LoadFile(reading.root, file, "scene '" + name + "'");
  if (!loaded) return Error{loaded.error()};
  auto data = std::make_shared<TemplateData>();
  data->key = name;
  data->file = file;
  data->doc = *loaded;
  const JsonValue* nodes = JsonMember(*data->doc, "nodes");
  if (nodes == nullptr || !nodes->IsArray()) return Error{"TEMPLATE: " + file + ": missing \"nodes\" array"};
  for (auto& node : (*data->doc)["nodes"].GetArray()) {
    // Expands in place with the document's own allocator, so the added nodes live as long as the
    // scene data. The scene is not put on the chain, as no template can refer to it.
    if (Status s = ExpandInstances(node, data->doc->GetAllocator(), file, reading); !s) return Error{s.error()};
  }
  if (text) scenes_[name] = SceneEntry{data, std::move(*text)};
  return std::shared_ptr<const TemplateData>(data);
}

// --- Instantiator ---

// One node of a compiled template: what BuildNode reads from its JSON, looked up once.
struct PlanNode {
  struct Field {
    // Points into the component type, which is why a plan may only be used with the registry it
    // was compiled for.
    const FieldInfo* info = nullptr;
    const JsonValue* value = nullptr;  // in the tree of the TemplateData that holds the plan
    std::string where;
  };
  struct Part {
    const ComponentType* type = nullptr;
    std::optional<bool> enabled;
    std::vector<Field> fields;
  };
  std::string name;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
  bool instanceRoot = false;  // references inside resolve against this node
  std::vector<Part> parts;
  std::vector<PlanNode> children;
};

struct BuildPlan {
  const ComponentRegistry* registry = nullptr;  // the types looked up belong to it
  PlanNode root;
};

namespace {

// What one build shares across the recursion. resolveRoot and plan describe the node being built,
// so BuildNode saves them on entry and puts them back before it returns; errors and resolvers only
// grow.
struct BuildState {
  const ComponentRegistry* registry;
  std::string file;
  std::vector<std::string>* errors;
  std::vector<std::function<Status()>> resolvers;
  std::vector<std::string>* assetKeys;
  Node* resolveRoot = nullptr;  // the file's root, or the holder of a scene's roots
  PlanNode* plan = nullptr;     // filled as the node is built, when compiling
};

void AddError(BuildState& st, std::string message) { st.errors->push_back("TEMPLATE: " + st.file + ": " + message); }

// Accepts two or three numbers; [3, 4] gives (3, 4, 0). Everything is checked before out is
// written, so on failure it keeps its earlier value.
bool ReadVec3(const JsonValue& v, glm::vec3& out) {
  if (!v.IsArray() || v.Size() < 2 || v.Size() > 3) return false;
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    if (!v[i].IsNumber()) return false;
  }
  out = {v[0].GetFloat(), v[1].GetFloat(), v.Size() == 3 ? v[2].GetFloat() : 0.0f};
  return true;
}

// Builds one node and its subtree. Bad input is noted and skipped so that one pass reports as many
// mistakes as possible; the caller must therefore check the error list even when it gets a node.
// With st.plan set, each value that was accepted is also written to the plan.
std::unique_ptr<Node> BuildNode(const JsonValue& json, const std::string& parentPath, BuildState& st) {
  if (!json.IsObject()) {
    AddError(st, "a node under '" + parentPath + "' must be an object, not " + JsonTypeName(json));
    return nullptr;
  }
  auto node = std::make_unique<Node>(StringOr(json, "name", "Node"));
  const std::string path = parentPath.empty() ? node->Name() : parentPath + "/" + node->Name();
  Node* const outerRoot = st.resolveRoot;
  PlanNode* const plan = st.plan;
  // References are resolved from the nearest enclosing instance, or from the first node when the
  // caller set no root. For a scene the holder is already set, so an ordinary scene root does not
  // become its own scope.
  if (st.resolveRoot == nullptr || JsonMember(json, "_instance") != nullptr) {
    st.resolveRoot = node.get();
    if (plan != nullptr) plan->instanceRoot = true;
  }
  if (plan != nullptr) plan->name = node->Name();
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
  // Goes through the members in the file instead of asking for the known ones, so that a misspelt
  // name is found and reported.
  for (const auto& m : json.GetObject()) {
    const std::string name(m.name.GetString(), m.name.GetStringLength());
    const JsonValue& v = m.value;
    if (name == "name") {
      if (!v.IsString()) AddError(st, "'name' of node '" + path + "' must be a string");
    } else if (name == "tag") {
      if (v.IsString()) {
        node->SetTag(v.GetString());
        if (plan != nullptr) plan->tag = v.GetString();
      } else {
        AddError(st, "'tag' of node '" + path + "' must be a string");
      }
    } else if (name == "layer") {
      if (v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= 31) {
        node->SetLayer(v.GetInt());
        if (plan != nullptr) plan->layer = v.GetInt();
      } else {
        AddError(st, "'layer' of node '" + path + "' must be an integer from 0 to 31");
      }
    } else if (name == "active") {
      if (v.IsBool()) {
        node->SetActive(v.GetBool());
        if (plan != nullptr) plan->active = v.GetBool();
      } else {
        AddError(st, "'active' of node '" + path + "' must be a boolean");
      }
    } else if (name == "position" || name == "rotation" || name == "scale") {
      glm::vec3& target = name == "position" ? position : name == "rotation" ? rotation : scale;
      if (!ReadVec3(v, target)) AddError(st, "'" + name + "' of node '" + path + "' must be an array of 2 or 3 numbers");
    } else if (name == "components" || name == "children") {
      if (!v.IsArray()) AddError(st, "'" + name + "' of node '" + path + "' must be an array");
    } else if (name.empty() || name.front() != '_') {  // "_comment" and the like are for authors
      AddError(st, "unknown member '" + name + "' in node '" + path + "'");
    }
  }
  node->SetLocal(position, rotation, scale);
  if (plan != nullptr) {
    plan->position = position;
    plan->rotation = rotation;
    plan->scale = scale;
  }

  if (const JsonValue* comps = JsonMember(json, "components"); comps != nullptr && comps->IsArray()) {
    for (const auto& cj : comps->GetArray()) {
      if (!cj.IsObject()) {
        AddError(st, "a component of node '" + path + "' must be an object, not " + JsonTypeName(cj));
        continue;
      }
      const std::string type = StringOr(cj, "type");
      const ComponentType* ct = st.registry->Find(type);
      if (ct == nullptr) {
        AddError(st, "unknown component type '" + type + "' on node '" + path + "'");
        continue;
      }
      std::unique_ptr<Component> component = ct->create();
      // The pointer is good for this component only: the next emplace_back may move the parts.
      PlanNode::Part* part = plan != nullptr ? &plan->parts.emplace_back() : nullptr;
      if (part != nullptr) part->type = ct;
      for (const auto& m : cj.GetObject()) {
        const std::string name(m.name.GetString(), m.name.GetStringLength());
        if (name == "type" || name == "fields" || (!name.empty() && name.front() == '_')) continue;
        if (name == "enabled") {
          if (m.value.IsBool()) {
            component->SetEnabled(m.value.GetBool());
            if (part != nullptr) part->enabled = m.value.GetBool();
          } else {
            AddError(st, "'enabled' of " + path + "/" + type + " must be a boolean");
          }
          continue;
        }
        AddError(st, "unknown member '" + name + "' in " + path + "/" + type);
      }
      if (const JsonValue* fields = JsonMember(cj, "fields"); fields != nullptr) {
        if (!fields->IsObject()) {
          AddError(st, "'fields' of " + path + "/" + type + " must be an object");
        } else {
          for (const auto& f : fields->GetObject()) {
            const std::string fieldName(f.name.GetString(), f.name.GetStringLength());
            const FieldInfo* info = ct->FindField(fieldName);
            if (info == nullptr) {
              AddError(st, "unknown field '" + fieldName + "' in " + path + "/" + type);
              continue;
            }
            // This context is gone by the time resolvers run, so a field reader must copy whatever
            // its resolver needs from it.
            FieldContext ctx;
            ctx.registry = st.registry;
            ctx.where = path + "/" + type + "." + fieldName;
            ctx.resolvers = &st.resolvers;
            ctx.resolveRoot = st.resolveRoot;
            ctx.assetKeys = st.assetKeys;
            if (Status s = info->read(*component, f.value, ctx); !s) AddError(st, s.error());
            // where is moved out only after the read, which uses it. The address of f.value stays
            // good because the plan is kept with the data that owns the tree.
            if (part != nullptr) part->fields.push_back({info, &f.value, std::move(ctx.where)});
          }
        }
      }
      node->AddComponentPtr(std::move(component));
    }
  }
  if (const JsonValue* kids = JsonMember(json, "children"); kids != nullptr && kids->IsArray()) {
    for (const auto& kj : kids->GetArray()) {
      // Each child gets a fresh plan entry just before it is built. A later emplace_back may move
      // earlier entries, but by then nothing points at them.
      if (plan != nullptr) st.plan = &plan->children.emplace_back();
      if (auto child = BuildNode(kj, path, st)) node->AddChild(std::move(child));
    }
  }
  // Both must be put back for the caller: without this, the next sibling would resolve its
  // references inside this node's scope.
  st.plan = plan;
  st.resolveRoot = outerRoot;
  return node;
}

// BuildNode for a compiled template: the same tree, with nothing looked up or checked again.
std::unique_ptr<Node> BuildPlanned(const PlanNode& plan, BuildState& st, FieldContext& ctx) {
  auto node = std::make_unique<Node>(plan.name);
  Node* const outerRoot = st.resolveRoot;
  if (plan.instanceRoot) st.resolveRoot = node.get();
  if (plan.tag) node->SetTag(*plan.tag);
  if (plan.layer) node->SetLayer(*plan.layer);
  if (plan.active) node->SetActive(*plan.active);
  node->SetLocal(plan.position, plan.rotation, plan.scale);
  // One context serves the whole tree, so its root has to follow the node whose fields are about
  // to be read.
  ctx.resolveRoot = st.resolveRoot;
  for (const PlanNode::Part& part : plan.parts) {
    std::unique_ptr<Component> component = part.type->create();
    if (part.enabled) component->SetEnabled(*part.enabled);
    for (const PlanNode::Field& field : part.fields) {
      ctx.where = field.where;
      // The plan keeps pointers to the JSON values, not decoded ones, so each build reads them
      // again and a read can still fail.
      if (Status s = field.info->read(*component, *field.value, ctx); !s) AddError(st, s.error());
    }
    node->AddComponentPtr(std::move(component));
  }
  for (const PlanNode& child : plan.children) node->AddChild(BuildPlanned(child, st, ctx));
  st.resolveRoot = outerRoot;
  // The context is shared with the caller, so its root goes back together with the state's.
  ctx.resolveRoot = st.resolveRoot;
  return node;
}

// Needs at least one error. Three errors give the first one followed by "(and 2 more)".
std::string Summarise(const std::vector<std::string>& errors) {
  if (errors.size() == 1) return errors.front();
  return Concat(errors.front(), " (and ", errors.size() - 1, " more)");
}

}  // namespace

// Builds without a plan, so every member is checked and asset keys can be collected. The full
// error list goes to the caller's vector, while the returned error is only its summary.
Result<std::unique_ptr<Node>> Instantiator::BuildTree(const JsonValue& json, const std::string& file,
                                                      std::vector<std::string>& errors,
                                                      std::vector<std::string>* assetKeys) const {
  BuildState st{&registry_, file, &errors, {}, assetKeys};
  std::unique_ptr<Node> root = BuildNode(json, "", st);
  if (root) {
    // Resolvers wait until here because a reference may name a node that is built after the one
    // holding it.
    for (auto& resolve : st.resolvers) {
      if (Status s = resolve(); !s) AddError(st, s.error());
    }
  }
  if (!errors.empty() || !root) {
    if (errors.empty()) errors.push_back("TEMPLATE: " + file + ": nothing to build");
    return Error{Summarise(errors)};
  }
  return root;
}

Result<std::unique_ptr<Node>> Instantiator::Build(const TemplateData& data) const {
  std::vector<std::string> errors;
  std::shared_ptr<const BuildPlan> plan;
  {
    std::lock_guard lock(data.planMutex);
    // Copying the shared pointer under the lock keeps the plan alive for this build without
    // holding the lock while nodes are created.
    plan = data.plan;
  }
  // A plan made for another registry is passed over, since its type and field pointers belong
  // there.
  if (plan != nullptr && plan->registry == &registry_) {
    BuildState st{&registry_, data.file, &errors, {}, nullptr};
    FieldContext ctx;
    ctx.registry = &registry_;
    ctx.resolvers = &st.resolvers;
    std::unique_ptr<Node> root = BuildPlanned(plan->root, st, ctx);
    for (auto& resolve : st.resolvers) {
      if (Status s = resolve(); !s) AddError(st, s.error());
    }
    if (!errors.empty()) return Error{Summarise(errors)};
    return root;
  }
  // The first build compiles the plan as it goes; one with errors keeps none.
  auto compiled = std::make_shared<BuildPlan>();
  compiled->registry = &registry_;
  BuildState st{&registry_, data.file, &errors, {}, nullptr};
  st.plan = &compiled->root;
  std::unique_ptr<Node> root = BuildNode(*data.doc, "", st);
  if (root) {
    for (auto& resolve : st.resolvers) {
      if (Status s = resolve(); !s) AddError(st, s.error());
    }
  }
  // Covers resolver errors as well, so a plan is stored only if the whole build succeeded.
  if (!errors.empty() || !root) {
    if (errors.empty()) errors.push_back("TEMPLATE: " + data.file + ": nothing to build");
    return Error{Summarise(errors)};
  }
  std::lock_guard lock(data.planMutex);
  // The first plan stored stays. Two first builds at the same time both compile and one result is
  // dropped; a build with a second registry compiles every time and leaves the stored plan alone.
  if (data.plan == nullptr) data.plan = std::move(compiled);
  return root;
}

Result<Node*> Instantiator::Instantiate(const TemplateData& data, Scene& scene, Node* parent) const {
  auto built = Build(data);
  if (!built) return Error{built.error()};
  // With a parent, the tree goes under it and the scene argument is not used.
  if (parent != nullptr) return parent->AddChild(std::move(*built));
  return scene.Adopt(std::move(*built));
}

Status Instantiator::BuildScene(const TemplateData& data, Scene& scene) const {
  // Scene references are written from the scene's top ("Camera/Main"): build every root under one
  // holder so that paths resolve across roots, then hand the roots to the scene and wake them.
  std::vector<std::string> errors;
  BuildState st{&registry_, data.file, &errors, {}, nullptr};
  auto holder = std::make_unique<Node>("");
  // Setting the root beforehand keeps BuildNode from making each scene root a scope of its own.
  st.resolveRoot = holder.get();
  const JsonValue* nodes = JsonMember(*data.doc, "nodes");
  if (nodes == nullptr || !nodes->IsArray()) return Error{"TEMPLATE: " + data.file + ": missing \"nodes\" array"};
  for (const auto& nj : nodes->GetArray()) {
    if (auto root = BuildNode(nj, "", st)) holder->AddChild(std::move(root));
  }
  // Must run while the roots still hang under the holder, as paths across roots start there.
  for (auto& resolve : st.resolvers) {
    if (Status s = resolve(); !s) AddError(st, s.error());
  }
  // Returning here destroys the holder with all nodes built so far, so a scene with errors
  // receives none of them.
  if (!errors.empty()) return Error{Summarise(errors)};
  // Always detaching the first child keeps the roots in file order, and they are handed over
  // together once the holder is empty.
  std::vector<std::unique_ptr<Node>> roots;
  while (holder->ChildCount() > 0) roots.push_back(holder->GetChild(0)->Detach());
  scene.AdoptAll(std::move(roots));
  return {};
}

// A trial build that returns every error in full and never touches a scene: the nodes are
// destroyed on return. Data with a "nodes" array is treated as a scene and built under a holder as
// in BuildScene; anything else is built as a single template tree, ignoring any stored plan.
std::vector<std::string> Instantiator::Check(const TemplateData& data, std::vector<std::string>* assetKeys) const {
  std::vector<std::string> errors;
  if (const JsonValue* nodes = JsonMember(*data.doc, "nodes"); nodes != nullptr && nodes->IsArray()) {
    BuildState st{&registry_, data.file, &errors, {}, assetKeys};
    auto holder = std::make_unique<Node>("");
    st.resolveRoot = holder.get();
    for (const auto& nj : nodes->GetArray()) {
      if (auto root = BuildNode(nj, "", st)) holder->AddChild(std::move(root));
    }
    for (auto& resolve : st.resolvers) {
      if (Status s = resolve(); !s) AddError(st, s.error());
    }
    return errors;
  }
  (void)BuildTree(*data.doc, data.file, errors, assetKeys);
  return errors;
}

}  // namespace engine
