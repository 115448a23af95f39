#pragma once

namespace engine {

// SIGTERM, SIGINT and SIGHUP close the game in order, as closing its window does: the handler
// only records the signal, and the frame loop that reads StopSignal() ends the run, so the game
// is torn down with its application events (Quit flushes what is pending). A second signal, while
// the game is closing after the first, ends the process at once, by that signal.
//
// Installs the handlers for the process; later calls do nothing. A handler someone else set
// before is replaced (SDL sets its own only where it finds the default).
void InstallStopSignalHandlers();
bool StopSignalHandlersInstalled();

// The first stop signal received, or 0.
int StopSignal();

// "SIGTERM", "SIGINT", "SIGHUP"; "another signal" for any other.
const char* StopSignalName(int signal);

}  // namespace engine
