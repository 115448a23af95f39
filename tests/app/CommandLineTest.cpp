/*
 * Checks the command-line parser from both sides: valid options whose values are read back, and
 * argument lists that must each be refused with an exact message.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ReadsEveryOptionAndRefusesBadValues) {
  auto cl = ParseCommandLine({"--headless", "--data-dir", "/tmp/saves", "--frames", "30", "--fixed-dt", "0.02",
                              "--scenario", "s.json", "--scene", "RenderDemo", "--screenshot", "out.png"});
  // A failed parse ends the test here, before the value is dereferenced below.
  ASSERT_TRUE(cl.ok()) << cl.error();
  EXPECT_TRUE(cl->headless);
  EXPECT_EQ(*cl->dataDir, "/tmp/saves");
  EXPECT_EQ(*cl->frames, 30);
  EXPECT_FLOAT_EQ(*cl->fixedDt, 0.02f);
  EXPECT_EQ(*cl->scenario, "s.json");
  EXPECT_EQ(*cl->scene, "RenderDemo");
  EXPECT_EQ(*cl->screenshot, "out.png");
  EXPECT_FALSE(cl->demo);
  EXPECT_TRUE(ParseCommandLine({"--headless", "--demo"})->demo);

  const struct {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"--frames"}, "option --frames needs a value"},
      {{"--frames", "-3"}, "--frames needs a whole number of frames, got '-3'"},
      {{"--frames", "10x"}, "--frames needs a whole number of frames, got '10x'"},
      {{"--fixed-dt", "0"}, "--fixed-dt needs seconds above 0 and at most 1, got '0'"},
      {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds above 0 and at most 1, got 'nan'"},
      {{"--data-dir", ""}, "option --data-dir needs a path"},
      {{"--fly"}, "unknown option '--fly' (see --help)"},
  };
  // The text '10x' fails although it starts with a number, so the whole argument must be one. The
  // text 'nan' matters because NaN compares false with both limits and can slip past a plain range
  // test.
  for (const auto& c : bad) {
    SCOPED_TRACE(c.error);
    auto parsed = ParseCommandLine(c.args);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), c.error);
  }
  EXPECT_NE(UsageText().find("--scenario FILE"), std::string::npos);
  EXPECT_NE(UsageText().find("--demo"), std::string::npos);
}

}  // namespace
