// The device's own event log: what reaches it, its size cap, and deleting it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/AnalyticsChannel.h"
#include "game/services/EventLog.h"
#include "game/services/EventTracking.h"
#include "game/services/RemoteConfigController.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

TEST(EventLogTest, TrackedEventsReachTheFileOnceTheServicesAreUp) {
  testsupport::TempDir dir;
  ServicesRun run(dir.Path());
  TrackEvent(run.Eng(), "dropped_[ver]");
  RemoteConfigController::Of(run.Eng()).Start();
  run.RunReal(0.05);
  TrackEvent(run.Eng(), "house_[ver]_reset");
  const EventLog& log = EventLog::Of(run.Eng());
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string expected = "house_" + VersionWithoutDots(GameVersion()) + "_reset";
  EXPECT_NE(log.Lines()[0].find(expected), std::string::npos) << log.Lines()[0];
  // The run's channel still saw both (the scenario dumps read it).
  EXPECT_EQ(AnalyticsChannel::Of(run.Eng()).Events().size(), 2u);
  // On the device, in the data folder, where the next run finds it.
  std::ifstream in(dir.Path() / EventLog::kFileName);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find(expected), std::string::npos);
  ServicesRun next(dir.Path());
  EXPECT_EQ(EventLog::Of(next.Eng()).Lines().size(), 1u);
}

TEST(EventLogTest, NeverGrowsPastItsCapAndKeepsTheNewest) {
  testsupport::TempDir dir;
  engine::Engine eng;
  EventLog log(eng);
  log.SetFile(dir.Path() / "events.log");
  for (int i = 0; i < 2000; ++i) {
    log.Append("emoji_010_tap_Wave_" + std::to_string(i));
    ASSERT_LE(log.Bytes(), EventLog::kMaxBytes);
    ASSERT_LE(std::filesystem::file_size(dir.Path() / "events.log"), EventLog::kMaxBytes);
  }
  EXPECT_NE(log.Lines().back().find("_1999"), std::string::npos);
  EXPECT_FALSE(log.Lines().front().ends_with("_Wave_0"));  // the oldest went first
  // One huge name is cut, not allowed to push the cap; a line end cannot forge a second event.
  log.Append(std::string(EventLog::kMaxBytes * 2, 'x'));
  log.Append("a\nb");
  EXPECT_LE(log.Bytes(), EventLog::kMaxBytes);
  EXPECT_EQ(log.Lines().back().find('\n'), std::string::npos);
}

TEST(EventLogTest, ClearDeletesTheFile) {
  testsupport::TempDir dir;
  engine::Engine eng;
  EventLog log(eng);
  log.SetFile(dir.Path() / "events.log");
  log.Append("a");
  ASSERT_TRUE(std::filesystem::exists(dir.Path() / "events.log"));
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "events.log"));
  log.Append("b");
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(EventLogTest, VersionExpansion) {
  EXPECT_EQ(VersionWithoutDots("1.2.3"), "123");
  EXPECT_EQ(VersionWithoutDots("7"), "7");
  EXPECT_EQ(ExpandVersion("rate_[ver]_click", "123"), "rate_123_click");
  EXPECT_EQ(ExpandVersion("[ver][ver]", "9"), "99");
  EXPECT_EQ(ExpandVersion("[ver]", "[ver]"), "[ver]");  // no endless replacing
  EXPECT_EQ(ExpandVersion("consent_Error", "123"), "consent_Error");
}

}  // namespace
