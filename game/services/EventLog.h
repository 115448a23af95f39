#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Engine.h"

// The game's analytics events, kept on the device only: one line per event ("2027-01-02 09:41
// house_010_reset") in "events.log" of the data folder, never larger than kMaxBytes (the oldest
// lines go first). A parent can read it in the parents' corner and delete it there.
class EventLog final : public engine::EngineModule {
 public:
  static constexpr std::size_t kMaxBytes = 16 * 1024;
  static constexpr std::string_view kFileName = "events.log";

  explicit EventLog(engine::Engine& engine);
  static EventLog& Of(engine::Engine& engine) { return engine.Module<EventLog>(); }

  // Where the log lives; an empty path keeps it in memory (no data folder).
  void SetFile(std::filesystem::path file);
  const std::filesystem::path& File() const { return file_; }

  void Append(std::string_view eventName);
  const std::vector<std::string>& Lines() const { return lines_; }
  std::size_t Bytes() const { return bytes_; }
  // Deletes every line and the file.
  void Clear();

 private:
  void Load();
  void Rewrite();

  std::filesystem::path file_;
  std::vector<std::string> lines_;
  std::size_t bytes_ = 0;  // of the lines with their line ends
};
