/*
 * Checks the JSON writer and parser against each other and at their edges. Floats must come back
 * bit for bit, members must keep their order, and errors must name the source and position.
 * Overlong numbers are refused, and values that JSON cannot express become null.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "engine/core/Json.h"

namespace {

TEST(Json, FloatsRoundTripExactlyAndShortly) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(-1000.0f, 1000.0f);
  for (int i = 0; i < 5000; ++i) {
    // Negative zero is written as plain 0 (found by fuzzing: "-0" read back as the integer 0).
    const float value = i < 5 ? std::array<float, 5>{0.1f, -5.3f, 1e-7f, 3.4e38f, -0.0f}[static_cast<std::size_t>(i)] : dist(rng);
    engine::JsonWriter w;
    w.StartArray();
    w.Float(value);
    w.EndArray();
    auto doc = engine::ParseJson(w.View(), "test");
    ASSERT_TRUE(doc.ok());
    // The parser returns a double; narrowing it must give back the very float that was written.
    const float back = static_cast<float>((**doc)[0].GetDouble());
    // Negative zero compares equal to 0.0f, so this turns it into plain zero and leaves other
    // values alone.
    const float expected = value == 0.0f ? 0.0f : value;
    // Compares bits because == would accept a zero of the wrong sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(expected)) << w.View();
  }
  engine::JsonWriter w;
  w.Float(0.1f);
  // Widened to a double, 0.1f would print as 0.10000000149011612.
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

TEST(Json, NumbersWithHundredsOfDigitsAreRefusedNotRead) {
  // Such numbers made the parser read out of bounds (found by fuzzing a damaged room).
  const std::string zeros = "[1, 0." + std::string(400, '0') + "]";
  auto refused = engine::ParseJson(zeros, "room");
  ASSERT_FALSE(refused.ok());
  // Column 5 is where the long number starts, after "[1, ".
  EXPECT_EQ(refused.error(), "room: invalid JSON at line 1, column 5: Number too long.");
  // Long strings of digits inside strings are text, and long-but-sane numbers still read.
  auto text = engine::ParseJson("[\"" + std::string(1000, '0') + "\", 0." + std::string(200, '0') + "1]", "ok");
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ((**text)[0].GetStringLength(), 1000u);
  // 200 zeros after the point and then a 1 make 1e-201, so a number of this length must keep its
  // value.
  EXPECT_EQ((**text)[1].GetDouble(), 1e-201);
}

TEST(Json, NonFiniteNumbersAreWrittenAsNull) {
  engine::JsonWriter w;
  w.StartArray();
  w.Float(std::numeric_limits<float>::infinity());
  w.Double(std::nan(""));
  w.EndArray();
  // JSON has no notation for infinity or NaN, so null keeps the output parseable.
  EXPECT_EQ(w.View(), "[null,null]");
}

}  // namespace
