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

// Terminal effects and key reading for a POSIX terminal. When the standard
// output is no terminal, the commands write nothing.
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
