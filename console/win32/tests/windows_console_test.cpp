#include "sloperconsole/windows_console.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "sloperconsole/console_number.h"

namespace sloperconsole {
namespace {

// An anonymous pipe; both ends are closed at the end of the scope.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() {
    if (CreatePipe(&read, &write, nullptr, 0) == 0) read = write = nullptr;
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (read != nullptr) CloseHandle(read);
    read = nullptr;
  }
  void closeWrite() {
    if (write != nullptr) CloseHandle(write);
    write = nullptr;
  }
  // Everything waiting in the pipe now, without blocking.
  std::string available() const {
    DWORD waiting = 0;
    if (PeekNamedPipe(read, nullptr, 0, nullptr, &waiting, nullptr) == 0 || waiting == 0) {
      return {};
    }
    std::string bytes(waiting, '\0');
    DWORD got = 0;
    ReadFile(read, bytes.data(), waiting, &got, nullptr);
    bytes.resize(got);
    return bytes;
  }
  void put(const std::string& bytes) const {
    DWORD written = 0;
    WriteFile(write, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
};

// "\tОм.\n" held in Windows-1251.
const std::string kHeld = "\t\xCE\xEC.\n";

TEST(ConsoleTranslation, HeldTextsReachTheConsoleCodePage) {
  const struct {
    unsigned consoleCodePage;
    std::string expected;
  } cases[] = {
      {866, "\t\x8E\xAC.\n\r"},                  // the Russian OEM page
      {20866, "\t\xEF\xCD.\n\r"},                // KOI8-R
      {65001, "\t\xD0\x9E\xD0\xBC.\n\r"},        // UTF-8: U+041E U+043C
      {1251, "\t\xCE\xEC.\n\r"},                 // the same page: only the line end
      {1252, "\t??.\n\r"},                       // no Cyrillic: the default character
  };
  for (const auto& c : cases) {
    std::string out;
    consoleTranslation(1251, c.consoleCodePage).apply(kHeld, out);
    EXPECT_EQ(out, c.expected) << c.consoleCodePage;
  }
  // Ё ё А я, the ends of the Russian alphabet in both pages.
  std::string letters;
  consoleTranslation(1251, 866).apply("\xA8\xB8\xC0\xFF", letters);
  EXPECT_EQ(letters, "\xF0\xF1\x80\xEF");
}

TEST(IsConsoleHandle, FilesPipesAndTheNullDeviceAreNoConsoles) {
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  const HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  char path[MAX_PATH];
  char dir[MAX_PATH];
  ASSERT_NE(GetTempPathA(sizeof dir, dir), 0u);
  ASSERT_NE(GetTempFileNameA(dir, "slp", 0, path), 0u);
  const HANDLE file =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);

  EXPECT_FALSE(isConsoleHandle(pipe.write));
  EXPECT_FALSE(isConsoleHandle(nul));  // a character device, but no console
  EXPECT_FALSE(isConsoleHandle(file));
  EXPECT_FALSE(isConsoleHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(isConsoleHandle(nullptr));
  CloseHandle(nul);
  CloseHandle(file);
}

TEST(HandleSink, PipeGetsTheHeldBytesWithCrLfWhenFlushed) {
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  HandleSink sink(pipe.write);
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full);
  out.write("\xCE\xEC:\t");
  out.endLine();
  EXPECT_EQ(pipe.available(), "");  // a pipe: nothing before a flush
  out.write("a\nb");
  out.flush();
  EXPECT_EQ(pipe.available(), "\xCE\xEC:\t\r\na\r\nb");
  EXPECT_FALSE(out.failed());
}

TEST(HandleSink, ReaderGoneOrNoHandleIsAFailureNotAWait) {
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  pipe.closeRead();
  // More than a pipe holds: a writer that kept trying would never return.
  const std::string many(100000, 'x');
  EXPECT_EQ(HandleSink(pipe.write).write(many.data(), many.size()), 0u);
  EXPECT_EQ(HandleSink(INVALID_HANDLE_VALUE).write(many.data(), many.size()), 0u);
  EXPECT_EQ(HandleSink(nullptr).write(many.data(), many.size()), 0u);

  HandleSink sink(pipe.write);
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::AtLineEnds);
  out.write(many);
  out.endLine();
  EXPECT_TRUE(out.failed());
}

