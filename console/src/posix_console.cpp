#include "sloperconsole/posix_console.h"

#include "sloperconsole/console_program.h"
#include "sloperconsole/console_texts.h"
#include "sloperconsole/posix_charsets.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#ifdef SLOPER_COVERAGE
extern "C" void __gcov_dump(void);
#endif

namespace sloperconsole {

std::size_t FdSource::read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, capacity);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return 0;
  }
}

std::size_t FdSink::write(const char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t n = ::write(fd_, bytes, size);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n == 0 || errno != EINTR) return 0;
  }
}

std::string_view terminalSequence(ConsoleCommand command) {
  switch (command) {
    case ConsoleCommand::Colours:
      return "\x1b[34;107m";  // blue on bright white
    case ConsoleCommand::Size:
      return "\x1b[8;17;70t";  // xterm: resize to 17 lines, 70 columns
    case ConsoleCommand::Clear:
      return "\x1b[H\x1b[2J\x1b[3J";  // home, clear screen and scrollback
  }
  return {};
}

namespace {

constexpr TerminalSize kProgramSize{17, 70};  // as terminalSequence(Size) asks

}  // namespace

std::string terminalRestoreSequence(TerminalSize before, bool resized) {
  std::string bytes = "\x1b[0m\x1b[J";  // own colours, then erase below the cursor in them
  if (resized && before.lines > 0 && before.columns > 0 && before != kProgramSize) {
    char size[32];
    std::snprintf(size, sizeof size, "\x1b[8;%d;%dt", before.lines, before.columns);
    bytes += size;
  }
  return bytes;
}

PosixPlatform::PosixPlatform(BufferedOutput& output, bool outputIsTerminal, std::string ttyPath)
    : output_(output), outputIsTerminal_(outputIsTerminal), ttyPath_(std::move(ttyPath)) {}

namespace {

std::string_view localeNameFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

void PosixPlatform::selectLocale() {
  // The locale decides only a terminal's charset: files and pipes get the
  // bytes as held, and loading the locale's files would only cost time.
  if (!outputIsTerminal_) return;
  const bool selected = std::setlocale(LC_ALL, "") != nullptr;
  const std::string charset =
      charsetForLocale(localeNameFromEnvironment(), selected ? nl_langinfo(CODESET) : nullptr);
  output_.setTranslation(charsetTranslation(charset.c_str()));
}

void PosixPlatform::run(ConsoleCommand command) {
  if (!outputIsTerminal_) return;
  output_.writeRaw(terminalSequence(command));
  // A console's new size comes with a cleared screen in its colours; a
  // terminal's does not, so the first screen is cleared in them here.
  if (command == ConsoleCommand::Size) output_.writeRaw(terminalSequence(ConsoleCommand::Clear));
  output_.flush();
}

namespace {

// One byte from the terminal, waiting at most `timeoutMs` (-1: for ever);
// -1 on timeout, end or error.
int readByte(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    unsigned char byte = 0;
    const ssize_t n = ::read(fd, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// A key's further bytes arrive together with its first.
constexpr int kFollowUpMs = 30;

// Consumes the rest of a multi-byte key so that nothing of it is left for
// the shell: an escape sequence (ESC [ ... final, ESC O x, ESC x) or the
// continuation bytes of a UTF-8 character.
void consumeRestOfKey(int fd, int first) {
  if (first == 0x1b) {
    const int second = readByte(fd, kFollowUpMs);
    if (second == '[') {
      for (int c = readByte(fd, kFollowUpMs); c >= 0; c = readByte(fd, kFollowUpMs)) {
        if (c >= 0x40 && c <= 0x7e) break;  // final byte of a CSI sequence
      }
    } else if (second == 'O') {
      readByte(fd, kFollowUpMs);
    }
    return;
  }
  int continuation = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : 0;
  while (continuation-- > 0 && readByte(fd, kFollowUpMs) >= 0) {
  }
}

// The key reader's terminal and its settings before the key, while it
// reads: the termination signals' handler gives them back.
volatile std::sig_atomic_t keyTerminal = -1;
termios keyTerminalSaved{};

}  // namespace

int PosixPlatform::readKey(ConsoleOutput& shown) {
  const int fd = ::open(ttyPath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios saved{};
  if (fd < 0 || ::tcgetattr(fd, &saved) != 0) {
    if (fd >= 0) ::close(fd);
    shown.flush();
    return -1;
  }
  keyTerminalSaved = saved;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  keyTerminal = fd;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  shown.flush();

  int key = readByte(fd, -1);
  if (key >= 0) {
    consumeRestOfKey(fd, key);
    if (key == 0x1b) key = 224;  // like a console's cursor or function key
  }
  ::tcsetattr(fd, TCSANOW, &saved);
  keyTerminal = -1;
  ::close(fd);
  return key;
}

namespace {

// A standard descriptor that is closed gets /dev/null, so that no file the
// program opens later takes its number.
void ensureStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int opened = ::open("/dev/null", O_RDWR);
      if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
      }
    }
  }
}

}  // namespace

