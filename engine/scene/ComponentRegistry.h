#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

// A reference to an asset by key, as authored in templates ("sprites/Toothbrush", "audio/pop").
struct AssetRef {
  std::string key;
  bool Empty() const { return key.empty(); }
  bool operator==(const AssetRef&) const = default;
};

class ComponentRegistry;

// What a field reader needs while a template or scene is being built.
struct FieldContext {
  const ComponentRegistry* registry = nullptr;
  std::string where;  // "Toothbrush.json: Toothbrush/Sprite/SpriteRenderer.sprite" for messages
  // Reference fields register a resolver; they run once the whole tree exists. Paths resolve
  // against resolveRoot: the root of the template instance the field belongs to.
  std::vector<std::function<Status()>>* resolvers = nullptr;
  Node* resolveRoot = nullptr;
  // Asset keys named by fields, for the validator.
  std::vector<std::string>* assetKeys = nullptr;
};

// Resolves a path written in a template against the root of its file: "" or "." is the root,
// "Body/Hand" a descendant of it.
Node* ResolveNodePath(Node& fileRoot, std::string_view path);

// How a member type reads from (and writes to) JSON. Specialised below for every supported type.
template <class V, class Enable = void>
struct FieldCodec;

namespace field_detail {
Status TypeError(const FieldContext& ctx, const char* expected, const JsonValue& got);
}

