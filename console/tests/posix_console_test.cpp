// The POSIX console side on real descriptors and a real pseudo-terminal:
// the key read from the terminal, with what follows it left alone and the
// terminal's settings given back; reads and writes that fail.
#include "sloperconsole/posix_console.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "test_streams.h"

namespace sloperconsole {
namespace {

using testkit::RecordingOutput;
using testkit::RecordingSink;

// A pseudo-terminal: the user's side, and the program's side (its path and
// a descriptor the test keeps open, so that the terminal keeps its input
// while the key reader opens and closes it).
class Terminal {
 public:
  Terminal() {
    user_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (user_ < 0 || ::grantpt(user_) != 0 || ::unlockpt(user_) != 0) return;
    path_ = ::ptsname(user_);
    program_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
  }
  ~Terminal() {
    if (program_ >= 0) ::close(program_);
    if (user_ >= 0) ::close(user_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ok() const { return program_ >= 0; }
  const std::string& path() const { return path_; }
  int program() const { return program_; }
  void type(const std::string& bytes) const {
    ASSERT_EQ(::write(user_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the program's side has left to read (with VMIN and VTIME 0).
  std::string unread() const {
    std::string left;
    pollfd p{program_, POLLIN, 0};
    while (::poll(&p, 1, 100) == 1) {
      char buffer[64];
      const ssize_t n = ::read(program_, buffer, sizeof buffer);
      if (n <= 0) break;
      left.append(buffer, static_cast<std::size_t>(n));
    }
    return left;
  }

 private:
  int user_ = -1;
  int program_ = -1;
  std::string path_;
};

// The settings the terminal has before the key is read: no line editing
// or echo (so that the typed bytes are there at once), but a carriage
// return read as a line feed, flow control, and reads that return at once.
termios settingsBefore(int fd) {
  termios t{};
  ::tcgetattr(fd, &t);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_lflag |= ISIG | IEXTEN;
  t.c_iflag |= ICRNL | IXON;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

TEST(PosixKey, OneKeyIsReadWholeAndTheRestIsLeft) {
  const struct {
    const char* name;
    std::string typed;
    int key;
    std::string left;  // typed after the key, and still to be read
  } cases[] = {
      {"letter", "y", 'y', "Z"},
      {"Escape alone", "\x1b", 224, ""},
      {"Escape, another byte", "\x1bx", 224, "Z"},
      {"cursor key", "\x1b[A", 224, "Z"},
      {"function key", "\x1b[15~", 224, "Z"},
      {"sequence with a byte past the finals", "\x1b[\x7f~", 224, "Z"},
      {"sequence cut short", "\x1b[1", 224, ""},
      {"cursor key in application mode", "\x1bOB", 224, "Z"},
      {"two-byte character", "\xd0\xbd", 0xd0, "Z"},
      {"three-byte character", "\xe2\x82\xac", 0xe2, "Z"},
      {"four-byte character", "\xf0\x9f\x98\x80", 0xf0, "Z"},
      {"character cut short", "\xe2\x82", 0xe2, ""},
      {"lone continuation byte", "\x80", 0x80, "Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    const termios before = settingsBefore(terminal.program());
    ASSERT_EQ(::tcsetattr(terminal.program(), TCSANOW, &before), 0);
    terminal.type(c.typed + c.left);

    RecordingSink sink;
    BufferedOutput output(sink, TranslationTable::heldWithCrLf(), OutputBuffering::AtLineEnds);
    PosixPlatform platform(output, true, terminal.path());
    RecordingOutput shown;
    EXPECT_EQ(platform.readKey(shown), c.key);
    EXPECT_EQ(shown.flushCount, 1);  // the question is on the screen first
    EXPECT_EQ(terminal.unread(), c.left);

    termios after{};
    ASSERT_EQ(::tcgetattr(terminal.program(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
  }
}

// The bytes that give a terminal back: its own colours always, its size
// before only where it changed and was known and was not the program's.
TEST(PosixTerminal, RestoreSequence) {
  const struct {
    TerminalSize before;
    bool resized;
    const char* expected;
  } cases[] = {
      {{24, 80}, true, "\x1b[0m\x1b[J\x1b[8;24;80t"},
      {{50, 132}, true, "\x1b[0m\x1b[J\x1b[8;50;132t"},
      {{24, 80}, false, "\x1b[0m\x1b[J"},
      {{0, 0}, true, "\x1b[0m\x1b[J"},
      {{24, 0}, true, "\x1b[0m\x1b[J"},
      {{17, 70}, true, "\x1b[0m\x1b[J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.before.lines) + "x" + ::testing::PrintToString(c.before.columns));
    EXPECT_EQ(terminalRestoreSequence(c.before, c.resized), c.expected);
  }
}

// No terminal to read from: no key, as at the end of input, and the
// question is still shown.
TEST(PosixKey, NoTerminalIsNoKey) {
  for (const char* path : {"/nonexistent/tty", "/dev/null"}) {
    SCOPED_TRACE(path);
    RecordingSink sink;
    BufferedOutput output(sink, TranslationTable::heldWithCrLf(), OutputBuffering::AtLineEnds);
    PosixPlatform platform(output, true, path);
    RecordingOutput shown;
    EXPECT_EQ(platform.readKey(shown), -1);
    EXPECT_EQ(shown.flushCount, 1);
  }
}

volatile std::sig_atomic_t signalsCaught = 0;

// While it lives: a signal whose handler does not restart system calls
// arrives every 20 ms, and `late` runs 300 ms after it was made, on a
// thread of its own that never takes the signal. A wait in between is
// interrupted by the signal before `late` ends it.
class InterruptedWait {
 public:
  explicit InterruptedWait(std::function<void()> late) {
    signalsCaught = 0;
    struct sigaction action {};
    action.sa_handler = [](int) { signalsCaught = signalsCaught + 1; };
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    ::sigaction(SIGALRM, &action, &saved_);
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    ::pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    thread_ = std::thread([late = std::move(late)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      late();
    });
    ::pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    itimerval every{};
    every.it_value.tv_usec = 20000;
    every.it_interval.tv_usec = 20000;
    ::setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~InterruptedWait() {
    thread_.join();
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &saved_, nullptr);
  }
  InterruptedWait(const InterruptedWait&) = delete;
  InterruptedWait& operator=(const InterruptedWait&) = delete;

 private:
  struct sigaction saved_ {};
  std::thread thread_;
};

// A signal while the program waits (for a typed line, a key, or room in a
// full pipe) is neither the end of the input nor a failed write: the wait
// goes on, and nothing is lost.
TEST(PosixDescriptors, ASignalDuringAWaitLosesNothing) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    char buffer[16];
    std::size_t n = 0;
    {
      InterruptedWait wait([&] { ASSERT_EQ(::write(fds[1], "7050\n", 5), 5); });
      n = FdSource(fds[0]).read(buffer, sizeof buffer);
    }
    EXPECT_GT(signalsCaught, 0);
    EXPECT_EQ(std::string(buffer, n), "7050\n");
  }
  {
    // The pipe filled up: the write waits for the reader.
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    std::size_t filled = 0;
    for (ssize_t n; (n = ::write(fds[1], block.data(), block.size())) > 0;) filled += static_cast<std::size_t>(n);
    ::fcntl(fds[1], F_SETFL, 0);
    std::string drained;
    std::size_t written = 0;
    {
      InterruptedWait wait([&] {
        char buffer[4096];
        while (drained.size() < filled + 4) {
          const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
          if (n <= 0) break;
          drained.append(buffer, static_cast<std::size_t>(n));
        }
      });
      written = FdSink(fds[1]).write("7050", 4);
    }
    EXPECT_GT(signalsCaught, 0);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(drained.substr(filled), "7050");
  }
  ::close(fds[0]);
  ::close(fds[1]);

  Terminal terminal;
  ASSERT_TRUE(terminal.ok());
  const termios before = settingsBefore(terminal.program());
  ASSERT_EQ(::tcsetattr(terminal.program(), TCSANOW, &before), 0);
  RecordingSink sink;
  BufferedOutput output(sink, TranslationTable::heldWithCrLf(), OutputBuffering::AtLineEnds);
  PosixPlatform platform(output, true, terminal.path());
  RecordingOutput shown;
  int key = -1;
  {
    InterruptedWait wait([&] { terminal.type("y"); });
    key = platform.readKey(shown);
  }
  EXPECT_GT(signalsCaught, 0);
  EXPECT_EQ(key, 'y');
}

// A descriptor that cannot be read or written counts as the end, at once.
TEST(PosixDescriptors, FailuresAreTheEnd) {
  const int readOnly = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(readOnly, 0);
  const int writeOnly = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(writeOnly, 0);
  char buffer[8];
  EXPECT_EQ(FdSource(writeOnly).read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(FdSource(-1).read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(FdSink(readOnly).write("7050", 4), 0u);
  EXPECT_EQ(FdSink(-1).write("7050", 4), 0u);
  EXPECT_EQ(FdSink(writeOnly).write("7050", 4), 4u);
  ::close(readOnly);
  ::close(writeOnly);
}

}  // namespace
}  // namespace sloperconsole
