/*
 * Keeps the event lines twice, in memory in lines_ and in a file, with bytes_ counting both the
 * text and one line end per line so the size cap can be checked without touching the disk. Setting
 * the file loads it; after that an append normally adds one line at the end, and only a breach of
 * the cap makes it drop old lines and write the whole file anew. With an empty path the same
 * bookkeeping runs in memory alone.
 */
#include "game/services/EventLog.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/save/Preferences.h"

namespace {

// The time is UTC, not the device's local time. The format gives 16 characters for a four-digit
// year, well inside the 32-byte buffer.
std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
#if defined(_WIN32)
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return std::string(text, n);
}

}  // namespace

EventLog::EventLog(engine::Engine& engine) {
  const engine::Preferences* prefs = engine.FindModule<engine::Preferences>();
  if (prefs != nullptr && prefs->IsOpen() && !prefs->DataDir().empty()) SetFile(prefs->DataDir() / kFileName);
}

// Load clears lines_ first, so lines gathered before this call are not carried into the new file.
void EventLog::SetFile(std::filesystem::path file) {
  file_ = std::move(file);
  Load();
}

void EventLog::Load() {
  lines_.clear();
  bytes_ = 0;
  if (file_.empty()) return;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    bytes_ += line.size() + 1;
    lines_.push_back(std::move(line));
  }
  // A file grown past the cap by hand (or by another version) is brought back under it.
  if (bytes_ > kMaxBytes) {
    while (bytes_ > kMaxBytes * 3 / 4 && !lines_.empty()) {
      bytes_ -= lines_.front().size() + 1;
      lines_.erase(lines_.begin());
    }
    Rewrite();
  }
}

void EventLog::Append(std::string_view eventName) {
  // One event is one line: a line end inside a name would forge a second one.
  std::string line = Stamp() + " ";
  for (char c : eventName) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  // An overlong line is cut to 4096 bytes; otherwise even an emptied log could not hold it under
  // the cap.
  if (line.size() + 1 > kMaxBytes) line.resize(kMaxBytes / 4);
  const std::size_t added = line.size() + 1;
  // For example, 16370 bytes held plus 34 new make 16404, over 16384, so old lines go until the
  // total is at most 12288. About 4 KB of later events can then use the cheap append below.
  if (bytes_ + added > kMaxBytes) {
    // Drop the oldest quarter at once rather than rewrite the file on every later event.
    while (bytes_ + added > kMaxBytes * 3 / 4 && !lines_.empty()) {
      bytes_ -= lines_.front().size() + 1;
      lines_.erase(lines_.begin());
    }
    lines_.push_back(line);
    bytes_ += added;
    Rewrite();
    return;
  }
  lines_.push_back(line);
  bytes_ += added;
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << line << '\n';
  // A failed write is only logged; the line stays in lines_, so a later Rewrite tries it again.
  if (!out) engine::LogLine() << "EVENTS: cannot write " << file_.string();
}

void EventLog::Rewrite() {
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines_) out << line << '\n';
  if (!out) engine::LogLine() << "EVENTS: cannot write " << file_.string();
}

void EventLog::Clear() {
  lines_.clear();
  bytes_ = 0;
  if (file_.empty()) return;
  std::error_code ec;
  // With an error code, removing a file that does not exist counts as success and logs nothing.
  std::filesystem::remove(file_, ec);
  if (ec) engine::LogLine() << "EVENTS: cannot delete " << file_.string() << ": " << ec.message();
}
