#include "sloperconsole/buffered_output.h"

#include <algorithm>
#include <utility>

namespace sloperconsole {

BufferedOutput::BufferedOutput(ByteSink& sink, TranslationTable translation,
                               OutputBuffering buffering, std::span<const FixedText> fixedTexts)
    : sink_(sink),
      translation_(std::move(translation)),
      buffering_(buffering),
      buffer_(new char[kBufferSize]),
      fixedTexts_(fixedTexts) {
  prepareFixedTexts();
}

void BufferedOutput::prepareFixedTexts() {
  ready_.clear();
  cuts_.clear();
  firstCut_.clear();
  endsLine_.clear();
  for (const FixedText& text : fixedTexts_) {
    firstCut_.push_back(cuts_.size());
    cuts_.push_back(ready_.size());
    std::string_view rest = text.held;
    for (std::size_t lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
      translation_.apply(rest.substr(0, lf + 1), ready_);
      cuts_.push_back(ready_.size());
      rest.remove_prefix(lf + 1);
    }
    translation_.apply(rest, ready_);
    if (!rest.empty()) cuts_.push_back(ready_.size());
    endsLine_.push_back(!text.held.empty() && text.held.back() == '\n');
  }
  firstCut_.push_back(cuts_.size());
}

void BufferedOutput::write(std::string_view held) {
  if (failed_) return;
  translation_.translate(held, [this](const char* bytes, std::size_t size) { put(bytes, size); });
}

void BufferedOutput::writeFixed(const FixedText& text) {
  const std::size_t i = text.index;
  if (i >= fixedTexts_.size() || fixedTexts_[i].held.data() != text.held.data() ||
      fixedTexts_[i].held.size() != text.held.size()) {
    ConsoleOutput::writeFixed(text);  // not among the prepared ones
    return;
  }
  const std::size_t first = firstCut_[i];
  const std::size_t last = firstCut_[i + 1] - 1;  // the cut at the text's end
  if (buffering_ == OutputBuffering::Full) {
    if (!failed_) put(ready_.data() + cuts_[first], cuts_[last] - cuts_[first]);
    return;
  }
  for (std::size_t j = first; j < last; ++j) {
    if (!failed_) put(ready_.data() + cuts_[j], cuts_[j + 1] - cuts_[j]);
    if (j + 1 < last || endsLine_[i]) flush();  // a line end: the line is shown
  }
}

void BufferedOutput::endLine() {
  if (!failed_) {
    const std::string& lineEnd = translation_.of('\n');
    put(lineEnd.data(), lineEnd.size());
  }
  if (buffering_ == OutputBuffering::AtLineEnds) flush();
}

void BufferedOutput::writeRaw(std::string_view bytes) {
  if (failed_) return;
  put(bytes.data(), bytes.size());
}

void BufferedOutput::setTranslation(TranslationTable translation) {
  translation_ = std::move(translation);
  prepareFixedTexts();
}

void BufferedOutput::putAcrossFlushes(const char* bytes, std::size_t size) {
  while (size > 0 && !failed_) {
    if (used_ == kBufferSize) flush();
    const std::size_t n = std::min(size, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, bytes, n);
    used_ += n;
    bytes += n;
    size -= n;
  }
}

void BufferedOutput::flush() {
  std::size_t done = 0;
  while (!failed_ && done < used_) {
    const std::size_t n = sink_.write(buffer_.get() + done, used_ - done);
    if (n == 0) {
      failed_ = true;  // nobody reads any more; the dialogue goes on
    } else {
      done += n;
    }
  }
  used_ = 0;
}

}  // namespace sloperconsole
