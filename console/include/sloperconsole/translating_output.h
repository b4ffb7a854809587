// The console program's standard output on every platform: held texts are
// translated, kept as pending bytes and handed to the platform's ByteSink.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "sloperconsole/console_io.h"
#include "sloperconsole/output_translation.h"

namespace sloperconsole {

// Where the bytes of a TranslatingOutput end up: a POSIX file descriptor, a
// Win32 handle, a test's record.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes some of the `size` (> 0) bytes at `bytes`; returns how many, at
  // least 1, or 0 when the sink has failed for good (no reader any more,
  // closed, no such stream). An interrupted write is retried inside.
  virtual std::size_t write(const char* bytes, std::size_t size) = 0;
};

// When pending bytes are written.
enum class OutputBuffering {
  // A terminal or console: every line end writes, so each line is shown
  // as soon as it is finished.
  AtLineEnds,
  // A file or a pipe: bytes wait until flush() or until kBufferSize of
  // them fill the buffer. Whoever waits for input or a key flushes first.
  Full,
};

// A ConsoleOutput that owns the translation, the pending bytes and the
// failure state; the platform supplies only the sink. Once the sink has
// failed, everything further is dropped and the program goes on.
//
// Example: with heldWithCrLf() and Full buffering, write("a\n") then
// endLine() hands nothing to the sink; flush() then writes "a\r\n\r\n" once.
class TranslatingOutput final : public ConsoleOutput {
 public:
  // The most bytes held: a full buffer is written whatever the buffering.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  TranslatingOutput(ByteSink& sink, OutputTranslation translation, OutputBuffering buffering);

  void write(std::string_view held) override;
  void endLine() override;
  void flush() override;

  // Writes bytes that need no translation (terminal control sequences).
  void writeRaw(std::string_view bytes);
  void setTranslation(OutputTranslation translation);
  // True once the sink has failed; nothing more reaches it then.
  bool failed() const { return failed_; }

 private:
  // Appends bytes to the pending ones, writing them whenever the buffer
  // is full.
  void put(const char* bytes, std::size_t size) {
    if (size <= kBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, bytes, size);
      used_ += size;
    } else {
      putAcrossFlushes(bytes, size);
    }
  }
  void putAcrossFlushes(const char* bytes, std::size_t size);

  ByteSink& sink_;
  OutputTranslation translation_;
  OutputBuffering buffering_;
  bool failed_ = false;
  std::unique_ptr<char[]> buffer_;  // the pending bytes: the first used_
  std::size_t used_ = 0;
};

}  // namespace sloperconsole
