/*
 * Runs the console dialogue over the Win32 standard handles: bytes go from the input handle
 * through a source to the dialogue, and its text goes through a buffered output to a sink. The
 * platform object shares that buffered output, so what is pending can be flushed before a command
 * runs or a key is awaited. Whether standard output is a real console decides how it is buffered
 * and whether its bytes are translated.
 */
#include "sloperconsole/windows_console.h"

#include "sloperconsole/console_program.h"
#include "sloperconsole/console_texts.h"

#include <windows.h>

#include <conio.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace sloperconsole {

// The NUL device is a character device too, so the file type alone would not do; GetConsoleMode
// fails on it.
bool isConsoleHandle(Win32Handle handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

namespace {

// Older consoles refuse a read or write of about 64 KiB or more at once; a
// longer typed line simply arrives in several reads.
constexpr std::size_t kMostBytesPerCall = 16 * 1024;

}  // namespace

// A missing handle, a failed read and the end of input all give 0, so the caller cannot tell them
// apart.
std::size_t HandleSource::read(char* buffer, std::size_t capacity) {
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return 0;
  const DWORD wanted = static_cast<DWORD>(std::min(capacity, kMostBytesPerCall));
  DWORD got = 0;
  if (ReadFile(handle_, buffer, wanted, &got, nullptr) == 0 || got == 0) return 0;
  // Not every console reports Ctrl+Z at the start of a line as the end
  // itself; it arrives as the byte 26 before the line end then.
  constexpr char kCtrlZ = '\x1a';
  // Whatever was read after the Ctrl+Z is dropped with it. In a file or pipe byte 26 is ordinary
  // data.
  if (console_ && atLineStart_ && buffer[0] == kCtrlZ) return 0;
  // Kept across calls, because a later piece of a long line may begin with byte 26 without being
  // at a line start.
  atLineStart_ = buffer[got - 1] == '\n';
  return got;
}

// May take fewer bytes than offered, so the caller must offer the rest again: 40000 bytes go as
// 16384, 16384 and 7232. 0 means failure.
std::size_t HandleSink::write(const char* bytes, std::size_t size) {
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return 0;
  const DWORD chunk = static_cast<DWORD>(std::min(size, kMostBytesPerCall));
  DWORD written = 0;
  if (WriteFile(handle_, bytes, chunk, &written, nullptr) == 0) return 0;
  return written;
}

// Each byte goes through UTF-16: from 1251 to 866, 0xCF becomes 0x8F. A byte that fails either
// conversion becomes a question mark.
TranslationTable consoleTranslation(unsigned fromCodePage, unsigned consoleCodePage) {
  std::array<std::string, 256> table;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wide[2];
    const int wideCount = MultiByteToWideChar(fromCodePage, 0, &byte, 1, wide, 2);
    char bytes[8];
    const int count = wideCount <= 0 ? 0
                                     : WideCharToMultiByte(consoleCodePage, 0, wide, wideCount,
                                                           bytes, sizeof bytes, nullptr, nullptr);
    table[b] = count <= 0 ? std::string("?") : std::string(bytes, static_cast<std::size_t>(count));
  }
  table['\n'] = "\n\r";
  return TranslationTable::fromTable(std::move(table));
}

const char* commandLine(ConsoleCommand command) {
  switch (command) {
    case ConsoleCommand::Colours:
      return "color F1";
    case ConsoleCommand::Size:
      return "mode con lines=17 cols=70";
    case ConsoleCommand::Clear:
      return "cls";
  }
  return "";
}

WindowsPlatform::WindowsPlatform(BufferedOutput& output, bool outputIsConsole)
    : output_(output), outputIsConsole_(outputIsConsole) {}

void WindowsPlatform::selectLocale() {
  std::setlocale(LC_ALL, "Russian");
  if (!outputIsConsole_) return;  // files and pipes get the bytes as held
  const char* selected = std::setlocale(LC_CTYPE, nullptr);
  // If the Russian locale could not be set, "C" is still in force and the output keeps the table
  // it was built with.
  if (selected == nullptr || std::strcmp(selected, "C") == 0) return;
  output_.setTranslation(consoleTranslation(___lc_codepage_func(), GetConsoleCP()));
}

void WindowsPlatform::run(ConsoleCommand command) {
  // The command writes to the console from another process, past this buffer; unflushed text would
  // appear after its effect, for instance below a fresh cls.
  output_.flush();
  static_cast<void>(std::system(commandLine(command)));  // the status is not looked at
}

// _getch takes the key from the console itself, without echo, so redirected standard input does
// not supply it.
int WindowsPlatform::readKey(ConsoleOutput& shown) {
  shown.flush();
  return _getch();
}

int runConsoleProgram() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const bool console = isConsoleHandle(out);
  HandleSink sink(out);
  BufferedOutput output(sink, TranslationTable::heldWithCrLf(),
                        console ? OutputBuffering::AtLineEnds : OutputBuffering::Full,
                        texts::kFixedTexts);
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  // Input and output are tested separately, since either can be redirected alone.
  HandleSource source(in, isConsoleHandle(in));
  ConsoleInput input(source, &output);
  WindowsPlatform platform(output, console);
  return runDialogue(input, output, platform);
}

}  // namespace sloperconsole