TEST(HandleSource, CrLfLinesThroughTheNumberReader) {
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  // Ctrl+Z ends the input only when a console reports it; in a pipe it is
  // a byte like any other.
  pipe.put("abc\r\n\r\n   \r\n  7050.5 kHz\r\n\x1a\r\n1e999\r\n1000\r\n");
  pipe.closeWrite();
  HandleSource source(pipe.read, false);
  ConsoleInput input(source);
  double value = -1;
  EXPECT_EQ(readConsoleNumber(input, value), ReadOutcome::NoNumber);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(readConsoleNumber(input, value), ReadOutcome::Number);
  EXPECT_EQ(value, 7050.5);
  EXPECT_EQ(readConsoleNumber(input, value), ReadOutcome::NoNumber);  // Ctrl+Z
  EXPECT_EQ(readConsoleNumber(input, value), ReadOutcome::NoNumber);  // too large
  EXPECT_EQ(value, 7050.5);
  EXPECT_EQ(readConsoleNumber(input, value), ReadOutcome::Number);
  EXPECT_EQ(value, 1000);
  EXPECT_EQ(readConsoleNumber(input, value), ReadOutcome::EndOfInput);
}

TEST(HandleSource, ConsoleLineBeginningWithCtrlZIsTheEnd) {
  // A pipe stands in for the console, which is told to the source, and
  // the lines are put in one at a time, as a console gives them.
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  HandleSource source(pipe.read, true);
  ConsoleInput input(source);
  double value = -1;
  pipe.put("abc\r\n");
  EXPECT_EQ(readConsoleNumber(input, value), ReadOutcome::NoNumber);
  pipe.put("\x1a\r\n");
  pipe.put("7050\r\n");  // typed ahead: never read
  EXPECT_EQ(readConsoleNumber(input, value), ReadOutcome::EndOfInput);
  EXPECT_EQ(value, -1);
}

TEST(HandleSource, CtrlZInsideAConsoleLineIsAByte) {
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  pipe.put("ab\x1a\r\n");
  pipe.closeWrite();
  HandleSource source(pipe.read, true);
  char buffer[8];
  ASSERT_EQ(source.read(buffer, 2), 2u);  // "ab": the line goes on
  ASSERT_EQ(source.read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(buffer[0], '\x1a');
  EXPECT_EQ(source.read(buffer, sizeof buffer), 0u);
}

TEST(HandleSource, NoStandardInputIsTheEnd) {
  char buffer[16];
  EXPECT_EQ(HandleSource(INVALID_HANDLE_VALUE, false).read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(HandleSource(nullptr, true).read(buffer, sizeof buffer), 0u);
}

// The path of the recorder program beside this test program.
std::string recorderPath() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string self(path, length);
  return self.substr(0, self.find_last_of("\\/") + 1) + COMMAND_RECORDER_NAME;
}

std::string readWholeFile(const char* path) {
  std::string bytes;
  const HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0 && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

TEST(WindowsPlatform, CommandsGoToTheInterpreterThatComspecNames) {
  char dir[MAX_PATH];
  char record[MAX_PATH];
  ASSERT_NE(GetTempPathA(sizeof dir, dir), 0u);
  ASSERT_NE(GetTempFileNameA(dir, "slp", 0, record), 0u);
  const std::string recorder = recorderPath();
  ASSERT_EQ(_putenv(("COMSPEC=" + recorder).c_str()), 0);
  ASSERT_EQ(_putenv((std::string("SLOPER_RECORD_FILE=") + record).c_str()), 0);

  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  HandleSink sink(pipe.write);
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full);
  WindowsPlatform platform(out, false);
  const struct {
    ConsoleCommand command;
    const char* tail;
  } cases[] = {
      {ConsoleCommand::Colours, " /c color F1\n"},
      {ConsoleCommand::Size, " /c mode con lines=17 cols=70\n"},
      {ConsoleCommand::Clear, " /c cls\n"},
  };
  for (const auto& c : cases) {
    DeleteFileA(record);
    out.write("shown first");
    platform.run(c.command);
    EXPECT_EQ(pipe.available(), "shown first");  // written before the command ran
    const std::string line = readWholeFile(record);
    ASSERT_GT(line.size(), std::string(c.tail).size()) << c.tail;
    EXPECT_EQ(line.substr(line.size() - std::string(c.tail).size()), c.tail);
    EXPECT_NE(line.find(COMMAND_RECORDER_NAME), std::string::npos) << line;
  }
  DeleteFileA(record);
  _putenv("SLOPER_RECORD_FILE=");
}

TEST(WindowsPlatform, SelectsRussianAndLeavesPipesUntranslated) {
  Pipe pipe;
  ASSERT_NE(pipe.write, nullptr);
  HandleSink sink(pipe.write);
  BufferedOutput out(sink, TranslationTable::heldWithCrLf(), OutputBuffering::Full);
  WindowsPlatform platform(out, false);
  platform.selectLocale();
  EXPECT_EQ(___lc_codepage_func(), 1251u);
  out.write(kHeld);
  out.flush();
  EXPECT_EQ(pipe.available(), "\t\xCE\xEC.\r\n");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace sloperconsole
