/*
 * Translates text first and buffers the result, so the buffer holds bytes ready for the sink. The
 * first write the sink refuses sets failed_, after which output is dropped silently and callers
 * carry on.
 */
#include "sloperconsole/translating_output.h"

#include <algorithm>
#include <utility>

namespace sloperconsole {

TranslatingOutput::TranslatingOutput(ByteSink& sink, OutputTranslation translation,
                                     OutputBuffering buffering)
    : sink_(sink),
      translation_(std::move(translation)),
      buffering_(buffering),
      buffer_(new char[kBufferSize]) {}

void TranslatingOutput::write(std::string_view held) {
  if (failed_) return;
  translation_.translate(held, [this](const char* bytes, std::size_t size) { put(bytes, size); });
}

void TranslatingOutput::endLine() {
  if (!failed_) {
    const std::string& lineEnd = translation_.of('\n');
    put(lineEnd.data(), lineEnd.size());
  }
  if (buffering_ == OutputBuffering::AtLineEnds) flush();
}

void TranslatingOutput::writeRaw(std::string_view bytes) {
  if (failed_) return;
  put(bytes.data(), bytes.size());
}

// Affects later text only; bytes already in the buffer keep the old translation.
void TranslatingOutput::setTranslation(OutputTranslation translation) {
  translation_ = std::move(translation);
}

void TranslatingOutput::putAcrossFlushes(const char* bytes, std::size_t size) {
  while (size > 0 && !failed_) {
    // A flush empties the buffer even when it fails, so there is room afterwards. With 3 bytes
    // free, a 10-byte piece goes in as 3, a flush, then 7.
    if (used_ == kBufferSize) flush();
    const std::size_t n = std::min(size, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, bytes, n);
    used_ += n;
    bytes += n;
    size -= n;
  }
}

void TranslatingOutput::flush() {
  std::size_t done = 0;
  while (!failed_ && done < used_) {
    const std::size_t n = sink_.write(buffer_.get() + done, used_ - done);
    if (n == 0) {
      failed_ = true;  // nobody reads any more; the dialogue goes on
    } else {
      // The sink may take less than offered: of 10 bytes it might take 4, and the next call offers
      // the other 6.
      done += n;
    }
  }
  used_ = 0;
}

}  // namespace sloperconsole
