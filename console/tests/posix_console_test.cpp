// The POSIX console side on real descriptors and a real pseudo-terminal:
// the key read from the terminal, with what follows it left alone and the
// terminal's settings given back; reads and writes that fail.
#include "sloperconsole/posix_console.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
