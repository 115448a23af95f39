#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one log of the run. Every line goes to the registered sinks (tests, the scenario runner)
// whether or not printing is switched on; printing to stderr is what players can switch off.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  static void Write(std::string_view line);
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  // Returns an id for RemoveSink. Sinks may be called from any thread, one line at a time.
  static std::uint64_t AddSink(Sink sink);
  static void RemoveSink(std::uint64_t id);
};

// Small stream-based formatter: LogLine() << "TEMPLATE: unknown field '" << name << "'";
// writes one line when it goes out of scope.
class LogLine {
 public:
  LogLine() = default;
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;
  ~LogLine();

  template <class T>
  LogLine& operator<<(const T& value);

 private:
  std::string text_;
};

// Collects every line written while it lives: the tests' way to assert exact log lines.
class LogCapture {
 public:
  LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture();

  std::vector<std::string> Lines() const;
  bool Contains(std::string_view substring) const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::uint64_t sinkId_ = 0;
};

}  // namespace engine

#include "engine/core/Format.h"

namespace engine {
template <class T>
LogLine& LogLine::operator<<(const T& value) {
  AppendTo(text_, value);
  return *this;
}
}  // namespace engine
