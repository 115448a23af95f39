/*
 * Checks that a capture collects the lines logged during its own lifetime, whether or not printing
 * is on.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

TEST(Log, CaptureSeesLinesEvenWhenPrintingIsOff) {
  engine::LogCapture capture;
  // The switch is shared by the whole process, so its old value is kept and put back for later
  // tests.
  const bool was = engine::Log::IsEnabled();
  engine::Log::SetEnabled(false);
  engine::LogLine() << "Dictionary Loaded:" << 12;
  engine::Log::Write("plain");
  engine::Log::SetEnabled(was);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Dictionary Loaded:12", "plain"}));
}

TEST(Log, CaptureEndsWithItsScope) {
  std::vector<std::string> lines;
  {
    engine::LogCapture capture;
    engine::Log::Write("inside");
    // Copied out because the capture is gone after the closing brace.
    lines = capture.Lines();
  }
  engine::LogCapture later;
  engine::Log::Write("after");
  EXPECT_EQ(lines, std::vector<std::string>{"inside"});
  EXPECT_EQ(later.Lines(), std::vector<std::string>{"after"});
}

}  // namespace
