#include "engine/core/Json.h"

#include <charconv>
#include <cmath>

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>

#include "engine/core/Format.h"

namespace engine {

namespace {

constexpr std::size_t kLongestNumber = 256;

Error ParseError(std::string_view text, std::size_t offset, std::string_view what, std::string_view why) {
  offset = std::min(offset, text.size());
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
  return Error{Concat(what, ": invalid JSON at line ", line, ", column ", column, ": ", why)};
}

// RapidJSON 1.1's full-precision number reader reads out of bounds on numbers with hundreds of
// digits ("0.000...0" with 400 zeros), which a damaged save can hold. Nothing we write comes near
// the limit: such a number is refused before the parser sees it. Returns the offset of the first
// one, or npos.
std::size_t FindOverlongNumber(std::string_view text) {
  bool inString = false;
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
      if (++run > kLongestNumber) return i + 1 - run;
      continue;
    }
    run = 0;
    if (c == '"') inString = true;
  }
  return std::string_view::npos;
}

}  // namespace

Result<std::shared_ptr<JsonDocument>> ParseJson(std::string_view text, std::string_view what) {
  if (const std::size_t at = FindOverlongNumber(text); at != std::string_view::npos) {
    return ParseError(text, at, what, "Number too long.");
  }
  auto doc = std::make_shared<JsonDocument>();
  doc->Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
  if (doc->HasParseError()) {
    return ParseError(text, doc->GetErrorOffset(), what, rapidjson::GetParseError_En(doc->GetParseError()));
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
  if (d == 0.0) {
    // Zero is written without its sign: "-0" would read back as the integer 0 anyway, and "-0.0"
    // sends the reader down a path that is undefined behaviour in RapidJSON 1.1.
    writer_.RawValue("0", 1, rapidjson::kNumberType);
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
  if (f == 0.0f) {
    writer_.RawValue("0", 1, rapidjson::kNumberType);  // without its sign, as in Double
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