namespace {

// What the termination signals' handler writes: prepared before it is
// installed, so that it only copies bytes out.
struct PreparedBytes {
  char bytes[64];
  std::size_t size = 0;
  void set(const std::string& from) {
    size = from.size() < sizeof bytes ? from.size() : 0;
    std::memcpy(bytes, from.data(), size);
  }
};

int keptTerminal = -1;
TerminalSize keptSizeBefore;
PreparedBytes restoreWithoutSize;
PreparedBytes restoreWithSize;
volatile std::sig_atomic_t keptTerminalResized = 0;

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2};
struct sigaction savedEndingActions[std::size(kEndingSignals)];
struct sigaction savedResizeAction;

TerminalSize currentSize(int fd) {
  winsize w{};
  if (::ioctl(fd, TIOCGWINSZ, &w) != 0) return {};
  return {w.ws_row, w.ws_col};
}

void noteResize(int) { keptTerminalResized = 1; }

// Only async-signal-safe calls (ioctl a plain system call): the process
// may be anywhere. The size is read again here, as at a normal end: a
// resize's SIGWINCH still pending when the ending signal comes is
// delivered after it (the lower number first).
void giveTerminalBackAndEnd(int signal) {
  const int keyFd = keyTerminal;
  if (keyFd >= 0) ::tcsetattr(keyFd, TCSANOW, &keyTerminalSaved);
  winsize now{};
  const bool resized = keptTerminalResized != 0 ||
                       (::ioctl(keptTerminal, TIOCGWINSZ, &now) == 0 &&
                        (now.ws_row != keptSizeBefore.lines || now.ws_col != keptSizeBefore.columns));
  const PreparedBytes& restore = resized ? restoreWithSize : restoreWithoutSize;
  for (std::size_t done = 0; done < restore.size;) {
    const ssize_t n = ::write(keptTerminal, restore.bytes + done, restore.size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;  // a hung-up terminal: nothing to give back
    }
  }
#ifdef SLOPER_COVERAGE
  __gcov_dump();  // the counts of a process that the signal ends, which it would lose
#endif
  // GCOVR_EXCL_START: after the counts are written
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // delivered once this handler returns, the signal being blocked in it
}
// GCOVR_EXCL_STOP

}  // namespace

TerminalKeeper::TerminalKeeper(int fd) {
  keptTerminal = fd;
  keptSizeBefore = currentSize(fd);
  keptTerminalResized = 0;
  restoreWithoutSize.set(terminalRestoreSequence(keptSizeBefore, false));
  restoreWithSize.set(terminalRestoreSequence(keptSizeBefore, true));

  struct sigaction resize {};
  resize.sa_handler = noteResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &resize, &savedResizeAction);

  struct sigaction ending {};
  ending.sa_handler = giveTerminalBackAndEnd;
  sigemptyset(&ending.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&ending.sa_mask, signal);  // one handler at a time
  ending.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &savedEndingActions[i]);
    if (savedEndingActions[i].sa_handler == SIG_IGN) continue;  // under nohup, say
    ::sigaction(kEndingSignals[i], &ending, nullptr);
  }
}

TerminalKeeper::~TerminalKeeper() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], &savedEndingActions[i], nullptr);
  }
  ::sigaction(SIGWINCH, &savedResizeAction, nullptr);
  keptTerminal = -1;
}

std::string TerminalKeeper::restoreSequence() const {
  if (!(currentSize(keptTerminal) == keptSizeBefore)) keptTerminalResized = 1;
  return terminalRestoreSequence(keptSizeBefore, keptTerminalResized != 0);
}

int runConsoleProgram() {
  ensureStandardDescriptors();
  std::signal(SIGPIPE, SIG_IGN);  // a closed reader is a failed write, not death
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  std::optional<TerminalKeeper> keeper;
  if (terminal) keeper.emplace(STDOUT_FILENO);  // before anything changes it
  FdSink sink(STDOUT_FILENO);
  BufferedOutput output(sink, TranslationTable::heldWithCrLf(),
                        terminal ? OutputBuffering::AtLineEnds : OutputBuffering::Full,
                        texts::kFixedTexts);
  FdSource source(STDIN_FILENO);
  ConsoleInput input(source, &output);
  PosixPlatform platform(output, terminal);
  const int status = runDialogue(input, output, platform);
  if (keeper) {
    output.writeRaw(keeper->restoreSequence());
    output.flush();
  }
  return status;
}

}  // namespace sloperconsole
