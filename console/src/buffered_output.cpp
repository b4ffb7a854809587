/*
 * Collects translated bytes in one buffer and hands them to the sink when it is full, on flush()
 * and, with AtLineEnds, at line ends. The fixed texts are translated ahead, at construction and
 * again after a change of translation, so that writing one only copies finished bytes. All writing
 * shares failed_: once the sink returns 0, later output is dropped without an error.
 */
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

// cuts_ marks where each line of a text starts in ready_, plus the text's end: "a\nb" as the first
// text, with CR LF, gives 0, 3, 4. Offsets are kept, not pointers, since ready_ may reallocate
// while it grows.
void BufferedOutput::prepareFixedTexts() {
  ready_.clear();
  cuts_.clear();
  readyTexts_.clear();
  for (const FixedText& text : fixedTexts_) {
    ReadyText r{};
    r.held = text.held.data();
    r.heldSize = text.held.size();
    r.begin = ready_.size();
    r.firstCut = cuts_.size();
    cuts_.push_back(ready_.size());
    std::string_view rest = text.held;
    for (std::size_t lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
      translation_.apply(rest.substr(0, lf + 1), ready_);
      cuts_.push_back(ready_.size());
      rest.remove_prefix(lf + 1);
    }
    translation_.apply(rest, ready_);
    if (!rest.empty()) cuts_.push_back(ready_.size());
    r.lastCut = cuts_.size() - 1;
    r.size = ready_.size() - r.begin;
    r.endsLine = !text.held.empty() && text.held.back() == '\n';
    readyTexts_.push_back(r);
  }
  readyCount_ = readyTexts_.size();
}

void BufferedOutput::write(std::string_view held) {
  if (failed_) return;
  translation_.translate(held, [this](const char* bytes, std::size_t size) { put(bytes, size); });
}

void BufferedOutput::writeFixedSlowly(const FixedText& text) {
  const std::size_t i = text.index;
  // Matched by address and length, not by content: an equal text stored elsewhere is written line
  // by line instead.
  if (i >= readyTexts_.size() || readyTexts_[i].held != text.held.data() ||
      readyTexts_[i].heldSize != text.held.size()) {
    ConsoleOutput::writeFixed(text);  // not among the prepared ones
    return;
  }
  const ReadyText& r = readyTexts_[i];
  if (buffering_ == OutputBuffering::Full) {
    if (!failed_) put(ready_.data() + r.begin, r.size);
    return;
  }
  for (std::size_t j = r.firstCut; j < r.lastCut; ++j) {
    if (!failed_) put(ready_.data() + cuts_[j], cuts_[j + 1] - cuts_[j]);
    // An unfinished last line, such as a prompt, stays pending until a later flush.
    if (j + 1 < r.lastCut || r.endsLine) flush();  // a line end: the line is shown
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
  // The prepared bytes came from the old translation; bytes already pending keep it.
  prepareFixedTexts();
}

void BufferedOutput::putAcrossFlushes(const char* bytes, std::size_t size) {
  while (size > 0 && !failed_) {
    // flush() empties the buffer even on failure, so n is never 0 here.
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
    // The sink may take only part; the rest is offered again.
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
