// The console program on Windows: the standard input and output as Win32
// handles, the console commands through the command interpreter, the key
// from the console's own keyboard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sloperconsole/console_io.h"
#include "sloperconsole/dialogue.h"
#include "sloperconsole/buffered_output.h"

namespace sloperconsole {

// A Win32 HANDLE, so that this header needs no <windows.h>.
using Win32Handle = void*;

// True when `handle` is a console: a character device for which
// GetConsoleMode succeeds. False for files, pipes, the null device and
// invalid handles.
bool isConsoleHandle(Win32Handle handle);

// Bytes read with ReadFile. A console in its usual line mode gives one
// typed line per read, ended by CR LF. A failed read (the writing end of a
// pipe closed, no standard input at all) is the end of the input.
class HandleSource final : public ByteSource {
 public:
  // `console`: the handle is a console (isConsoleHandle). There a typed
  // line that begins with Ctrl+Z is the end of the input; elsewhere
  // Ctrl+Z is a byte like any other.
  HandleSource(Win32Handle handle, bool console) : handle_(handle), console_(console) {}
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  Win32Handle handle_;
  bool console_;
  bool atLineStart_ = true;
};

// Bytes written with WriteFile, at most 16 KiB per call. A failed write
// (the reading end of a pipe closed, no standard output) is the sink's end.
class HandleSink final : public ByteSink {
 public:
  explicit HandleSink(Win32Handle handle) : handle_(handle) {}
  std::size_t write(const char* bytes, std::size_t size) override;

 private:
  Win32Handle handle_;
};

// The translation of held texts for a console: each byte, taken as a
// character of `fromCodePage` (the locale's), goes through UTF-16 to
// `consoleCodePage`; a character that page lacks becomes its default
// character. A line feed is followed by a carriage return.
// Example: consoleTranslation(1251, 866) turns "\xCE\xEC\n" (Ом) into
// "\x8E\xAC\n\r".
TranslationTable consoleTranslation(unsigned fromCodePage, unsigned consoleCodePage);

// The command line the command interpreter is given for a console command.
// Example: commandLine(ConsoleCommand::Size) == "mode con lines=17 cols=70".
const char* commandLine(ConsoleCommand command);

// The run-time library's locale, the command interpreter and the console
// keyboard.
class WindowsPlatform final : public ConsolePlatform {
 public:
  // `output` is the standard output; `outputIsConsole` tells whether it
  // goes to a console (isConsoleHandle).
  WindowsPlatform(BufferedOutput& output, bool outputIsConsole);

  // Selects the locale "Russian" for all categories. When that leaves a
  // locale other than the plain "C" one and the output is a console, texts
  // are from then on translated from the locale's code page to the code
  // page that GetConsoleCP reports; otherwise they go as held, each line
  // feed as CR LF.
  void selectLocale() override;
  // Flushes the output, then hands the command line to the interpreter
  // that COMSPEC names (else cmd.exe) with system(); waits for it and
  // ignores its status.
  void run(ConsoleCommand command) override;
  // Flushes `shown`, then reads one key with _getch: no echo, no Enter.
  // -1 when the process has no console input.
  int readKey(ConsoleOutput& shown) override;

 private:
  BufferedOutput& output_;
  bool outputIsConsole_;
};

}  // namespace sloperconsole
