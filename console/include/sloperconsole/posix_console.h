// The console program on POSIX systems: standard input and output as file
// descriptors, terminal effects as escape sequences, the key from /dev/tty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sloperconsole/console_io.h"
#include "sloperconsole/dialogue.h"
#include "sloperconsole/buffered_output.h"

namespace sloperconsole {

// Bytes read from a file descriptor; a read error counts as the end.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  int fd_;
};

// Bytes written to a file descriptor. A failed write (closed, broken pipe)
// is the sink's end.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  std::size_t write(const char* bytes, std::size_t size) override;

 private:
  int fd_;
};

// The escape sequences that give a terminal the effect of a console command.
std::string_view terminalSequence(ConsoleCommand command);

// A terminal's size in lines and columns; 0 where unknown.
struct TerminalSize {
  int lines = 0;
  int columns = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The bytes that give a terminal back at the program's end: its own
// colours (SGR 0), the rest of the screen from the cursor on erased in
// them, and, when `resized`, the size `before`, asked for with the
// sequence the program asked for its own size with. No size is asked for
// where `before` is unknown or is the program's own size already.
// Example: ({24, 80}, true) gives "\x1b[0m\x1b[J\x1b[8;24;80t".
std::string terminalRestoreSequence(TerminalSize before, bool resized);

// Gives the terminal on a descriptor back when the program ends, however
// it ends: made at the start, before the program changes anything, it
// notes the terminal's size, and until it is destroyed SIGHUP, SIGINT,
// SIGQUIT, SIGTERM, SIGALRM, SIGUSR1 and SIGUSR2 (those not ignored) write
// the restoring bytes, give back the key reader's terminal settings, and
// end the process by the signal as before. A change of the terminal's size
// (SIGWINCH) while it lives counts as the program's. One at a time.
class TerminalKeeper {
 public:
  explicit TerminalKeeper(int fd);
  ~TerminalKeeper();
  TerminalKeeper(const TerminalKeeper&) = delete;
  TerminalKeeper& operator=(const TerminalKeeper&) = delete;

  // The bytes to write at a normal end (terminalRestoreSequence).
  std::string restoreSequence() const;
};

// Terminal effects and key reading for a POSIX terminal. When the standard
// output is no terminal, the commands write nothing. The size command
// clears the screen after it, in the colours set before, as a Windows
// console's new size comes cleared: so the first screen too is on the
// program's ground.
class PosixPlatform final : public ConsolePlatform {
 public:
  PosixPlatform(BufferedOutput& output, bool outputIsTerminal, std::string ttyPath = "/dev/tty");

  // On a terminal, selects the user's locale and translates texts to its
  // charset from then on; elsewhere does nothing (the bytes go as held).
  void selectLocale() override;
  void run(ConsoleCommand command) override;
  int readKey(ConsoleOutput& shown) override;

 private:
  BufferedOutput& output_;
  bool outputIsTerminal_;
  std::string ttyPath_;
};

}  // namespace sloperconsole
