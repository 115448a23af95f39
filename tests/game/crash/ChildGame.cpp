/*
 * Runs the game executable as a child process, collects its output line by line and can kill it at
 * a planned moment. RunChild prepares the arguments, pipe, error file and optional folder watch,
 * forks, then loops on ppoll until the pipe ends and finally reaps the child. A kill plan passes
 * through fixed stages: wait for lines, count writes if asked, wait out the delay, send SIGKILL.
 * The time limit ends in the same signal, so flags in ChildRun record which of the two it was.
 */
#include "tests/game/crash/ChildGame.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

extern char** environ;

namespace crashtest {
namespace {

using Clock = std::chrono::steady_clock;

// The equals sign belongs to the prefix, so variables whose names merely start the same way are
// not matched.
constexpr std::string_view kKeyVariable = "PLUMVALE_SECURE_KEY=";

// Everything is prepared before fork: between fork and exec only async-signal-safe calls run.
struct Command {
  // Owns the bytes that argv and envp point into, so it must not grow or be copied apart from
  // them.
  std::vector<std::string> storage;
  std::vector<char*> argv;
  std::vector<char*> envp;

  explicit Command(const ChildOptions& options) {
    const std::vector<std::string> args = {PLUMVALE_EXECUTABLE,       "--headless", "--scenario",
                                           options.scenario.string(), "--data-dir", options.dataDir.string()};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      // An inherited key is dropped, so the child sees only the one from the options.
      if (std::string_view(*e).substr(0, kKeyVariable.size()) != kKeyVariable) env.emplace_back(*e);
    }
    env.push_back(std::string(kKeyVariable) + options.secureKeyHex);
    // Without this a growing vector would move its strings, and pointers to short ones, stored
    // inside the string object, would dangle.
    storage.reserve(args.size() + env.size());
    for (const auto& a : args) argv.push_back(storage.emplace_back(a).data());
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(storage.emplace_back(e).data());
    envp.push_back(nullptr);
  }
};

// Runs in the child and never returns. Exit codes 125, 126 and 127 tell a failed limit,
// redirection or exec apart, and _exit skips the exit handlers and stdio buffers copied from the
// parent.
[[noreturn]] void ExecChild(const Command& command, int out, int err, const ChildOptions& options) {
  // The duplicates lack the close-on-exec flag, so they survive exec while the original
  // descriptors close.
  if (dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
  if (options.fileSizeLimit) {
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error the game
    // can handle.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);  // ignored signals stay ignored across exec
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    // Only the soft limit is lowered. The hard one stays as it was, so the parent can raise the
    // soft one again later.
    limit.rlim_cur = static_cast<rlim_t>(*options.fileSizeLimit);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
  }
  execve(command.argv[0], command.argv.data(), command.envp.data());
  _exit(127);
}

// Up to the hard limit, which the child kept from us.
bool LiftFileSizeLimit(pid_t pid) {
  // On failure the caller leaves roomAgainAt unset, and a later matching line tries again.
  rlimit limit{};
  if (prlimit(pid, RLIMIT_FSIZE, nullptr, &limit) != 0) return false;
  limit.rlim_cur = limit.rlim_max;
  return prlimit(pid, RLIMIT_FSIZE, &limit, nullptr) == 0;
}

// Moves the complete lines at the front of `pending` into `lines`.
void TakeLines(std::string& pending, std::vector<std::string>& lines) {
  // With "a", newline, "b", newline, "cd" pending, the loop takes "a" and "b", start ends at 4 and
  // "cd" stays for the next read.
  std::size_t start = 0;
  for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.emplace_back(pending, start, end - start);
  }
  pending.erase(0, start);
}

}  // namespace

