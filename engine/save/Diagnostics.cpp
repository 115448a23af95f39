#include "engine/save/Diagnostics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int OpenForAppend(const std::filesystem::path& file) {
  return open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);  // the owner's only, like the saves
}

}  // namespace

bool SaveDiagnostics::Keeps(std::string_view line) {
  return line.rfind("SAVE: ", 0) == 0 || line.rfind("WORLD: ", 0) == 0;
}

std::unique_ptr<SaveDiagnostics> SaveDiagnostics::Start(const std::filesystem::path& dataDir, std::size_t cap) {
  std::error_code ec;
  // A data folder made here is the owner's only, as the stores make it.
  if (!std::filesystem::exists(dataDir, ec) && std::filesystem::create_directories(dataDir, ec)) {
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
  }
  const std::filesystem::path file = dataDir / kFileName;
  const int fd = OpenForAppend(file);
  if (fd < 0) return nullptr;
  struct stat st {};
  const std::size_t size = fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::unique_ptr<SaveDiagnostics> diagnostics(new SaveDiagnostics(file, fd, size, cap));
  SaveDiagnostics* self = diagnostics.get();
  // The log calls its sinks one line at a time, under its own lock; removing the sink takes the
  // same lock, so no line arrives once the destructor has begun.
  diagnostics->sinkId_ = Log::AddSink([self](std::string_view line) {
    if (Keeps(line)) self->Append(line);
  });
  return diagnostics;
}

SaveDiagnostics::SaveDiagnostics(std::filesystem::path file, int fd, std::size_t size, std::size_t cap)
    : file_(std::move(file)), fd_(fd), size_(size), cap_(cap) {}

SaveDiagnostics::~SaveDiagnostics() {
  Log::RemoveSink(sinkId_);
  if (fd_ >= 0) close(fd_);
}

void SaveDiagnostics::Append(std::string_view line) {
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  const std::size_t stampSize = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
  std::string text(stamp, stampSize);
  // One line in the file per log line, however long: cut to what the cap allows.
  text.append(line.substr(0, cap_ > text.size() + 1 ? cap_ - text.size() - 1 : 0));
  text += '\n';
  if (size_ + text.size() > cap_ && size_ > 0) {
    std::filesystem::path older = file_;
    older += ".1";
    std::error_code ec;
    std::filesystem::rename(file_, older, ec);
    close(fd_);
    fd_ = OpenForAppend(file_);
    size_ = 0;
  }
  if (fd_ < 0 || !WriteAll(fd_, text)) return;  // a full disk: the problem is lost, the game is not
  size_ += text.size();
}

}  // namespace engine
