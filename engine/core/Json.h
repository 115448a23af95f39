#pragma once

// The project's JSON: RapidJSON documents behind a few helpers. RapidJSON keeps object members in
// document order, which saved records depend on.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Result.h"

namespace engine {

using JsonValue = rapidjson::Value;
using JsonDocument = rapidjson::Document;
using JsonAllocator = rapidjson::Document::AllocatorType;

// The deepest nesting and the largest text one call reads; nothing we write or author comes near.
inline constexpr int kMaxJsonDepth = 128;
inline constexpr std::size_t kMaxJsonBytes = 64u << 20;

// The one way the game reads JSON text, made for damaged and hostile input: no nesting, number or
// size makes it crash or hang; it answers with an error instead. Numbers read exactly (the nearest
// double). `what` names the source in the error:
// "ASSET: Data/GameRoom1: invalid JSON at line 3, column 14: Missing a comma ...".
Result<std::shared_ptr<JsonDocument>> ParseJson(std::string_view text, std::string_view what);

// Compact JSON text of a value (no indentation).
std::string ToJsonString(const JsonValue& value);
std::string ToPrettyJsonString(const JsonValue& value);

// The JSON type of a value, for error messages: "object", "array", "string", "number", ...
const char* JsonTypeName(const JsonValue& value);

// A compact writer for hand-ordered output (saved records): floats are written as the shortest
// text that reads back to the same 32-bit float, instead of the widened double.
class JsonWriter {
 public:
  JsonWriter() : writer_(buffer_) {}

  void StartObject() { writer_.StartObject(); }
  void EndObject() { writer_.EndObject(); }
  void StartArray() { writer_.StartArray(); }
  void EndArray() { writer_.EndArray(); }
  void Key(std::string_view key) { writer_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }
  void String(std::string_view s) { writer_.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }
  void Null() { writer_.Null(); }
  void Bool(bool b) { writer_.Bool(b); }
  void Int(std::int32_t i) { writer_.Int(i); }
  void Int64(std::int64_t i) { writer_.Int64(i); }
  void Double(double d);
  void Float(float f);
  // Writes an already-formed JSON value (text that the writer does not check).
  void Raw(std::string_view json) {
    writer_.RawValue(json.data(), json.size(), rapidjson::kObjectType);
  }
  void Value(const JsonValue& value) { value.Accept(writer_); }

  std::string_view View() const { return {buffer_.GetString(), buffer_.GetSize()}; }
  std::string Take() const { return std::string(View()); }
  void Clear() {
    buffer_.Clear();
    writer_.Reset(buffer_);
  }

 private:
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// Typed reads that tolerate absent members: null when the member is missing or of another type.
const JsonValue* JsonMember(const JsonValue& object, std::string_view name);

}  // namespace engine