bool ChildRun::ExitedCleanly() const {
  // The spawnError test matters because status is 0 by default, which would otherwise read as a
  // clean exit.
  return spawnError.empty() && !killed && !hung && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ChildRun::Describe() const {
  if (!spawnError.empty()) return "could not start: " + spawnError;
  // Hung and killed come before the signal case, since both are deaths by SIGKILL and would lose
  // their reason there.
  if (hung) return "hung, killed at the time limit";
  if (killed) return killedAtWrite ? "killed as planned, right after a write to its data folder" : "killed as planned";
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("died of signal ") + strsignal(WTERMSIG(status));
  return "ended with wait status " + std::to_string(status);
}

// Failures up to the fork are returned in spawnError. A failed exec shows up as an exit status
// instead.
ChildRun RunChild(const ChildOptions& options, std::optional<KillPlan> kill) {
  ChildRun run;
  const Command command(options);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.spawnError = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  const int err = open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (err < 0) {
    run.spawnError = std::string("stderr file: ") + std::strerror(errno);
    close(out[0]);
    close(out[1]);
    return run;
  }
  // Writes are watched from before the child can make any; without inotify a write plan falls
  // back to counting lines only.
  int watch = -1;
  if (kill && kill->writes > 0) {
    std::error_code ec;
    // The folder must exist before it can be watched. Errors are ignored here, because the watch
    // then fails and the fallback applies.
    std::filesystem::create_directories(options.dataDir, ec);
    std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all, ec);
    // Non-blocking, since the loop that drops old events reads until nothing is left.
    watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch >= 0 && inotify_add_watch(watch, options.dataDir.c_str(), IN_MODIFY) < 0) {
      close(watch);
      watch = -1;
    }
  }
  const Clock::time_point started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) ExecChild(command, out[1], err, options);
  // While the parent holds a write end the pipe never reports its end, and the loop below would
  // not finish.
  close(out[1]);
  close(err);
  if (pid < 0) {
    run.spawnError = std::string("fork: ") + std::strerror(errno);
    close(out[0]);
    if (watch >= 0) close(watch);
    return run;
  }

  const Clock::time_point hardStop = started + options.timeLimit;
  std::optional<Clock::time_point> killAt;
  bool armed = false;  // counting writes
  int writesSeen = 0;
  bool fromWrite = false;
  // Starts the second stage of the plan. It leaves either armed or killAt set, which keeps it from
  // being run again.
  const auto linesSeen = [&] {
    if (watch >= 0) {
      // Only writes from now on count: the events queued so far are dropped.
      char events[4096];
      while (read(watch, events, sizeof events) > 0) {
      }
      armed = true;
    } else {
      killAt = Clock::now() + kill->delay;
    }
  };
  // The check at the end of the loop runs only after output has arrived, so a plan that waits for
  // no lines has to start here.
  if (kill && kill->afterLines == 0) linesSeen();
  std::string pending;
  bool signalled = false;
  char buffer[1 << 16];
  for (;;) {
    const Clock::time_point now = Clock::now();
    // If both moments have passed in the same round, the run counts as killed and not as hung.
    if (!signalled && ((killAt && now >= *killAt) || now >= hardStop)) {
      ::kill(pid, SIGKILL);
      signalled = true;
      (killAt && now >= *killAt ? run.killed : run.hung) = true;
      run.killedAtWrite = run.killed && fromWrite;
    }
    // Once it is signalled the pipe is drained to its end: lines written before death were reported.
    timespec timeout{};
    if (!signalled) {
      // Waits for the nearer deadline. With 1.5 s left this gives 1 s and 500,000,000 ns; it
      // cannot be negative, as due deadlines were handled above.
      const auto left =
          std::chrono::duration_cast<std::chrono::nanoseconds>((killAt ? std::min(*killAt, hardStop) : hardStop) - now);
      timeout.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
    }
    // A descriptor of -1 makes ppoll skip the entry, so the watch is read only while writes are
    // counted.
    pollfd p[2] = {{out[0], POLLIN, 0}, {signalled || !armed ? -1 : watch, POLLIN, 0}};
    const int ready = ppoll(p, 2, signalled ? nullptr : &timeout, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if ((p[1].revents & POLLIN) != 0) {
      // Writes to one file in a row may arrive as one event: the count is of bursts, roughly.
      alignas(inotify_event) char events[4096];
      const ssize_t got = read(watch, events, sizeof events);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        writesSeen += (event->mask & IN_MODIFY) != 0 ? 1 : 0;
        // Events vary in length: a fixed header, then len bytes of file name.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      if (writesSeen >= kill->writes) {
        armed = false;
        fromWrite = true;
        killAt = Clock::now() + kill->delay;
      }
    }
    // A timeout or a write event alone goes back to the top, where the deadlines are checked. A
    // hang-up must go on to the read, which returns 0 and ends the loop.
    if ((p[0].revents & (POLLIN | POLLHUP)) == 0) continue;
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    // Only lines from this read are searched for the text.
    const std::size_t before = run.lines.size();
    TakeLines(pending, run.lines);
    if (!options.roomAgainAfter.empty() && !run.roomAgainAt &&
        std::any_of(run.lines.begin() + static_cast<std::ptrdiff_t>(before), run.lines.end(),
                    [&](const std::string& line) { return line.find(options.roomAgainAfter) != std::string::npos; })) {
      if (LiftFileSizeLimit(pid)) {
        // Whatever it wrote up to now is in the pipe already.
        for (pollfd left{out[0], POLLIN, 0}; poll(&left, 1, 0) > 0 && (left.revents & POLLIN) != 0;) {
          const ssize_t more = read(out[0], buffer, sizeof buffer);
          if (more <= 0) break;
          pending.append(buffer, static_cast<std::size_t>(more));
        }
        TakeLines(pending, run.lines);
        // Also the index of the first line completed after the drain: with 7 lines counted, that
        // is lines[7].
        run.roomAgainAt = run.lines.size();
      }
    }
    if (!run.firstLine && !run.lines.empty()) {
      run.firstLine = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    }
    // One read can bring several lines, so the count may jump past afterLines without ever being
    // equal to it.
    if (kill && !killAt && !armed && run.lines.size() >= kill->afterLines) linesSeen();
  }
  if (watch >= 0) close(watch);
  close(out[0]);
  // A line cut short by the kill was never completely reported: it is dropped.
  int status = 0;
  // The child is reaped only here, so its pid could not be reused while signals were still being
  // sent to it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = status;
  // The plan may come due after the child ended by itself: only a death by our signal is a kill.
  if (run.killed && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) run.killed = false;
  return run;
}

std::string TailOf(const std::filesystem::path& file, std::size_t maxBytes) {
  std::string text;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[1 << 14];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  // Keeps the end of the text: of 5000 bytes with a limit of 4000, the first 1000 go. A file that
  // cannot be opened gives an empty string.
  if (text.size() > maxBytes) text.erase(0, text.size() - maxBytes);
  return text;
}

}  // namespace crashtest
