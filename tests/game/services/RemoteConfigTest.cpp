// The settings: defaults, the local settings file, the fetch outcomes against a fake remote and
// the retry schedule.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AnalyticsChannel.h"
#include "game/services/EventLog.h"
#include "game/services/RemoteConfigController.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

// A remote that answers every fetch with the next scripted result (the last one repeats).
struct FakeRemote final : RemoteSettingsSource {
  // Kept outside the fake so the test can still script and read it after the controller has taken
  // the fake over.
  struct State {
    std::int32_t dependencies = 0;
    // Must hold at least one result before a fetch: with none, size() - 1 in Fetch wraps round and
    // the index runs past the end.
    std::vector<FetchResult> results;
    // Doubles serve both numbers and flags. The transparent std::less<> lets find take a
    // string_view without building a string.
    std::map<std::string, double, std::less<>> values;
    int fetches = 0;
    std::vector<std::string> defaultsOrder;
  };
  explicit FakeRemote(State& s) : state(s) {}
  // Answers inside the call itself, as do the other methods here, so any delay a test measures
  // comes from the controller and the engine.
  void CheckDependencies(std::function<void(std::int32_t)> answer) override { answer(state.dependencies); }
  void SetDefaults(const std::vector<RemoteDefault>& defaults, std::function<void()> done) override {
    for (const auto& d : defaults) state.defaultsOrder.emplace_back(d.key);
    done();
  }
  void Fetch(std::function<void(FetchResult)> answer) override {
    // With five results, fetches 0 to 4 take them in turn and a sixth gets index 4 again.
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(state.fetches), state.results.size() - 1);
    ++state.fetches;
    answer(state.results[i]);
  }
  void Activate(std::function<void()> done) override { done(); }
  std::int32_t GetInt(std::string_view key) const override {
    // A key that was not scripted reads as 0, and as false in GetBool, so a test has to list each
    // key whose value matters to it.
    auto it = state.values.find(key);
    return it == state.values.end() ? 0 : static_cast<std::int32_t>(it->second);
  }
  bool GetBool(std::string_view key) const override {
    auto it = state.values.find(key);
    return it != state.values.end() && it->second != 0.0;
  }
  State& state;
};

// The status says Success although the task faulted, so a controller that looked at the status
// alone would take this for a good fetch.
FetchResult Faulted() { return {FetchResult::Task::Faulted, FetchResult::Status::Success, {}, {}}; }
FetchResult Success() { return {FetchResult::Task::Completed, FetchResult::Status::Success, {}, "now"}; }

TEST(RemoteConfigTest, FaultedFetchesRetryAfter16_32_64_64) {
  testsupport::TempDir dir;
  ServicesRun run(dir.Path());
  FakeRemote::State remote;
  // Four faults cause four retries, and the fifth fetch ends the series.
  remote.results = {Faulted(), Faulted(), Faulted(), Faulted(), Success()};
  // The festival is on by default, so false at the end can only have come from the remote.
  remote.values = {{"tetHoliday", 0.0}};
  RemoteConfigController& config = RemoteConfigController::Of(run.Eng());
  config.SetSource(std::make_unique<FakeRemote>(remote));
  config.Start();
  run.Eng().Frame();
  ASSERT_EQ(remote.fetches, 1);
  // The time from each fetch to the next, frame by frame.
  const double expected[] = {16.0, 32.0, 64.0, 64.0};
  engine::Engine& eng = run.Eng();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The loop before this ended on the frame of the latest fetch, so this is that fetch's time.
    // The 100 s bound lies above the longest delay of 64 s and keeps a missing retry from looping
    // forever.
    const double fetchedAt = eng.GetTime().realtimeSinceStartup;
    while (remote.fetches == i + 1 && eng.GetTime().realtimeSinceStartup - fetchedAt < 100.0) eng.Frame();
    ASSERT_EQ(remote.fetches, i + 2);
    // Two frames of slack: the answer is taken off the queue one frame after the fetch.
    EXPECT_NEAR(eng.GetTime().realtimeSinceStartup - fetchedAt, expected[i], 2.5 / 60.0);
  }
  // The last answer is still on its way when the loop ends; these frames let it be taken and its
  // values copied.
  run.RunReal(0.1);
  EXPECT_EQ(config.RetryDelays(), (std::vector<double>{16.0, 32.0, 64.0, 64.0}));
  EXPECT_FALSE(config.RetryDue().has_value());
  EXPECT_FALSE(config.tetHoliday);  // the fifth fetch brought the remote's value
}

TEST(RemoteConfigTest, OnlyAFaultedTaskIsRetried) {
  // The cancelled task also carries Status::Success, so neither its task nor its status may lead
  // to a copy or a retry.
  const FetchResult outcomes[] = {
      {FetchResult::Task::Canceled, FetchResult::Status::Success, {}, {}},
      {FetchResult::Task::Completed, FetchResult::Status::Throttled, "tomorrow", {}},
      {FetchResult::Task::Completed, FetchResult::Status::Failure, {}, {}},
      {FetchResult::Task::Completed, FetchResult::Status::Pending, {}, {}},
  };
  for (const FetchResult& outcome : outcomes) {
    // Packs both enums into one number, with the status in the tens and the task in the units.
    SCOPED_TRACE(static_cast<int>(outcome.status) * 10 + static_cast<int>(outcome.task));
    testsupport::TempDir dir;
    ServicesRun run(dir.Path());
    FakeRemote::State remote;
    remote.results = {outcome};
    remote.values = {{"tetHoliday", 0.0}};
    RemoteConfigController& config = RemoteConfigController::Of(run.Eng());
    config.SetSource(std::make_unique<FakeRemote>(remote));
    config.Start();
    // Longer than 64 s, the longest retry delay, so a retry scheduled by mistake would show up as
    // a second fetch.
    run.RunReal(70.0);
    EXPECT_EQ(remote.fetches, 1);
    EXPECT_TRUE(config.tetHoliday);  // nothing copied: the festival keeps its default
    EXPECT_EQ(config.retryAttempt, 3);
  }
}

