#include "sloperconsole/console_io.h"

#include <cstring>

namespace sloperconsole {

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

bool ConsoleInput::discardLine() {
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
