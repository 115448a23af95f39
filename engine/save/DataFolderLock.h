#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"

namespace engine {

// One game per data folder: an advisory lock (flock) on a file in the folder, held while this
// object lives. Two copies on one folder would each write their whole room over the other's; the
// second is told so and stops instead. The system drops the lock when the process ends, however it
// ends, so a crash never leaves the folder locked.
class DataFolderLock {
 public:
  // The name of the lock file in the data folder; it holds the number of the process that has it.
  static constexpr const char* kFileName = "plumvale.lock";

  // Creates the folder if needed. Fails when another process holds the folder (saying which, when
  // it can) or the lock file cannot be made.
  static Result<std::unique_ptr<DataFolderLock>> Acquire(const std::filesystem::path& dataDir);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
