#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

// A small file in the data folder that keeps the problems with saved data (the log's "SAVE:" and
// "WORLD:" lines: quarantined values, failed saves, salvaged files, damaged records) even while
// the console log is switched off, so that they can be looked at later on the device. Nothing
// leaves the device. Each line starts with its UTC time. Capped: past the cap the file becomes
// diagnostics.log.1 (replacing an older one) and a new one starts, so both stay under the cap.
class SaveDiagnostics {
 public:
  static constexpr const char* kFileName = "diagnostics.log";
  static constexpr std::size_t kDefaultCap = 64 * 1024;

  // Listens to the log from now until the object goes. Null when the file cannot be opened (the
  // game plays on without it).
  static std::unique_ptr<SaveDiagnostics> Start(const std::filesystem::path& dataDir, std::size_t cap = kDefaultCap);
  ~SaveDiagnostics();
  SaveDiagnostics(const SaveDiagnostics&) = delete;
  SaveDiagnostics& operator=(const SaveDiagnostics&) = delete;

  // Whether a log line is one this file keeps.
  static bool Keeps(std::string_view line);

 private:
  SaveDiagnostics(std::filesystem::path file, int fd, std::size_t size, std::size_t cap);
  void Append(std::string_view line);

  std::filesystem::path file_;
  int fd_ = -1;
  std::size_t size_ = 0;
  std::size_t cap_ = 0;
  std::uint64_t sinkId_ = 0;
};

}  // namespace engine
