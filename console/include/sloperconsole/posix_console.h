// The console program on POSIX systems: standard input and output as file
// descriptors, terminal effects as escape sequences, the key from /dev/tty.
#pragma once

#include <string>
#include <string_view>

#include "sloperconsole/console_io.h"
#include "sloperconsole/dialogue.h"
#include "sloperconsole/output_translation.h"

namespace sloperconsole {

// Bytes read from a file descriptor; a read error counts as the end.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  int fd_;
};

// Texts written to a file descriptor through an OutputTranslation. When the
// descriptor fails (closed, broken pipe), further output is dropped.
class FdOutput final : public ConsoleOutput {
 public:
  FdOutput(int fd, OutputTranslation translation);

  void write(std::string_view held) override;
  void endLine() override;
  void flush() override;

  // Writes bytes that need no translation (terminal control sequences).
  void writeRaw(std::string_view bytes);
  void setTranslation(OutputTranslation translation);

 private:
  int fd_;
  bool failed_ = false;
  OutputTranslation translation_;
  std::string pending_;
};

// The escape sequences that give a terminal the effect of a console command.
std::string_view terminalSequence(ConsoleCommand command);

// Terminal effects and key reading for a POSIX terminal. When the standard
// output is no terminal, the commands write nothing.
class PosixPlatform final : public ConsolePlatform {
 public:
  PosixPlatform(FdOutput& output, bool outputIsTerminal, std::string ttyPath = "/dev/tty");

  void selectLocale() override;
  void run(ConsoleCommand command) override;
  int readKey(ConsoleOutput& shown) override;

 private:
  FdOutput& output_;
  bool outputIsTerminal_;
  std::string ttyPath_;
};

}  // namespace sloperconsole
