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
  int in[2];
  int out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal: the key read finds none
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    if (options.closeStdin) ::close(0);
    if (options.closeStdout) ::close(1);
    char* const environment[] = {const_cast<char*>("LANG=C.UTF-8"), nullptr};
    execProgram(environment);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (options.readerGoesAway) ::close(out[0]);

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
    ::close(in[1]);
    inputOpen = false;
  }
  ::signal(SIGPIPE, SIG_IGN);
  while (inputOpen || outputOpen) {
    pollfd fds[2] = {{inputOpen ? in[1] : -1, POLLOUT, 0}, {outputOpen ? out[0] : -1, POLLIN, 0}};
    if (::poll(fds, 2, kPatienceMs) <= 0) break;
    if (inputOpen && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const std::string& bytes = current();
      const ssize_t n = ::write(in[1], bytes.data() + fed, std::min<std::size_t>(bytes.size() - fed, 65536));
      if (n > 0) fed += static_cast<std::size_t>(n);
      if (n > 0 && fed == bytes.size()) {
        fed = 0;
        ++round;
        while (round <= options.repeat && current().empty()) ++round;
      }
      if (n <= 0 || round > options.repeat) {
        ::close(in[1]);
        inputOpen = false;
      }
    }
    if (outputOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[65536];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
      if (n <= 0 || (options.readerLeavesAfter > 0 && output.size() >= options.readerLeavesAfter)) {
        ::close(out[0]);
        outputOpen = false;
      }
    }
  }
  if (inputOpen) ::close(in[1]);
  if (outputOpen) ::close(out[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return decode(status, std::move(output), usage.ru_maxrss);
}

ProcessResult runWhileTerminalGoesAway(const std::string& input, const std::string& marker,
                                       bool ignoreHangup) {
  int master = -1;
  int slave = -1;
  int in[2];
  int out[2];
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);  // the terminal is /dev/tty, not a stream
    ::close(slave);
    ::close(master);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::signal(SIGHUP, ignoreHangup ? SIG_IGN : SIG_DFL);
    char* const environment[] = {const_cast<char*>("LANG=C.UTF-8"), nullptr};
    execProgram(environment);
  }
  ::close(slave);
  ::close(in[0]);
  ::close(out[1]);
  writeAll(in[1], input);
  ::close(in[1]);
  std::string output;
  char buffer[4096];
  bool closed = false;
  for (;;) {
    if (!closed && output.find(marker) != std::string::npos) {
      ::close(master);  // the program now waits for a key
      closed = true;
    }
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, kPatienceMs) <= 0) break;
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  if (!closed) ::close(master);
  ::close(out[0]);
  // A program that outlives the terminal by seconds is killed (and the
  // test sees SIGKILL).
  int status = 0;
  for (int waited = 0; ::waitpid(pid, &status, WNOHANG) == 0; waited += 10) {
    if (waited >= kPatienceMs) ::kill(pid, SIGKILL);
    ::usleep(10 * 1000);
  }
  return decode(status, std::move(output));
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

PtySession::PtySession(const std::vector<std::string>& environment) {
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // The session leader on the terminal: runs the program, then reports
    // what it left unread, as a shell would find it.
    const pid_t child = ::fork();
    if (child == 0) execProgram(envp.data());
    int status = 0;
    ::waitpid(child, &status, 0);
    termios t{};
    ::tcgetattr(0, &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 1;
    ::tcsetattr(0, TCSANOW, &t);
    char left[256];
    const ssize_t n = ::read(0, left, sizeof left);
    char report[64];
    const int len = std::snprintf(report, sizeof report, "\n[exit=%d left=%d]\n",
                                  WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                                  n > 0 ? static_cast<int>(n) : 0);
    writeAll(1, std::string(report, static_cast<std::size_t>(len)));
    ::tcdrain(1);
    ::_exit(0);
  }
  typedFd_ = outputFd_ = master;
  pid_ = pid;
}

bool PtySession::waitForEnd(int& exitStatus, int& leftBytes) {
  const std::size_t at = waitFor("[exit=");
  if (at == std::string::npos || waitFor("]", at) == std::string::npos) return false;
  return std::sscanf(output_.c_str() + at, "[exit=%d left=%d]", &exitStatus, &leftBytes) == 2;
}

PipeSession::PipeSession() {
  int in[2];
  int out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal: the key read finds none
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    char* const environment[] = {const_cast<char*>("LANG=C.UTF-8"), nullptr};
    execProgram(environment);
  }
  ::close(in[0]);
  ::close(out[1]);
  typedFd_ = in[1];
  outputFd_ = out[0];
  pid_ = pid;
}

ProcessResult PipeSession::finish() {
  ::close(typedFd_);
  typedFd_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (readSome(kPatienceMs) && std::chrono::steady_clock::now() < deadline) {
  }
  int status = 0;
  for (int waited = 0; ::waitpid(pid_, &status, WNOHANG) == 0; waited += 10) {
    if (waited >= kPatienceMs) ::kill(pid_, SIGKILL);
    ::usleep(10 * 1000);
  }
  pid_ = -1;
  return decode(status, output_);
}

}  // namespace sloperconsole::testkit
