// The console program's streams, apart from the platform: bytes come from a
// ByteSource and go to a ConsoleOutput. The platform supplies both (a POSIX
// file descriptor, a Windows handle); tests supply plain strings.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace sloperconsole {

// A supply of typed bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes into `buffer`; returns how many were read,
  // or 0 at the end of the input (for now: a terminal may give more later).
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

// A text that the program writes unchanged, again and again: its held
// bytes (a '\n' in them is a line end) and its place in the list of such
// texts that an output is given to prepare (see BufferedOutput).
// Example: texts::kFixedTexts[texts::kRejection.index] is texts::kRejection.
struct FixedText {
  std::size_t index;
  std::string_view held;
};

// Where the program's texts go. Texts are held as Windows-1251 bytes; what
// reaches the user (translation, line-end form) and when is the
// implementation's: a terminal shows each line as it ends, a pipe or a
// file may get lines joined, but everything written is out once flush()
// returns.
class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  // Writes a held text; a '\n' inside it counts as a line end.
  virtual void write(std::string_view held) = 0;
  // Writes a fixed text: the same as writing each of its lines with
  // write() and ending it with endLine() (the last one only when the text
  // ends with '\n'). An output that prepared the text's bytes copies them.
  virtual void writeFixed(const FixedText& text);
  // Writes one line end; on a terminal or console it also flushes.
  virtual void endLine() = 0;
  // Puts everything written so far in front of the user.
  virtual void flush() = 0;
};

// The standard input as the number reader sees it: a buffered byte stream
// with one byte of look-ahead, tied to the output: whenever the buffer is
// empty and the source must be asked for more, the tied output is flushed
// first, so that a prompt is shown before the program waits, while lines
// already at hand are read without a flush. Memory stays bounded whatever
// the line length.
class ConsoleInput {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit ConsoleInput(ByteSource& source, ConsoleOutput* tie = nullptr);

  // The next byte (0..255) without taking it, or -1 at the end of the input.
  int peek() {
    if (next_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(*next_);
  }
  // Takes the byte that peek() showed; only after peek() gave a byte.
  void advance() { ++next_; }

  // The bytes read from the source and not yet taken, without asking the
  // source for more; skip(n) takes the first n of them (n <= their size).
  std::string_view atHand() const { return {next_, static_cast<std::size_t>(end_ - next_)}; }
  void skip(std::size_t n) { next_ += n; }

  // Discards bytes up to and including the next line feed; false when the
  // input ended first.
  bool discardLine() {
    if (next_ != end_) {
      const void* lf = std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_));
      if (lf != nullptr) {
        next_ = static_cast<const char*>(lf) + 1;
        return true;
      }
    }
    return discardLineAcrossReads();
  }

  // True once the source has reported its end and the state was not yet
  // cleared; clearEnd() lets the next read ask the source again.
  bool atEnd() const { return ended_; }
  void clearEnd() { ended_ = false; }

 private:
  bool refill();
  bool discardLineAcrossReads();

  ByteSource& source_;
  ConsoleOutput* tie_;
  std::unique_ptr<char[]> buffer_;  // not cleared: only bytes read are looked at
  const char* next_ = nullptr;  // the bytes at hand: [next_, end_) in buffer_
  const char* end_ = nullptr;
  bool ended_ = false;
};

}  // namespace sloperconsole
