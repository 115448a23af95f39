#include "engine/save/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Format.h"

namespace engine {

namespace {

// The process number the holder wrote into the file, or "" when it cannot be read.
std::string HolderOf(int fd) {
  char buffer[32] = {};
  const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return "";
  std::string text(buffer, static_cast<std::size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (const char c : text) {
    if (c < '0' || c > '9') return "";
  }
  return text;
}

}  // namespace

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::filesystem::path& dataDir) {
  std::error_code ec;
  // A data folder made here is the owner's only, as the stores make it.
  if (!std::filesystem::exists(dataDir, ec) && std::filesystem::create_directories(dataDir, ec)) {
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
  }
  const std::filesystem::path file = dataDir / kFileName;
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return Error{Concat("SAVE: cannot make the lock file '", file.string(), "': ", std::strerror(errno))};
  }
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int why = errno;
    const std::string holder = why == EWOULDBLOCK ? HolderOf(fd) : "";
    close(fd);
    if (why != EWOULDBLOCK) {
      return Error{Concat("SAVE: cannot lock the data folder '", dataDir.string(), "': ", std::strerror(why))};
    }
    return Error{Concat("SAVE: another copy of the game is already playing on the data folder '", dataDir.string(), "'",
                        holder.empty() ? "" : " (process " + holder + ")",
                        "; close it first, or give this one another data folder")};
  }
  // Who holds it, for the message of a second copy. Only a help: the lock is the flock.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The lock holds all the same; the second copy's message just names no process.
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);  // closing drops the lock
}

}  // namespace engine
