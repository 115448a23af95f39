// The real executable in child processes: one game per data folder, and the stop signals that
// close it in order.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Json.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run of the game, its standard output and error going to files in `dir`.
class Child {
 public:
  Child(const fs::path& dir, const std::string& name, std::vector<std::string> args)
      : out_(dir / (name + ".out")), err_(dir / (name + ".err")) {
    args.insert(args.begin(), PLUMVALE_EXECUTABLE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << argv[0];
    if (rc != 0) pid_ = -1;
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t Pid() const { return pid_; }
  void Signal(int signal) const { kill(pid_, signal); }

  // The wait status; none if it is still running after `limit` (it is then killed).
  std::optional<int> Wait(std::chrono::seconds limit = 60s) {
    if (status_ || pid_ <= 0) return status_;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) return status_ = status;
      if (std::chrono::steady_clock::now() > until) return std::nullopt;
      std::this_thread::sleep_for(10ms);
    }
  }

  std::string Out() const { return ReadAll(out_); }
  std::string Err() const { return ReadAll(err_); }

 private:
  fs::path out_;
  fs::path err_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// True once the child holds the folder: the lock file names it.
bool HoldsFolder(const fs::path& dataDir, pid_t pid, std::chrono::seconds limit = 30s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (ReadAll(dataDir / "plumvale.lock") == std::to_string(pid) + "\n") return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

bool ExitedWith(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

class GameProcessTest : public ::testing::Test {
 protected:
  fs::path Scenario(const std::string& name, const std::string& steps) const {
    const fs::path file = tmp.Path() / (name + ".json");
    std::ofstream(file) << R"({"fixedDt": 0.0166667, "screen": [1280, 720], "seed": 1, "steps": [)" << steps << "]}";
    return file;
  }

  // The first room's records, as the game shows them after opening on `dataDir`.
  std::string RoomOnReopening(const fs::path& dataDir, const std::string& name) const {
    Child child(tmp.Path(), name,
                {"--headless", "--scenario",
                 Scenario(name, R"({"do": "load", "scene": "GameRoom1"}, {"do": "until", "log": "Load All:", "seconds": 30},
                                    {"do": "dump", "what": "room"})")
                     .string(),
                 "--data-dir", dataDir.string()});
    const auto status = child.Wait();
    EXPECT_TRUE(ExitedWith(status, 0)) << child.Out() << child.Err();
    auto lines = testsupport::JsonLines(child.Out());
    if (lines.empty()) return "";
    const engine::JsonValue* records = engine::JsonMember(*lines.back(), "records");
    return records != nullptr ? engine::ToJsonString(*records) : "";
  }

  testsupport::TempDir tmp;
};

TEST_F(GameProcessTest, ASecondCopyOnTheSameFolderSaysSoAndStops) {
  const fs::path data = tmp.Path() / "data";
  Child first(tmp.Path(), "first", {"--headless", "--frames", "100000000", "--data-dir", data.string()});
  ASSERT_TRUE(HoldsFolder(data, first.Pid())) << first.Err();

  const std::string expected = "plumvale: SAVE: another copy of the game is already playing on the data folder '" +
                               data.string() + "' (process " + std::to_string(first.Pid()) +
                               "); close it first, or give this one another data folder\n";
  const fs::path scenario = Scenario("set", R"({"do": "setPlain", "key": "Second", "int": 1})");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--headless", "--frames", "1", "--data-dir", data.string()},
           {"--headless", "--scenario", scenario.string(), "--data-dir", data.string()}}) {
    SCOPED_TRACE(args[1]);
    Child second(tmp.Path(), "second", args);
    const auto status = second.Wait();
    EXPECT_TRUE(ExitedWith(status, 1)) << second.Out() << second.Err();
    EXPECT_EQ(second.Err(), expected);
    EXPECT_EQ(second.Out(), "") << "the second copy plays nothing";
  }

  // A crash frees the folder: the system drops the lock with the process.
  first.Signal(SIGKILL);
  ASSERT_TRUE(first.Wait());
  Child third(tmp.Path(), "third", {"--headless", "--frames", "1", "--data-dir", data.string()});
  EXPECT_TRUE(ExitedWith(third.Wait(), 0)) << third.Err();
}

// A change made less than the autosave interval after the last save is pending. A kill loses it
// (the control: the change really was pending); each stop signal closes the game in order, as
// closing its window does, and the change is kept.
TEST_F(GameProcessTest, StopSignalsCloseTheGameInOrderAndKeepThePendingChange) {
  // Pans to the garden, then three drags of its ball: the first drop saves, the later ones come
  // within the autosave interval after it.
  const std::string play = R"(
      {"do": "load", "scene": "GameRoom1"}, {"do": "until", "log": "Load All:", "seconds": 30},
      {"do": "drag", "space": "screen", "from": [172.0, 640], "to": [1108.0, 640], "seconds": 0.8}, {"do": "wait", "seconds": 0.5},
      {"do": "drag", "space": "screen", "from": [312.0, 640], "to": [968.0, 640], "seconds": 0.8}, {"do": "wait", "seconds": 0.5},
      {"do": "drag", "space": "screen", "from": [1144, 640], "to": [136, 640], "seconds": 0.8}, {"do": "wait", "seconds": 0.5},
      {"do": "drag", "space": "screen", "from": [1144, 640], "to": [136, 640], "seconds": 0.8}, {"do": "wait", "seconds": 0.5},
      {"do": "drag", "space": "screen", "from": [932.0, 640], "to": [348.0, 640], "seconds": 0.8}, {"do": "wait", "seconds": 0.5},
      {"do": "drag", "space": "screen", "from": [1004.0, 640], "to": [276.0, 640], "seconds": 0.8}, {"do": "wait", "seconds": 0.5},
      {"do": "drag", "from": [51.9, -4.0], "to": [48.3, -2.7], "seconds": 0.8},
      {"do": "drag", "from": [48.3, -2.7], "to": [46.0, -2.7], "seconds": 0.5},
      {"do": "drag", "from": [46.0, -2.7], "to": [45.0, -2.7], "seconds": 0.3},
      {"do": "dump", "what": "room"}, )";
  const struct {
    const char* name;
    const char* end;
    int status;  // exit status
    bool kept;
  } cases[] = {
      {"kill", R"({"do": "kill"})", 0, false},
      {"SIGTERM", R"({"do": "signal", "name": "SIGTERM"})", 128 + SIGTERM, true},
      {"SIGINT", R"({"do": "signal", "name": "SIGINT"})", 128 + SIGINT, true},
      {"SIGHUP", R"({"do": "signal", "name": "SIGHUP"})", 128 + SIGHUP, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = tmp.Path() / (std::string("data-") + c.name);
    Child child(
        tmp.Path(), c.name,
        {"--headless", "--scenario", Scenario(c.name, play + c.end + R"(, {"do": "wait", "seconds": 5})").string(),
         "--data-dir", data.string()});
    const auto status = child.Wait();
    ASSERT_TRUE(ExitedWith(status, c.status)) << child.Out() << child.Err();
    auto lines = testsupport::JsonLines(child.Out());
    ASSERT_GE(lines.size(), 2u);
    std::string held;
    for (const auto& line : lines) {
      if (const engine::JsonValue* records = engine::JsonMember(*line, "records"))
        held = engine::ToJsonString(*records);
    }
    if (c.kept) {
      EXPECT_EQ(engine::ToJsonString(*lines.back()), std::string(R"({"step":19,"signal":")") + c.name + "\"}");
    }
    const std::string reopened = RoomOnReopening(data, std::string("reopen-") + c.name);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(reopened == held, c.kept);
  }
}

// From outside, in the middle of a run: the game stops at the next frame and closes in order; a
// second signal while it closes ends it at once.
TEST_F(GameProcessTest, StopSignalsFromOutsideEndEveryMode) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path data = tmp.Path() / ("data-" + std::to_string(signal));
    Child headless(tmp.Path(), "headless", {"--headless", "--frames", "100000000", "--data-dir", data.string()});
    ASSERT_TRUE(HoldsFolder(data, headless.Pid()));
    headless.Signal(signal);
    const auto status = headless.Wait();
    EXPECT_TRUE(ExitedWith(status, 128 + signal)) << headless.Out() << headless.Err();
    EXPECT_NE(headless.Out().find("plumvale: closing on SIG"), std::string::npos) << headless.Out();

    Child scenario(tmp.Path(), "scenario",
                   {"--headless", "--scenario", Scenario("long", R"({"do": "wait", "seconds": 3600})").string(),
                    "--data-dir", data.string()});
    ASSERT_TRUE(HoldsFolder(data, scenario.Pid()));
    scenario.Signal(signal);
    EXPECT_TRUE(ExitedWith(scenario.Wait(), 128 + signal)) << scenario.Out() << scenario.Err();
  }

  const fs::path data = tmp.Path() / "data-twice";
  Child twice(tmp.Path(), "twice", {"--headless", "--frames", "100000000", "--data-dir", data.string()});
  ASSERT_TRUE(HoldsFolder(data, twice.Pid()));
  twice.Signal(SIGTERM);
  twice.Signal(SIGHUP);  // another kind, so the two are not merged into one while pending
  const auto status = twice.Wait();
  ASSERT_TRUE(status);
  // Whichever is handled second ends the process, by itself.
  EXPECT_TRUE(WIFSIGNALED(*status) && (WTERMSIG(*status) == SIGHUP || WTERMSIG(*status) == SIGTERM))
      << "wait status " << *status;
}

}  // namespace
