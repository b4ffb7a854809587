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
    : source_(source), tie_(tie), buffer_(new char[kBufferSize]) {}

bool ConsoleInput::refill() {
  if (ended_) return false;
  if (tie_ != nullptr) tie_->flush();  // the read below may wait
  pos_ = 0;
  end_ = source_.read(buffer_.get(), kBufferSize);
  if (end_ == 0) ended_ = true;
  return end_ != 0;
}

bool ConsoleInput::discardLineAcrossReads() {
  for (;;) {
    if (pos_ == end_ && !refill()) return false;
    const void* lf = std::memchr(buffer_.get() + pos_, '\n', end_ - pos_);
    if (lf != nullptr) {
      pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.get()) + 1;
      return true;
    }
    pos_ = end_;
  }
}

}  // namespace sloperconsole
