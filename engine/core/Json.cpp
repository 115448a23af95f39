#include "engine/core/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Format.h"

namespace engine {

namespace {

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

// The decimal exponent of a number's leading digit ("123.4" is 2, "0.05e3" is 1), saturated, so
// that a number out of double range can be told apart as too small (reads as zero) or too big.
long long DecimalMagnitude(std::string_view number) {
  std::size_t i = number.empty() || number[0] != '-' ? 0 : 1;
  long long magnitude = 0;
  bool seenDigit = false;
  for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
    if (seenDigit || number[i] != '0') {
      if (seenDigit) ++magnitude;
      seenDigit = true;
    }
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
      if (!seenDigit) {
        --magnitude;
        seenDigit = number[i] != '0';
      }
    }
  }
  if (!seenDigit) return std::numeric_limits<int>::min();  // zero, however it is written
  long long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
      exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000'000LL);
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent;
}

// The careful reader, for text the fast one refuses: it finds where the text goes wrong, for the
// error, and accepts what the fast one is stricter about (bytes that are not UTF-8, integers beyond
// 64 bits). It receives RapidJSON's events with every number as its text and builds the document
// from them, converting numbers with std::from_chars, which is exact and bounded (RapidJSON 1.1's
// own full-precision reader reads out of bounds on some inputs). The reader runs iteratively (no
// stack growth with nesting) and this handler refuses nesting beyond kMaxJsonDepth.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(JsonDocument& doc) : doc_(doc) {}

  const char* failure() const { return failure_; }

  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(std::int64_t i) { return doc_.Int64(i); }
  bool Uint64(std::uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  bool String(const char* s, rapidjson::SizeType length, bool copy) { return doc_.String(s, length, copy); }
  bool Key(const char* s, rapidjson::SizeType length, bool copy) { return doc_.Key(s, length, copy); }
  bool StartObject() { return Enter() && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType members) {
    --depth_;
    return doc_.EndObject(members);
  }
  bool StartArray() { return Enter() && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) {
    --depth_;
    return doc_.EndArray(elements);
  }

  bool RawNumber(const char* s, rapidjson::SizeType length, bool /*copy*/) {
    const char* end = s + length;
    if (std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
      // An integer: the narrowest type, as RapidJSON itself would give (a too-long one reads as a
      // double, also as it would).
      if (s[0] == '-') {
        std::int64_t i = 0;
        if (auto [p, ec] = std::from_chars(s, end, i); ec == std::errc() && p == end) return doc_.Int64(i);
      } else {
        std::uint64_t u = 0;
        if (auto [p, ec] = std::from_chars(s, end, u); ec == std::errc() && p == end) return doc_.Uint64(u);
      }
    }
    double d = 0.0;
    auto [p, ec] = std::from_chars(s, end, d);
    if (ec == std::errc::result_out_of_range && p == end) {
      // Below the smallest double: zero, keeping the sign. Above the largest: refused.
      if (DecimalMagnitude({s, length}) >= 0) return Fail("Number too big to be stored in double.");
      d = s[0] == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || p != end) {
      return Fail("Invalid number.");
    }
    return doc_.Double(d);
  }

 private:
  bool Enter() {
    if (++depth_ > kMaxJsonDepth) return Fail("Nested deeper than 128 levels.");
    return true;
  }
  bool Fail(const char* why) {
    failure_ = why;
    return false;
  }

  JsonDocument& doc_;
  int depth_ = 0;
  const char* failure_ = nullptr;
};

// The fast reader: simdjson (exact numbers, validated UTF-8, its own depth limit), its DOM fed to
// the document's event handler. Recursion here is bounded by the parser's depth limit.
bool Feed(simdjson::dom::element e, JsonDocument& doc) {
  switch (e.type()) {
    case simdjson::dom::element_type::OBJECT: {
      doc.StartObject();
      rapidjson::SizeType members = 0;
      simdjson::dom::object object;
      if (e.get(object) != simdjson::SUCCESS) return false;
      for (const auto field : object) {
        doc.Key(field.key.data(), static_cast<rapidjson::SizeType>(field.key.size()), true);
        if (!Feed(field.value, doc)) return false;
        ++members;
      }
      return doc.EndObject(members);
    }
    case simdjson::dom::element_type::ARRAY: {
      doc.StartArray();
      rapidjson::SizeType elements = 0;
      simdjson::dom::array array;
      if (e.get(array) != simdjson::SUCCESS) return false;
      for (const auto item : array) {
        if (!Feed(item, doc)) return false;
        ++elements;
      }
      return doc.EndArray(elements);
    }
    case simdjson::dom::element_type::STRING: {
      const std::string_view s = e.get_string().value_unsafe();
      return doc.String(s.data(), static_cast<rapidjson::SizeType>(s.size()), true);
    }
    case simdjson::dom::element_type::INT64:
      return doc.Int64(e.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
      return doc.Uint64(e.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
      return doc.Double(e.get_double().value_unsafe());
    case simdjson::dom::element_type::BOOL:
      return doc.Bool(e.get_bool().value_unsafe());
    case simdjson::dom::element_type::NULL_VALUE:
      return doc.Null();
  }
  return false;
}

// Texts up to this size reuse one parser per thread; a larger one gets its own, so that one big
// file does not keep its buffers (about 15 bytes per byte of text) alive.
constexpr std::size_t kReusedParserBytes = 512u << 10;

bool ParseFast(std::string_view text, JsonDocument& doc) {
  thread_local simdjson::dom::parser reused;
  simdjson::dom::parser once;
  simdjson::dom::parser& parser = text.size() <= kReusedParserBytes ? reused : once;
  if (parser.max_depth() != static_cast<std::size_t>(kMaxJsonDepth) &&
      parser.allocate(std::max<std::size_t>(text.size(), parser.capacity()), kMaxJsonDepth) != simdjson::SUCCESS) {
    return false;
  }
  auto root = parser.parse(text.data(), text.size());
  if (root.error() != simdjson::SUCCESS) return false;
  auto generate = [&root](JsonDocument& handler) { return Feed(root.value_unsafe(), handler); };
  doc.Populate(generate);
  return true;
}

}  // namespace

Result<std::shared_ptr<JsonDocument>> ParseJson(std::string_view text, std::string_view what) {
  if (text.size() > kMaxJsonBytes) {
    return Error{
        Concat(what, ": invalid JSON: ", text.size(), " bytes, more than the ", kMaxJsonBytes, " one text may hold.")};
  }
  auto doc = std::make_shared<JsonDocument>();
  if (ParseFast(text, *doc)) return doc;

  rapidjson::Reader reader;
  DocumentBuilder builder(*doc);
  rapidjson::MemoryStream stream(text.data(), text.size());
  auto generate = [&](JsonDocument&) {
    return !reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, builder)
                .IsError();
  };
  doc->Populate(generate);
  if (reader.HasParseError()) {
    const char* why = reader.GetParseErrorCode() == rapidjson::kParseErrorTermination && builder.failure() != nullptr
                          ? builder.failure()
                          : rapidjson::GetParseError_En(reader.GetParseErrorCode());
    return ParseError(text, reader.GetErrorOffset(), what, why);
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
