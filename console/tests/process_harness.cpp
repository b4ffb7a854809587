#include "process_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#ifndef SLOPERCONSOLE_PATH
#error "SLOPERCONSOLE_PATH must name the built program"
#endif

namespace sloperconsole::testkit {
namespace {

constexpr int kPatienceMs = 5000;

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void execProgram(char* const* environment) {
  char* const argv[] = {const_cast<char*>(SLOPERCONSOLE_PATH), nullptr};
  ::execve(SLOPERCONSOLE_PATH, argv, environment);
  ::_exit(127);
}

// The program with pipes for its standard input and output, in a session
// of its own (so without a controlling terminal until `inChild`, run in the
// child after the pipes became its streams, gives it one). Returns the
// child's id, or -1; `typed` and `output` get the parent's ends.
pid_t startPiped(int& typed, int& output, const std::function<void()>& inChild = [] {}) {
  int in[2];
  int out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    inChild();
    char* const environment[] = {const_cast<char*>("LANG=C.UTF-8"), nullptr};
    execProgram(environment);
  }
  ::close(in[0]);
  ::close(out[1]);
  typed = in[1];
  output = out[0];
  return pid;
}

// Waits for the program's end; one that outlives its input by seconds is
// killed (and the test sees SIGKILL). Returns the wait status.
int waitOrKill(pid_t pid) {
  int status = 0;
  for (int waited = 0; ::waitpid(pid, &status, WNOHANG) == 0; waited += 10) {
    if (waited >= kPatienceMs) ::kill(pid, SIGKILL);
    ::usleep(10 * 1000);
  }
  return status;
}

// Reads what the program writes until it ends or stays silent for
// kPatienceMs; `atMarker` runs once, as soon as `marker` has appeared.
std::string readUntilQuiet(int fromProgram, const std::string& marker, const std::function<void()>& atMarker) {
  std::string output;
  char buffer[4096];
  bool acted = false;
  for (;;) {
    if (!acted && output.find(marker) != std::string::npos) {
      atMarker();
      acted = true;
    }
    pollfd p{fromProgram, POLLIN, 0};
    if (::poll(&p, 1, kPatienceMs) <= 0) break;
    const ssize_t n = ::read(fromProgram, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  return output;
}

ProcessResult decode(int status, std::string output, long maxRssKiB = 0) {
  ProcessResult r;
  r.maxRssKiB = maxRssKiB;
  r.output = std::move(output);
  if (WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

}  // namespace

ProcessResult runPiped(const std::string& input, PipeOptions options) {
  // No controlling terminal: the key read finds none.
  int typed = -1;
  int fromProgram = -1;
  const pid_t pid = startPiped(typed, fromProgram, [&options] {
    if (options.closeStdin) ::close(0);
    if (options.closeStdout) ::close(1);
  });
  if (pid < 0) return {};
  if (options.readerGoesAway) ::close(fromProgram);

  // Feed and drain together, so that neither pipe fills up.
  std::string output;
  std::size_t fed = 0;
  std::size_t round = 0;  // how many times the input was fed whole
  bool inputOpen = true;
  bool outputOpen = !options.readerGoesAway;
  // The bytes to feed now: the input `repeat` times, then the trailer.
  const auto current = [&]() -> const std::string& {
    return round < options.repeat ? input : options.trailer;
  };
  while (round <= options.repeat && current().empty()) ++round;
  if (round > options.repeat) {
    ::close(typed);
    inputOpen = false;
  }
  ::signal(SIGPIPE, SIG_IGN);
  while (inputOpen || outputOpen) {
    pollfd fds[2] = {{inputOpen ? typed : -1, POLLOUT, 0}, {outputOpen ? fromProgram : -1, POLLIN, 0}};
    if (::poll(fds, 2, kPatienceMs) <= 0) break;
    if (inputOpen && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const std::string& bytes = current();
      const ssize_t n = ::write(typed, bytes.data() + fed, std::min<std::size_t>(bytes.size() - fed, 65536));
      if (n > 0) fed += static_cast<std::size_t>(n);
      if (n > 0 && fed == bytes.size()) {
        fed = 0;
        ++round;
        while (round <= options.repeat && current().empty()) ++round;
      }
      if (n <= 0 || round > options.repeat) {
        ::close(typed);
        inputOpen = false;
      }
    }
    if (outputOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[65536];
      const ssize_t n = ::read(fromProgram, buffer, sizeof buffer);
      if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
      if (n <= 0 || (options.readerLeavesAfter > 0 && output.size() >= options.readerLeavesAfter)) {
        ::close(fromProgram);
        outputOpen = false;
      }
    }
  }
  if (inputOpen) ::close(typed);
  if (outputOpen) ::close(fromProgram);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return decode(status, std::move(output), usage.ru_maxrss);
}

ProcessResult runWhileTerminalGoesAway(const std::string& input, const std::string& marker,
                                       bool ignoreHangup) {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
  int typed = -1;
  int fromProgram = -1;
  const pid_t pid = startPiped(typed, fromProgram, [&] {
    // The terminal is /dev/tty, not a stream; without it nothing here
    // would be tested, so its absence is a failure (status 126).
    if (::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(126);
    ::close(slave);
    ::close(master);
    ::signal(SIGHUP, ignoreHangup ? SIG_IGN : SIG_DFL);
  });
  ::close(slave);
  if (pid < 0) {
    ::close(master);
    return {};
  }
  writeAll(typed, input);
  ::close(typed);
  bool closed = false;
  int status = 0;
  bool ended = false;  // the status is the program's end
  std::string output = readUntilQuiet(fromProgram, marker, [&] {
    // The program now waits for a key. Closing the master side marks the
    // terminal closed, wakes its readers, and only then hangs it up; a
    // reader woken in between would see a read error instead of the end.
    // Stopped, the program sees nothing of it until the hangup itself
    // continues it: the hangup sends the session leader SIGHUP, then
    // SIGCONT. No SIGCONT of our own: one that came later would find the
    // program already running towards its end, and a sanitizer's leak
    // check there stops the process by a SIGSTOP that SIGCONT discards,
    // then waits for that stop for ever.
    ::kill(pid, SIGSTOP);
    ended = ::waitpid(pid, &status, WUNTRACED) == pid && !WIFSTOPPED(status);
    ::close(master);
    closed = true;
  });
  if (!closed) ::close(master);
  ::close(fromProgram);
  return decode(ended ? status : waitOrKill(pid), std::move(output));
}

JobResult runAsBackgroundJob(const std::string& input, const std::string& marker, const std::string& key) {
  JobResult result;
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
  ::tcgetattr(slave, &result.before);
  int typed = -1;
  int fromProgram = -1;
  // The child leads the terminal's session and stays in the foreground; the
  // program runs in a process group of its own, and the child exits as it
  // did (128 + the signal when a signal ended it).
  const pid_t pid = startPiped(typed, fromProgram, [&] {
    if (::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(126);  // see runWhileTerminalGoesAway
    ::close(slave);
    ::close(master);
    const pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      ::signal(SIGTTIN, SIG_IGN);
      ::signal(SIGTTOU, SIG_IGN);
      return;
    }
    // Not one end of the pipes stays open here, or the program's input
    // and the test's reading would never see their end.
    ::closefrom(0);
    int status = 0;
    while (job > 0 && ::waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(job < 0 ? 127 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  });
  if (pid < 0) {
    ::close(master);
    ::close(slave);
    return result;
  }
  writeAll(typed, input);
  ::close(typed);
  std::string output = readUntilQuiet(fromProgram, marker, [&] { writeAll(master, key); });
  ::close(fromProgram);
  result.process = decode(waitOrKill(pid), std::move(output));
  ::tcgetattr(slave, &result.after);
  // What is left, read as a shell reading one key at a time would.
  termios t = result.after;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 1;
  ::tcsetattr(slave, TCSANOW, &t);
  char buffer[64];
  for (ssize_t n; (n = ::read(slave, buffer, sizeof buffer)) > 0;) result.unread.append(buffer, static_cast<std::size_t>(n));
  ::close(slave);
  ::close(master);
  return result;
}

ProgramSession::~ProgramSession() {
  if (typedFd_ >= 0) ::close(typedFd_);
  if (outputFd_ >= 0 && outputFd_ != typedFd_) ::close(outputFd_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool ProgramSession::readSome(int timeoutMs) {
  pollfd p{outputFd_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::size_t ProgramSession::waitFor(const std::string& marker, std::size_t from) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  for (;;) {
    const std::size_t at = output_.find(marker, from);
    if (at != std::string::npos) return at;
    if (std::chrono::steady_clock::now() > deadline) return std::string::npos;
    readSome(100);
  }
}

void ProgramSession::type(const std::string& bytes) { writeAll(typedFd_, bytes); }

PtySession::PtySession(const std::vector<std::string>& environment, int lines, int columns,
                       const std::vector<int>& ignored) {
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int master = -1;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(lines);
  size.ws_col = static_cast<unsigned short>(columns);
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    // The session leader on the terminal: runs the program, then reports
    // what it left unread, as a shell would find it.
    termios before{};
    ::tcgetattr(0, &before);
    const pid_t child = ::fork();
    if (child == 0) {
      for (int s : ignored) ::signal(s, SIG_IGN);
      execProgram(envp.data());
    }
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::signal(s, SIG_IGN);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    termios t{};
    ::tcgetattr(0, &t);
    const bool kept = t.c_lflag == before.c_lflag && t.c_iflag == before.c_iflag &&
                      t.c_cc[VMIN] == before.c_cc[VMIN] && t.c_cc[VTIME] == before.c_cc[VTIME];
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 1;
    ::tcsetattr(0, TCSANOW, &t);
    char left[256];
    const ssize_t n = ::read(0, left, sizeof left);
    char report[96];
    const int len = std::snprintf(report, sizeof report, "\n[exit=%d left=%d settings=%s]\n",
                                  WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                                  n > 0 ? static_cast<int>(n) : 0, kept ? "kept" : "changed");
    writeAll(1, std::string(report, static_cast<std::size_t>(len)));
    ::tcdrain(1);
    ::_exit(0);
  }
  typedFd_ = outputFd_ = master;
  pid_ = pid;
}

bool PtySession::waitForEnd(int& exitStatus, int& leftBytes) {
  bool kept = false;
  return waitForEnd(exitStatus, leftBytes, kept);
}

bool PtySession::waitForEnd(int& exitStatus, int& leftBytes, bool& settingsKept) {
  const std::size_t at = waitFor("[exit=");
  if (at == std::string::npos || waitFor("]", at) == std::string::npos) return false;
  char settings[16] = {};
  if (std::sscanf(output_.c_str() + at, "[exit=%d left=%d settings=%15[a-z]]", &exitStatus, &leftBytes,
                  settings) != 3) {
    return false;
  }
  settingsKept = std::string(settings) == "kept";
  return true;
}

void PtySession::resize(int lines, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(lines);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(typedFd_, TIOCSWINSZ, &size);
}

void PtySession::signalForeground(int signal) {
  const pid_t group = ::tcgetpgrp(typedFd_);
  if (group > 0) ::killpg(group, signal);
}

PipeSession::PipeSession() {
  // No controlling terminal: the key read finds none.
  pid_ = startPiped(typedFd_, outputFd_);
}

ProcessResult PipeSession::finish() {
  ::close(typedFd_);
  typedFd_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (readSome(kPatienceMs) && std::chrono::steady_clock::now() < deadline) {
  }
  const int status = waitOrKill(pid_);
  pid_ = -1;
  return decode(status, output_);
}

}  // namespace sloperconsole::testkit
