/*
 * Sends each log line to the registered sinks and, when enabled, to stderr. LogLine writes its
 * text on destruction, and LogCapture registers a sink that stores lines. One mutex guards the
 * sink list and keeps whole lines apart.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <iostream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<std::uint64_t, Log::Sink>> sinks;
  std::uint64_t nextId = 1;
  std::atomic<bool> enabled{true};
};

LogState& State() {
  // Created on first use, so static constructors elsewhere can already log.
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Sinks run with the lock held, so a sink must not write to the log or add or remove sinks: the
  // mutex is not recursive.
  for (auto& [id, sink] : s.sinks) sink(line);
  if (s.enabled.load(std::memory_order_relaxed)) {
    std::cerr << line << '\n';
  }
}

void Log::SetEnabled(bool enabled) { State().enabled.store(enabled); }
bool Log::IsEnabled() { return State().enabled.load(); }

std::uint64_t Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const std::uint64_t id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(std::uint64_t id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

LogLine::~LogLine() { Log::Write(text_); }

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  // The sink holds its own reference to the state rather than to this object, so the lines live as
  // long as either needs them.
  sinkId_ = Log::AddSink([state = state_](std::string_view line) {
    std::lock_guard lock(state->mutex);
    state->lines.emplace_back(line);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::Contains(std::string_view substring) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& line : state_->lines) {
    if (line.find(substring) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
