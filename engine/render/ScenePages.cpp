/*
 * Walks a scene's JSON tree depth first and gathers sprite keys, a node's own components before
 * its children. SpriteKeysDrawnBy starts at the root "nodes" array, and Collect recurses with one
 * shared list, so duplicates are dropped across the whole scene. Missing or wrongly typed parts
 * add nothing and raise no error.
 */
#include "engine/render/ScenePages.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

// True only for an explicit boolean false: a missing field, null or 0 still counts as switched on.
bool IsFalse(const JsonValue& object, std::string_view name) {
  const JsonValue* value = JsonMember(object, name);
  return value != nullptr && value->IsBool() && !value->GetBool();
}

void Collect(const JsonValue& node, std::vector<std::string>& keys) {
  if (!node.IsObject() || IsFalse(node, "active")) return;  // nothing under it draws at first
  if (const JsonValue* components = JsonMember(node, "components"); components != nullptr && components->IsArray()) {
    for (const JsonValue& component : components->GetArray()) {
      if (!component.IsObject() || IsFalse(component, "enabled")) continue;
      const JsonValue* fields = JsonMember(component, "fields");
      const JsonValue* sprite = fields != nullptr && fields->IsObject() ? JsonMember(*fields, "sprite") : nullptr;
      if (sprite == nullptr || !sprite->IsString() || sprite->GetStringLength() == 0) continue;
      std::string key(sprite->GetString(), sprite->GetStringLength());
      // The linear search keeps keys in order of first appearance: a, b, a gives a, b.
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
  }
  if (const JsonValue* children = JsonMember(node, "children"); children != nullptr && children->IsArray()) {
    for (const JsonValue& child : children->GetArray()) Collect(child, keys);
  }
}

}  // namespace

std::vector<std::string> SpriteKeysDrawnBy(const TemplateData& scene) {
  std::vector<std::string> keys;
  if (!scene.doc) return keys;
  if (const JsonValue* nodes = JsonMember(*scene.doc, "nodes"); nodes != nullptr && nodes->IsArray()) {
    for (const JsonValue& node : nodes->GetArray()) Collect(node, keys);
  }
  return keys;
}

}  // namespace engine
