// The console program's standard output on every platform: held texts are
// translated, kept as pending bytes and handed to the platform's ByteSink.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sloperconsole/console_io.h"
#include "sloperconsole/translation_table.h"

namespace sloperconsole {

// Where the bytes of a BufferedOutput end up: a POSIX file descriptor, a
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
// The fixed texts it is given are translated whenever its translation is
// set (at construction, and by setTranslation), and each writeFixed() of
// one of them then copies its ready bytes; on a terminal the copy still
// writes at each of its line ends. Any other text is translated as it is
// written.
//
// Example: with heldWithCrLf() and Full buffering, write("a\n") then
// endLine() hands nothing to the sink; flush() then writes "a\r\n\r\n" once.
class BufferedOutput final : public ConsoleOutput {
 public:
  // The most bytes held: a full buffer is written whatever the buffering.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // `fixedTexts[i].index` must be i; the list must outlive the output.
  BufferedOutput(ByteSink& sink, TranslationTable translation, OutputBuffering buffering,
                 std::span<const FixedText> fixedTexts = {});

  void write(std::string_view held) override;
  void writeFixed(const FixedText& text) override {
    if (text.index < readyCount_ && buffering_ == OutputBuffering::Full && !failed_) {
      const ReadyText& r = readyTexts_[text.index];
      if (r.held == text.held.data() && r.heldSize == text.held.size() &&
          r.size <= kBufferSize - used_) {
        char* const to = buffer_.get() + used_;
        used_ += r.size;
        std::memcpy(to, ready_.data() + r.begin, r.size);  // the last step: nothing to keep
        return;
      }
    }
    writeFixedSlowly(text);
  }
  void endLine() override;
  void flush() override;

  // Writes bytes that need no translation (terminal control sequences).
  void writeRaw(std::string_view bytes);
  // Translates every text from now on, the fixed ones at once.
  void setTranslation(TranslationTable translation);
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
  void prepareFixedTexts();
  // writeFixed() on a terminal, near a full buffer, after a failure, or of
  // a text not prepared.
  void writeFixedSlowly(const FixedText& text);

  ByteSink& sink_;
  TranslationTable translation_;
  OutputBuffering buffering_;
  bool failed_ = false;
  std::unique_ptr<char[]> buffer_;  // the pending bytes: the first used_
  std::size_t used_ = 0;

  // The fixed texts, and their translations one after another in ready_.
  // Fixed text i is ready_[cuts_[r.firstCut], cuts_[r.lastCut]) for
  // r = readyTexts_[i]; its lines are those between successive cuts, each
  // of them but its last ending with a line end, the last one too when
  // r.endsLine.
  struct ReadyText {
    const char* held;  // the text prepared, to tell it from any other
    std::size_t heldSize;
    std::size_t begin;  // cuts_[firstCut], and its size: the whole text
    std::size_t size;
    std::size_t firstCut;
    std::size_t lastCut;
    bool endsLine;
  };
  std::span<const FixedText> fixedTexts_;
  std::string ready_;
  std::vector<std::size_t> cuts_;
  std::vector<ReadyText> readyTexts_;
  std::size_t readyCount_ = 0;  // readyTexts_.size()
};

}  // namespace sloperconsole
