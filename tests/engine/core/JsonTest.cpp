/*
 * Pins down the JSON reader and writer at their edges: exact numbers, member order, error texts
 * with positions, and limits on nesting and size. Most tests build a text, pass it to ParseJson
 * with a label that begins any error message, and examine either the document or the error. Two
 * readers stand behind ParseJson, so some texts carry a byte that is not UTF-8 to force the second
 * one and hold it to the same results. Number checks compare bit patterns where plain equality
 * would hide a difference.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

TEST(Json, FloatsRoundTripExactlyAndShortly) {
  // A fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(-1000.0f, 1000.0f);
  // The first five rounds take the fixed values, chosen for size and sign; the other 4,995 draw
  // from the generator.
  for (int i = 0; i < 5000; ++i) {
    // Negative zero is written as plain 0 (found by fuzzing: "-0" read back as the integer 0).
    const float value = i < 5 ? std::array<float, 5>{0.1f, -5.3f, 1e-7f, 3.4e38f, -0.0f}[static_cast<std::size_t>(i)] : dist(rng);
    engine::JsonWriter w;
    w.StartArray();
    w.Float(value);
    w.EndArray();
    auto doc = engine::ParseJson(w.View(), "test");
    ASSERT_TRUE(doc.ok());
    const float back = static_cast<float>((**doc)[0].GetDouble());
    // Negative zero compares equal to 0.0f, so this turns it into plain zero, the one value whose
    // bits are not expected to survive.
    const float expected = value == 0.0f ? 0.0f : value;
    // Comparing bits is stricter than ==, which would accept -0.0 for 0.0.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(expected)) << w.View();
  }
  engine::JsonWriter w;
  // Widened to double, this float would print as 0.10000000149011612.
  w.Float(0.1f);
  EXPECT_EQ(w.View(), "0.1") << "the float's own shortest form, not the widened double";
}

TEST(Json, KeepsMemberOrderAndReportsErrorsWithPosition) {
  auto doc = engine::ParseJson(R"({"z":1,"a":2,"m":3})", "order");
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(engine::ToJsonString(**doc), R"({"z":1,"a":2,"m":3})");

  auto bad = engine::ParseJson("{\n  \"a\": 1\n  \"b\": 2\n}", "ASSET: Data/GameRoom1");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "ASSET: Data/GameRoom1: invalid JSON at line 3, column 3: Missing a comma or '}' after an object member.");
}

// Numbers that crashed the reader before (out-of-bounds reads in RapidJSON 1.1's full-precision
// number parser, found by fuzzing damaged rooms and skeletons) and numbers at the edges of double.
TEST(Json, HostileNumbersReadExactlyOrFailWithAnError) {
  struct Case {
    std::string text;
    double value;  // NaN: the text must fail with `error`
    std::string error;
  };
  // NaN can mark the failing cases because no JSON number reads as NaN.
  const double fails = std::nan("");
  // The written form can go far beyond double while the value does not: 1 with 400 zeros and e-400
  // is exactly 1. 2.4703282292062328e-324 is just over half the smallest double, so it rounds up
  // to it, while 1e-400 rounds to zero. 100e307 is 1e309 and too big, although its exponent alone
  // looks harmless. 18446744073709551616 is one more than 64 unsigned bits hold, so it has to come
  // back as a double.
  const std::vector<Case> cases = {
      {"0.0000000000000000222222000000000001258E-321", 0.0, ""},
      {"0." + std::string(400, '0'), 0.0, ""},
      {"0." + std::string(200, '0') + "1", 1e-201, ""},
      {"1" + std::string(400, '0') + "e-400", 1.0, ""},
      {"4.9406564584124654e-324", 4.9406564584124654e-324, ""},
      {"2.4703282292062328e-324", 4.9406564584124654e-324, ""},
      {"1e-400", 0.0, ""},
      {"1.7976931348623157e308", 1.7976931348623157e308, ""},
      {"1e400", fails, "room: invalid JSON at line 1, column 2: Number too big to be stored in double."},
      {"100e307", fails, "room: invalid JSON at line 1, column 2: Number too big to be stored in double."},
      {"18446744073709551616", 18446744073709551616.0, ""},
      {"-0.0", -0.0, ""},
  };
  for (const Case& c : cases) {
    auto doc = engine::ParseJson("[" + c.text + "]", "room");
    // Needs isnan, as NaN is unequal even to itself.
    if (std::isnan(c.value)) {
      ASSERT_FALSE(doc.ok()) << c.text;
      EXPECT_EQ(doc.error(), c.error) << c.text;
      continue;
    }
    ASSERT_TRUE(doc.ok()) << c.text << ": " << doc.error();
    ASSERT_TRUE((**doc)[0].IsNumber()) << c.text;
    // Bits again, so that -0.0 must keep its sign here.
    EXPECT_EQ(std::bit_cast<std::uint64_t>((**doc)[0].GetDouble()), std::bit_cast<std::uint64_t>(c.value)) << c.text;
  }
  // Long strings of digits inside strings are text.
  auto text = engine::ParseJson("[\"" + std::string(1000, '0') + "\"]", "ok");
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ((**text)[0].GetStringLength(), 1000u);
}

// Text that simdjson refuses (bytes that are not UTF-8) is read by the careful reader instead; both
// must give every number the same type and value, as the game's code asks IsInt, GetUint64 and so on.
TEST(Json, BothReadersGiveNumbersTheSameTypes) {
  // Mostly the last value that fits an integer type and the first that does not: 2147483647 is
  // still an int, 2147483648 is only unsigned in 32 bits, and so on up to 64 bits.
  const std::vector<std::string> numbers = {"0",
                                            "-0",
                                            "1",
                                            "-1",
                                            "2147483647",
                                            "2147483648",
                                            "-2147483648",
                                            "-2147483649",
                                            "4294967295",
                                            "4294967296",
                                            "9223372036854775807",
                                            "9223372036854775808",
                                            "-9223372036854775808",
                                            "18446744073709551615",
                                            "1.5",
                                            "-2.25e3",
                                            "1e2",
                                            "0.1",
                                            "3.4028234663852886e38",
                                            "-0.0"};
  for (const std::string& n : numbers) {
    auto fast = engine::ParseJson("[" + n + "]", "fast");
    // The byte 0xff never occurs in UTF-8, so this text goes to the careful reader. It sits in a
    // second element, leaving the number at index 0 in both documents.
    auto careful = engine::ParseJson("[" + n + ", \"\xff\"]", "careful");
    ASSERT_TRUE(fast.ok()) << n << ": " << fast.error();
    ASSERT_TRUE(careful.ok()) << n << ": " << careful.error();
    const engine::JsonValue& a = (**fast)[0];
    const engine::JsonValue& b = (**careful)[0];
    EXPECT_EQ(a.IsInt(), b.IsInt()) << n;
    EXPECT_EQ(a.IsUint(), b.IsUint()) << n;
    EXPECT_EQ(a.IsInt64(), b.IsInt64()) << n;
    EXPECT_EQ(a.IsUint64(), b.IsUint64()) << n;
    EXPECT_EQ(a.IsDouble(), b.IsDouble()) << n;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.GetDouble()), std::bit_cast<std::uint64_t>(b.GetDouble())) << n;
    // The integer getters may only be asked of a value of that type, so each comparison is made
    // under its own check.
    if (a.IsUint64()) {
      EXPECT_EQ(a.GetUint64(), b.GetUint64()) << n;
    }
    if (a.IsInt64()) {
      EXPECT_EQ(a.GetInt64(), b.GetInt64()) << n;
    }
  }
}

// Deep nesting crashed the reader (it recursed once per level): 200,000 "[" in a room record.
TEST(Json, NestingIsLimitedTo128Levels) {
  // Wraps a 1 in the given number of levels: depth 2 with brackets gives [[1]].
  auto nested = [](int depth, std::string_view open, std::string_view close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  // 128 levels is the last depth accepted, for arrays and objects alike. In the careful reader's
  // text the outer array counts too, so 127 nested ones inside it reach the same 128.
  EXPECT_TRUE(engine::ParseJson(nested(128, "[", "]"), "room").ok());
  EXPECT_TRUE(engine::ParseJson(nested(128, "{\"a\":", "}"), "room").ok());
  // The careful reader (taken for text simdjson refuses) has the same limit.
  EXPECT_TRUE(engine::ParseJson("[\"\xff\"," + nested(127, "[", "]") + "]", "room").ok());

  // The error points at the opening that goes too far, here the 129th bracket, in column 129.
  auto deep = engine::ParseJson(nested(129, "[", "]"), "room");
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error(), "room: invalid JSON at line 1, column 129: Nested deeper than 128 levels.");
  // An object level takes five characters, so 128 of them fill 640 columns and the 129th brace
  // stands in column 641.
  auto deepObjects = engine::ParseJson(nested(129, "{\"a\":", "}"), "room");
  ASSERT_FALSE(deepObjects.ok());
  EXPECT_EQ(deepObjects.error(), "room: invalid JSON at line 1, column 641: Nested deeper than 128 levels.");
  // Three of these texts never close their brackets, yet the depth must be what is reported:
  // reading stops at the limit and does not go on to the end. The last one takes the careful
  // reader's path. Positions differ, so only the message is searched for.
  for (const std::string& hostile : {std::string(200'000, '['), std::string(1'000'000, '['),
                                     nested(100'000, "{\"a\":", "}"), "[\"\xff\"," + std::string(1'000'000, '[')}) {
    auto result = engine::ParseJson(hostile, "room");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("Nested deeper than 128 levels."), std::string::npos) << result.error();
  }
}

TEST(Json, TextsOverTheSizeLimitAreRefused) {
  // The two brackets and two quotes take the 4 bytes, which makes the text exactly as long as the
  // limit and still accepted.
  std::string big = "[\"" + std::string(engine::kMaxJsonBytes - 4, 'a') + "\"]";
  ASSERT_EQ(big.size(), engine::kMaxJsonBytes);
  EXPECT_TRUE(engine::ParseJson(big, "room").ok());
  // A space after the bracket is valid JSON, so the one extra byte is the only reason left to
  // refuse the text.
  big.insert(1, " ");
  auto refused = engine::ParseJson(big, "room");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "room: invalid JSON: 67108865 bytes, more than the 67108864 one text may hold.");
}

// JSON has no notation for infinity or NaN. Writing null keeps the text readable and the array at
// its two elements, for floats and doubles alike.
TEST(Json, NonFiniteNumbersAreWrittenAsNull) {
  engine::JsonWriter w;
  w.StartArray();
  w.Float(std::numeric_limits<float>::infinity());
  w.Double(std::nan(""));
  w.EndArray();
  EXPECT_EQ(w.View(), "[null,null]");
}

}  // namespace