template <>
struct FieldCodec<bool> {
  static constexpr const char* kKind = "bool";
  static Status Read(const JsonValue& v, bool& out, FieldContext& ctx) {
    if (!v.IsBool()) return field_detail::TypeError(ctx, "a boolean", v);
    out = v.GetBool();
    return {};
  }
  static void Write(JsonWriter& w, const bool& v) { w.Bool(v); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static constexpr const char* kKind = "int";
  static Status Read(const JsonValue& v, V& out, FieldContext& ctx) {
    if (!v.IsInt64()) return field_detail::TypeError(ctx, "an integer", v);
    const std::int64_t raw = v.GetInt64();
    if (raw < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
        raw > static_cast<std::int64_t>(std::numeric_limits<V>::max())) {
      return Error{ctx.where + ": integer " + std::to_string(raw) + " out of range"};
    }
    out = static_cast<V>(raw);
    return {};
  }
  static void Write(JsonWriter& w, const V& v) { w.Int64(static_cast<std::int64_t>(v)); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
  static constexpr const char* kKind = "enum";
  static Status Read(const JsonValue& v, V& out, FieldContext& ctx) {
    if (!v.IsInt64()) return field_detail::TypeError(ctx, "an integer (enum value)", v);
    out = static_cast<V>(v.GetInt64());
    return {};
  }
  static void Write(JsonWriter& w, const V& v) { w.Int64(static_cast<std::int64_t>(v)); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static constexpr const char* kKind = "float";
  static Status Read(const JsonValue& v, V& out, FieldContext& ctx) {
    if (!v.IsNumber()) return field_detail::TypeError(ctx, "a number", v);
    out = static_cast<V>(v.GetDouble());
    return {};
  }
  static void Write(JsonWriter& w, const V& v) { w.Double(static_cast<double>(v)); }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kKind = "string";
  static Status Read(const JsonValue& v, std::string& out, FieldContext& ctx) {
    if (!v.IsString()) return field_detail::TypeError(ctx, "a string", v);
    out.assign(v.GetString(), v.GetStringLength());
    return {};
  }
  static void Write(JsonWriter& w, const std::string& v) { w.String(v); }
};

template <>
struct FieldCodec<AssetRef> {
  static constexpr const char* kKind = "asset";
  static Status Read(const JsonValue& v, AssetRef& out, FieldContext& ctx) {
    if (!v.IsString()) return field_detail::TypeError(ctx, "an asset key (string)", v);
    out.key.assign(v.GetString(), v.GetStringLength());
    if (ctx.assetKeys != nullptr && !out.key.empty()) ctx.assetKeys->push_back(out.key);
    return {};
  }
  static void Write(JsonWriter& w, const AssetRef& v) { w.String(v.key); }
};

Status ReadFloats(const JsonValue& v, float* out, int minCount, int maxCount, FieldContext& ctx);

template <>
struct FieldCodec<glm::vec2> {
  static constexpr const char* kKind = "vec2";
  static Status Read(const JsonValue& v, glm::vec2& out, FieldContext& ctx) { return ReadFloats(v, &out.x, 2, 2, ctx); }
  static void Write(JsonWriter& w, const glm::vec2& v) {
    w.StartArray();
    w.Float(v.x);
    w.Float(v.y);
    w.EndArray();
  }
};

template <>
struct FieldCodec<glm::vec3> {
  static constexpr const char* kKind = "vec3";
  // [x, y] is accepted with z = 0: most authored vectors of a 2D game have no depth.
  static Status Read(const JsonValue& v, glm::vec3& out, FieldContext& ctx) {
    out.z = 0.0f;
    return ReadFloats(v, &out.x, 2, 3, ctx);
  }
  static void Write(JsonWriter& w, const glm::vec3& v) {
    w.StartArray();
    w.Float(v.x);
    w.Float(v.y);
    w.Float(v.z);
    w.EndArray();
  }
};

template <>
struct FieldCodec<Color> {
  static constexpr const char* kKind = "color";
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static Status Read(const JsonValue& v, Color& out, FieldContext& ctx);
  static void Write(JsonWriter& w, const Color& v) {
    w.StartArray();
    w.Float(v.r);
    w.Float(v.g);
    w.Float(v.b);
    w.Float(v.a);
    w.EndArray();
  }
};

namespace field_detail {
// Reads {"node": "path"} (or a plain "path" string) and, optionally, "component": "Type".
Status ReadRef(const JsonValue& v, FieldContext& ctx, std::string& path, std::string& componentType);
Status MissingNode(const std::string& where, const std::string& path);
Status MissingComponent(const std::string& where, const std::string& path, const std::string& type);
void WriteRefPath(JsonWriter& w, const Node* node);
}  // namespace field_detail

// Node references: raw pointers for nodes of the same template, handles when they may be kept.
template <class P>
struct NodeRefCodec {
  static constexpr const char* kKind = "node";
  static Status Read(const JsonValue& v, P& out, FieldContext& ctx) {
    if (v.IsNull()) {
      out = nullptr;
      return {};
    }
    std::string path;
    std::string type;
    if (Status s = field_detail::ReadRef(v, ctx, path, type); !s) return s;
    P* target = &out;
    ctx.resolvers->push_back([target, path, root = ctx.resolveRoot, where = ctx.where]() -> Status {
      Node* node = ResolveNodePath(*root, path);
      if (node == nullptr) return field_detail::MissingNode(where, path);
      *target = node;
      return {};
    });
    return {};
  }
};
template <>
struct FieldCodec<Node*> : NodeRefCodec<Node*> {
  static void Write(JsonWriter& w, Node* const& v) { field_detail::WriteRefPath(w, v); }
};
template <>
struct FieldCodec<Handle<Node>> : NodeRefCodec<Handle<Node>> {
  static void Write(JsonWriter& w, const Handle<Node>& v) { field_detail::WriteRefPath(w, v.Get()); }
};

// Component references: {"node": "path", "component": "SpriteRenderer"}; without "component" the
// first component of the field's type on that node.
template <class T, class P>
struct ComponentRefCodec {
  static constexpr const char* kKind = "component";
  static Status Read(const JsonValue& v, P& out, FieldContext& ctx) {
    if (v.IsNull()) {
      out = nullptr;
      return {};
    }
    std::string path;
    std::string type;
    if (Status s = field_detail::ReadRef(v, ctx, path, type); !s) return s;
    P* target = &out;
    ctx.resolvers->push_back([target, path, type, root = ctx.resolveRoot, where = ctx.where]() -> Status {
      Node* node = ResolveNodePath(*root, path);
      if (node == nullptr) return field_detail::MissingNode(where, path);
      T* found = node->GetComponent<T>();
      if (found == nullptr) return field_detail::MissingComponent(where, path, type.empty() ? "of the field's type" : type);
      *target = found;
      return {};
    });
    return {};
  }
};
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> : ComponentRefCodec<T, T*> {
  static void Write(JsonWriter& w, T* const& v) { field_detail::WriteRefPath(w, v ? v->GetNode() : nullptr); }
};
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> : ComponentRefCodec<T, Handle<T>> {
  static void Write(JsonWriter& w, const Handle<T>& v) { field_detail::WriteRefPath(w, v ? v->GetNode() : nullptr); }
};

// Arrays and lists of any supported type.
template <class E>
struct FieldCodec<std::vector<E>> {
  static constexpr const char* kKind = "list";
  static Status Read(const JsonValue& v, std::vector<E>& out, FieldContext& ctx) {
    if (!v.IsArray()) return field_detail::TypeError(ctx, "an array", v);
    // Resolvers keep pointers into the vector: size it once, never grow it afterwards.
    out.clear();
    out.resize(v.Size());
    const std::string where = ctx.where;
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
      ctx.where = where + "[" + std::to_string(i) + "]";
      Status s = FieldCodec<E>::Read(v[i], out[i], ctx);
      if (!s) {
        ctx.where = where;
        return s;
      }
    }
    ctx.where = where;
    return {};
  }
  static void Write(JsonWriter& w, const std::vector<E>& v) {
    w.StartArray();
    for (const auto& e : v) FieldCodec<E>::Write(w, e);
    w.EndArray();
  }
};

// Fixed-size arrays (one entry per slot of something): at most N entries are read, those not
// written keep their values.
template <class E, std::size_t N>
struct FieldCodec<std::array<E, N>> {
  static constexpr const char* kKind = "array";
  static Status Read(const JsonValue& v, std::array<E, N>& out, FieldContext& ctx) {
    if (!v.IsArray()) return field_detail::TypeError(ctx, "an array", v);
    if (v.Size() > N) return Error{ctx.where + ": more than " + std::to_string(N) + " entries"};
    const std::string where = ctx.where;
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
      ctx.where = where + "[" + std::to_string(i) + "]";
      Status s = FieldCodec<E>::Read(v[i], out[i], ctx);
      if (!s) {
        ctx.where = where;
        return s;
      }
    }
    ctx.where = where;
    return {};
  }
  static void Write(JsonWriter& w, const std::array<E, N>& v) {
    w.StartArray();
    for (const auto& e : v) FieldCodec<E>::Write(w, e);
    w.EndArray();
  }
};

// One authored field of a component type.
struct FieldInfo {
  std::string name;
  std::string kind;
  std::function<Status(Component&, const JsonValue&, FieldContext&)> read;
  std::function<void(const Component&, JsonWriter&)> write;
};

namespace field_detail {
// The reader and writer of one member, made once per class that declares it: every type derived
// from that class shares them instead of compiling its own copy.
template <class Owner, class V>
FieldInfo MakeField(V Owner::*member) {
  FieldInfo info;
  info.kind = FieldCodec<V>::kKind;
  info.read = [member](Component& c, const JsonValue& v, FieldContext& ctx) {
    return FieldCodec<V>::Read(v, static_cast<Owner&>(c).*member, ctx);
  };
  info.write = [member](const Component& c, JsonWriter& w) {
    FieldCodec<V>::Write(w, static_cast<const Owner&>(c).*member);
  };
  return info;
}
void AddField(std::vector<FieldInfo>& fields, std::string name, FieldInfo info);
}  // namespace field_detail

// The field table of one component type, filled by its Describe function. A derived type calls
// its base's Describe first, so the base's fields come first.
template <class T>
class FieldTable {
 public:
  explicit FieldTable(std::vector<FieldInfo>& fields) : fields_(&fields) {}

