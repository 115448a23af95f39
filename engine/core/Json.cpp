#include "engine/core/Json.h"

#include <charconv>
#include <cmath>

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>

#include "engine/core/Format.h"

namespace engine {

Result<std::shared_ptr<JsonDocument>> ParseJson(std::string_view text, std::string_view what) {
  auto doc = std::make_shared<JsonDocument>();
  doc->Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
  if (doc->HasParseError()) {
    const std::size_t offset = std::min(doc->GetErrorOffset(), text.size());
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return Error{Concat(what, ": invalid JSON at line ", line, ", column ", column, ": ",
                        rapidjson::GetParseError_En(doc->GetParseError()))};
  }
  return doc;
}

std::string ToJsonString(const JsonValue& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return {buffer.GetString(), buffer.GetSize()};
}

std::string ToPrettyJsonString(const JsonValue& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.SetIndent(' ', 2);
  value.Accept(writer);
  return {buffer.GetString(), buffer.GetSize()};
}

const char* JsonTypeName(const JsonValue& value) {
  switch (value.GetType()) {
    case rapidjson::kNullType:
      return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
      return "boolean";
    case rapidjson::kObjectType:
      return "object";
    case rapidjson::kArrayType:
      return "array";
    case rapidjson::kStringType:
      return "string";
    case rapidjson::kNumberType:
      return "number";
  }
  return "unknown";
}

void JsonWriter::Double(double d) {
  if (!std::isfinite(d)) {
    // JSON has no NaN or infinity: write null so the document stays readable.
    writer_.Null();
    return;
  }
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  writer_.RawValue(buffer, static_cast<std::size_t>(end - buffer), rapidjson::kNumberType);
}

void JsonWriter::Float(float f) {
  if (!std::isfinite(f)) {
    writer_.Null();
    return;
  }
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  writer_.RawValue(buffer, static_cast<std::size_t>(end - buffer), rapidjson::kNumberType);
}

const JsonValue* JsonMember(const JsonValue& object, std::string_view name) {
  if (!object.IsObject()) return nullptr;
  auto it = object.FindMember(rapidjson::StringRef(name.data(), name.size()));
  return it == object.MemberEnd() ? nullptr : &it->value;
}

}  // namespace engine