TEST(RemoteConfigTest, ASuccessfulFetchCopiesAllButTheTwoFixedFlags) {
  testsupport::TempDir dir;
  ServicesRun run(dir.Path());
  FakeRemote::State remote;
  remote.results = {Success()};
  // Each value differs from what the test would see if it were not copied or, for the two fixed
  // flags, if it were. The key timeBetweenInter_Reward lands in timeBetweenInterToReward.
  remote.values = {{"timeBetweenInter", 7},  {"timeBetweenInter_Reward", 8},
                   {"indexTVLivingroom", 2}, {"onCustomDone", 1},
                   {"onShopBack", 1},        {"onPopupRate", 1},
                   {"tetHoliday", 0},        {"audioAdsInter", 9}};
  RemoteConfigController& config = RemoteConfigController::Of(run.Eng());
  config.SetSource(std::make_unique<FakeRemote>(remote));
  config.Start();
  run.RunReal(0.1);
  EXPECT_EQ(config.timeBetweenInter, 7.0f);
  EXPECT_EQ(config.timeBetweenInterToReward, 8.0f);
  EXPECT_EQ(config.indexTVLivingroom, 2);
  EXPECT_TRUE(config.onPopupRate);
  EXPECT_FALSE(config.tetHoliday);
  EXPECT_EQ(config.audioAdsInter, 9);
  EXPECT_FALSE(config.onCustomDone);
  EXPECT_FALSE(config.onShopBack);
  // The order in which the defaults are handed over is checked at the first, the fourteenth and
  // the last key.
  ASSERT_EQ(remote.defaultsOrder.size(), 17u);
  EXPECT_EQ(remote.defaultsOrder.front(), "timeDelayFirstShowInter");
  EXPECT_EQ(remote.defaultsOrder[13], "tetHoliday");
  EXPECT_EQ(remote.defaultsOrder.back(), "audioAdsInter");
}

TEST(RemoteConfigTest, FailedDependenciesKeepTheSettingsAndDropEvents) {
  testsupport::TempDir dir;
  ServicesRun run(dir.Path());
  FakeRemote::State remote;
  remote.dependencies = 2;
  // A good result is ready, so only the failed dependency check can keep the fetch count at 0.
  remote.results = {Success()};
  RemoteConfigController& config = RemoteConfigController::Of(run.Eng());
  config.SetSource(std::make_unique<FakeRemote>(remote));
  // Sent before the check has failed; the empty log at the end shows that this event is dropped as
  // well as the later one.
  AnalyticsChannel::Of(run.Eng()).Send("before");
  config.Start();
  run.RunReal(0.1);
  AnalyticsChannel::Of(run.Eng()).Send("after");
  EXPECT_EQ(config.dependencyStatus, 2);
  EXPECT_FALSE(config.remoteConfigInitialized);
  EXPECT_EQ(remote.fetches, 0);
  EXPECT_TRUE(EventLog::Of(run.Eng()).Lines().empty());
}

TEST(RemoteConfigTest, TheLocalSettingsFile) {
  struct Row {
    const char* what;
    const char* file;  // null: no file
    bool tet;
    std::int32_t tv;
    bool retries;
  };
  // No file and a broken file both leave the defaults, but only the broken one schedules a retry.
  // A 0 for a flag is accepted as false.
  const Row rows[] = {
      {"no file: the defaults", nullptr, true, 0, false},
      {"the festival turned off", R"({"tetHoliday": false, "indexTVLivingroom": 3})", false, 3, false},
      {"a number for a flag", R"({"tetHoliday": 0})", false, 0, false},
      {"a file that is not JSON", "{tetHoliday", true, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::TempDir dir;
    if (row.file != nullptr) dir.Write("settings.json", row.file);
    ServicesRun run(dir.Path());
    RemoteConfigController& config = RemoteConfigController::Of(run.Eng());
    // No source is set in this test, so the settings come from the file in the run's folder, which
    // has to be written before this call.
    config.Start();
    run.RunReal(0.1);
    EXPECT_TRUE(config.remoteConfigInitialized);
    EXPECT_EQ(RemoteConfigController::TetHoliday(run.Eng()), row.tet);
    EXPECT_EQ(config.indexTVLivingroom, row.tv);
    EXPECT_EQ(config.RetryDue().has_value(), row.retries);
    if (row.retries) {
      // Mended in the meantime: the retry picks it up.
      dir.Write("settings.json", R"({"tetHoliday": false})");
      // Just past the first retry delay of 16 s.
      run.RunReal(16.1);
      EXPECT_FALSE(config.tetHoliday);
    }
  }
}

}  // namespace