  template <class Owner, class V>
    requires std::is_base_of_v<Owner, T>
  FieldTable& Field(std::string name, V Owner::*member) {
    if constexpr (std::is_base_of_v<Component, Owner>) {
      field_detail::AddField(*fields_, std::move(name), field_detail::MakeField<Owner, V>(member));
    } else {
      // A member of a plain base (not a component): reached through the registered type.
      FieldInfo info;
      info.kind = FieldCodec<V>::kKind;
      info.read = [member](Component& c, const JsonValue& v, FieldContext& ctx) {
        return FieldCodec<V>::Read(v, static_cast<T&>(c).*member, ctx);
      };
      info.write = [member](const Component& c, JsonWriter& w) {
        FieldCodec<V>::Write(w, static_cast<const T&>(c).*member);
      };
      field_detail::AddField(*fields_, std::move(name), std::move(info));
    }
    return *this;
  }

 private:
  std::vector<FieldInfo>* fields_;
};

// A registered component type: its name in files, how to make one, its fields.
struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view field) const {
    for (const auto& f : fields) {
      if (f.name == field) return &f;
    }
    return nullptr;
  }
};

// Every component type that templates and scenes may name. Filled explicitly at start-up
// (engine types, then the game's RegisterGameComponents list): nothing registers itself.
class ComponentRegistry {
 public:
  // T may have `template <class Self> static void Describe(FieldTable<Self>&)`. A name registered
  // already keeps its first type: a second registration is refused with one log line and answers
  // the first (two lists naming one type would otherwise make templates build whichever came last).
  template <class T>
  ComponentType& Register(std::string name) {
    if (auto existing = types_.find(name); existing != types_.end()) {
      LogDuplicate(name);
      return *existing->second;
    }
    ComponentType type;
    type.name = name;
    type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (requires(FieldTable<T>& t) { T::template Describe<T>(t); }) {
      FieldTable<T> table(type.fields);
      T::template Describe<T>(table);
    }
    namesByType_[std::type_index(typeid(T))] = name;
    auto& slot = types_[name];
    slot = std::make_unique<ComponentType>(std::move(type));
    return *slot;
  }

  // The registered name of a live component's type, or "" for unregistered types.
  std::string NameOf(const Component& component) const {
    auto it = namesByType_.find(std::type_index(typeid(component)));
    return it == namesByType_.end() ? std::string() : it->second;
  }

  const ComponentType* Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
  }

 private:
  static void LogDuplicate(const std::string& name);

  std::map<std::string, std::unique_ptr<ComponentType>> types_;
  std::map<std::type_index, std::string> namesByType_;
};

}  // namespace engine
