#include "sloperconsole/translating_output.h"

#include <utility>

namespace sloperconsole {

TranslatingOutput::TranslatingOutput(ByteSink& sink, OutputTranslation translation,
                                     OutputBuffering buffering)
    : sink_(sink), translation_(std::move(translation)), buffering_(buffering) {}

void TranslatingOutput::write(std::string_view held) {
  if (failed_) return;
  translation_.apply(held, pending_);
  flushWhenFull();
}

void TranslatingOutput::endLine() {
  write("\n");
  if (buffering_ == OutputBuffering::AtLineEnds) flush();
}

void TranslatingOutput::writeRaw(std::string_view bytes) {
  if (failed_) return;
  pending_ += bytes;
  flushWhenFull();
}

void TranslatingOutput::setTranslation(OutputTranslation translation) {
  translation_ = std::move(translation);
}

void TranslatingOutput::flushWhenFull() {
  if (pending_.size() >= kBufferSize) flush();
}

void TranslatingOutput::flush() {
  std::size_t done = 0;
  while (!failed_ && done < pending_.size()) {
    const std::size_t n = sink_.write(pending_.data() + done, pending_.size() - done);
    if (n == 0) {
      failed_ = true;  // nobody reads any more; the dialogue goes on
    } else {
      done += n;
    }
  }
  pending_.clear();
}

}  // namespace sloperconsole
