#pragma once

// The game as a separate process: the real executable playing a scenario on a data folder, with
// its output read line by line as it comes, so that it can be killed at a chosen moment.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace crashtest {

struct ChildOptions {
  std::filesystem::path scenario;
  std::filesystem::path dataDir;
  std::string secureKeyHex;          // given as PLUMVALE_SECURE_KEY
  std::filesystem::path stderrFile;  // the child's standard error goes here
  // Bytes any file of the child may grow to, as on a full disk; writes past it fail with EFBIG.
  std::optional<std::size_t> fileSizeLimit;
  // Once a line holding this text has arrived the limit is lifted, as when space is freed.
  std::string roomAgainAfter;
  // The longest the child may run before the run counts as hung.
  std::chrono::seconds timeLimit{90};
};

// Kill with SIGKILL once `afterLines` complete lines have arrived (0: counted from the start),
// `delay` later. With `writes` above 0 the delay starts once that many writes to files of the data
// folder have been seen after those lines instead, so that the kill lands inside a save. The child
// keeps being read meanwhile, so it never stalls on a full pipe.
struct KillPlan {
  std::size_t afterLines = 0;
  std::chrono::microseconds delay{0};
  int writes = 0;
};

struct ChildRun {
  std::vector<std::string> lines;  // every complete line it printed, also those read after the kill
  bool killed = false;             // ended by the plan's SIGKILL
  bool killedAtWrite = false;      // ... which came right after a write to the data folder
  bool hung = false;               // killed at the time limit
  int status = 0;                  // raw wait status
  // How many lines the child had written when the limit was lifted: every one it had, as the pipe
  // is read to its end right after.
  std::optional<std::size_t> roomAgainAt;
  // From the start to the first complete line: how long the game takes to open.
  std::optional<std::chrono::microseconds> firstLine;
  std::string spawnError;  // set when the child could not be started

  bool ExitedCleanly() const;
  std::string Describe() const;  // how it ended, for failure messages
};

ChildRun RunChild(const ChildOptions& options, std::optional<KillPlan> kill);

// Everything the child wrote to standard error, for failure messages (the last `maxBytes`).
std::string TailOf(const std::filesystem::path& file, std::size_t maxBytes = 4000);

}  // namespace crashtest
