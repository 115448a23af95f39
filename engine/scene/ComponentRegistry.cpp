/*
 * Holds the untemplated half of the field codecs: resolving and reading node references, building
 * error messages, collecting a type's field list and parsing float arrays and colours. The codec
 * templates in the header call these while a template or scene is read. Failures come back as a
 * Status whose text starts with the field's location, so a bad value is reported rather than
 * thrown.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

void ComponentRegistry::LogDuplicate(const std::string& name) {
  LogLine() << "SCENE: component type '" << name << "' is registered already; the second registration is refused";
}

Node* ResolveNodePath(Node& fileRoot, std::string_view path) {
  if (path.empty() || path == ".") return &fileRoot;
  return fileRoot.Find(path);
}

namespace field_detail {

Status TypeError(const FieldContext& ctx, const char* expected, const JsonValue& got) {
  return Error{ctx.where + ": expected " + expected + ", found " + JsonTypeName(got)};
}

// A plain string gives only a path and leaves componentType as the caller passed it. In the object
// form, a "component" that is absent or not a string is ignored without an error.
Status ReadRef(const JsonValue& v, FieldContext& ctx, std::string& path, std::string& componentType) {
  if (v.IsString()) {
    path.assign(v.GetString(), v.GetStringLength());
    return {};
  }
  const JsonValue* node = JsonMember(v, "node");
  if (node == nullptr || !node->IsString()) {
    return Error{ctx.where + ": expected a reference {\"node\": \"path\"}, found " + JsonTypeName(v)};
  }
  path.assign(node->GetString(), node->GetStringLength());
  if (const JsonValue* type = JsonMember(v, "component"); type != nullptr && type->IsString()) {
    componentType = type->GetString();
  }
  return {};
}

Status MissingNode(const std::string& where, const std::string& path) {
  return Error{where + ": no node at '" + path + "'"};
}

Status MissingComponent(const std::string& where, const std::string& path, const std::string& type) {
  return Error{where + ": node '" + path + "' has no component " + type};
}

// Null is written for an empty reference because the reference codecs read null back as one.
void WriteRefPath(JsonWriter& w, const Node* node) {
  if (node == nullptr) {
    w.Null();
    return;
  }
  w.String(node->Path());
}

void AddField(std::vector<FieldInfo>& fields, std::string name, FieldInfo info) {
  info.name = std::move(name);
  // A later entry with the same name (a derived type re-describing) replaces the earlier one.
  for (auto& existing : fields) {
    // Replacing in place keeps the base type's position in the list, so re-describing a field
    // changes its reader and writer but not the order.
    if (existing.name == info.name) {
      existing = std::move(info);
      return;
    }
  }
  fields.push_back(std::move(info));
}

}  // namespace field_detail

// `out` needs room for maxCount floats. Elements the array lacks are left alone, so callers preset
// their defaults: [1, 2] read into a vec3 keeps the z = 0 set beforehand. A bad element stops the
// read with the earlier ones already stored.
Status ReadFloats(const JsonValue& v, float* out, int minCount, int maxCount, FieldContext& ctx) {
  if (!v.IsArray() || static_cast<int>(v.Size()) < minCount || static_cast<int>(v.Size()) > maxCount) {
    return Error{ctx.where + ": expected an array of " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers"};
  }
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    if (!v[i].IsNumber()) return Error{ctx.where + ": element " + std::to_string(i) + " is not a number"};
    out[i] = static_cast<float>(v[i].GetDouble());
  }
  return {};
}

Status FieldCodec<Color>::Read(const JsonValue& v, Color& out, FieldContext& ctx) {
  if (v.IsString()) {
    const std::string s(v.GetString(), v.GetStringLength());
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    unsigned a = 255;
    int used = 0;
    // %n stores how many characters were consumed and is not counted in sscanf's result. It
    // catches a short last pair: "#ff800g" still converts three values, but used is 6, not 7.
    const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3 && used == 7) ||
                    (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4 && used == 9);
    if (!ok) return Error{ctx.where + ": colour '" + s + "' is not #rrggbb or #rrggbbaa"};
    out = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
           static_cast<float>(a) / 255.0f};
    return {};
  }
  // Alpha starts at 1, so three channels give an opaque colour; the local buffer keeps `out`
  // unchanged when reading fails.
  float channels[4] = {1, 1, 1, 1};
  if (Status s = ReadFloats(v, channels, 3, 4, ctx); !s) return s;
  out = {channels[0], channels[1], channels[2], channels[3]};
  return {};
}

}  // namespace engine
