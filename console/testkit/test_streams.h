// Plain-string stand-ins for the console program's streams, sink and
// platform, for the tests and the fuzz targets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "sloperconsole/console_io.h"
#include "sloperconsole/dialogue.h"
#include "sloperconsole/buffered_output.h"

namespace sloperconsole::testkit {

// Serves a string, at most `chunk` (at least 1) bytes per read, then the end.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string text, std::size_t chunk = 7)
      : text_(std::move(text)), chunk_(std::max<std::size_t>(chunk, 1)) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::size_t n = std::min({capacity, chunk_, text_.size() - pos_});
    text_.copy(buffer, n, pos_);
    pos_ += n;
    ++reads_;
    return n;
  }
  std::size_t consumed() const { return pos_; }
  int reads() const { return reads_; }

 private:
  std::string text_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  int reads_ = 0;
};

// Records what is written ("\n" for a line end) and counts the flushes.
class RecordingOutput final : public ConsoleOutput {
 public:
  void write(std::string_view held) override { text += held; }
  void endLine() override {
    text += '\n';
    flush();
  }
  void flush() override { ++flushCount; }
  std::string text;
  int flushCount = 0;
};

// Keeps each write it is handed as one string. Takes at most `mostPerCall`
// bytes a call, and fails for good once `capacity` bytes are taken.
class RecordingSink final : public ByteSink {
 public:
  std::size_t write(const char* bytes, std::size_t size) override {
    const std::size_t n = std::min({size, mostPerCall, capacity - taken()});
    if (n == 0) return 0;
    writes.emplace_back(bytes, n);
    return n;
  }
  std::size_t taken() const {
    std::size_t sum = 0;
    for (const std::string& w : writes) sum += w.size();
    return sum;
  }
  std::string all() const {
    std::string bytes;
    for (const std::string& w : writes) bytes += w;
    return bytes;
  }
  std::vector<std::string> writes;
  std::size_t mostPerCall = std::numeric_limits<std::size_t>::max();
  std::size_t capacity = std::numeric_limits<std::size_t>::max();
};

// The console effects noted in `text` as "<locale>", "<colours>",
// "<size>", "<cls>" and "<key>", so that their order is checked together
// with the texts around them; keys come from a list, then -1 (no console).
// The key read flushes `shown`, as the platforms do.
class ScriptedPlatform final : public ConsolePlatform {
 public:
  ScriptedPlatform(std::string& text, std::deque<int> keys) : text_(text), keys_(std::move(keys)) {}
  void selectLocale() override { text_ += "<locale>"; }
  void run(ConsoleCommand command) override {
    text_ += command == ConsoleCommand::Colours ? "<colours>"
             : command == ConsoleCommand::Size  ? "<size>"
                                                : "<cls>";
  }
  int readKey(ConsoleOutput& shown) override {
    shown.flush();
    text_ += "<key>";
    if (keys_.empty()) return -1;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::string& text_;
  std::deque<int> keys_;
};

}  // namespace sloperconsole::testkit
