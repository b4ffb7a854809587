// Plain-string streams for the console core.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "sloperconsole/console_io.h"

namespace sloperconsole::testing {

// Serves a string, at most `chunk` bytes per read, then the end.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string text, std::size_t chunk = 7)
      : text_(std::move(text)), chunk_(chunk) {}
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

}  // namespace sloperconsole::testing
