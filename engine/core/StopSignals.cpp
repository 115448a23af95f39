#include "engine/core/StopSignals.h"

#include <atomic>
#include <csignal>

namespace engine {

namespace {

// Lock-free, so reading and writing it is safe inside a signal handler.
std::atomic<int> received{0};
std::atomic<bool> installed{false};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnStopSignal(int signal) {
  int none = 0;
  if (received.compare_exchange_strong(none, signal)) return;
  // A second one: end now, by this signal, as if no handler were there.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void InstallStopSignalHandlers() {
  if (installed.exchange(true)) return;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // Reads and writes the signal interrupts carry on.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int s : kStopSignals) sigaction(s, &action, nullptr);
}

bool StopSignalHandlersInstalled() { return installed.load(); }

int StopSignal() { return received.load(std::memory_order_relaxed); }

const char* StopSignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "another signal";
  }
}

}  // namespace engine
