/*
 * Splits fixed texts into lines for an output, and refills the input buffer from its source,
 * flushing the tied output first so that a prompt shows before the wait.
 */
#include "sloperconsole/console_io.h"

#include <cstring>

namespace sloperconsole {

void ConsoleOutput::writeFixed(const FixedText& text) {
  std::string_view rest = text.held;
  for (std::size_t lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
    if (lf > 0) write(rest.substr(0, lf));
    endLine();
    rest.remove_prefix(lf + 1);
  }
  if (!rest.empty()) write(rest);
}

ConsoleInput::ConsoleInput(ByteSource& source, ConsoleOutput* tie)
    : source_(source), tie_(tie), buffer_(new char[kBufferSize]) {
  next_ = end_ = buffer_.get();
}

// Overwrites the buffer, so call it only when next_ == end_, or unread bytes are lost.
bool ConsoleInput::refill() {
  if (ended_) return false;
  if (tie_ != nullptr) tie_->flush();  // the read below may wait
  const std::size_t got = source_.read(buffer_.get(), kBufferSize);
  next_ = buffer_.get();
  end_ = next_ + got;
  if (got == 0) ended_ = true;
  return got != 0;
}

bool ConsoleInput::discardLineAcrossReads() {
  for (;;) {
    if (next_ == end_ && !refill()) return false;
    const void* lf = std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_));
    if (lf != nullptr) {
      next_ = static_cast<const char*>(lf) + 1;
      return true;
    }
    // No line feed here: everything buffered belongs to the discarded line.
    next_ = end_;
  }
}

}  // namespace sloperconsole
