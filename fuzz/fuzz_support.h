// Small helpers shared by the fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sloperconsole/console_io.h"

namespace sloperfuzz {

// Stops the run with a message: the fuzzer keeps the input that did it.
[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "property violated: %s\n", what.c_str());
  std::abort();
}

inline void check(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

// Serves a byte string in reads of a chosen size, then the end.
class BytesSource final : public sloperconsole::ByteSource {
 public:
  BytesSource(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk ? chunk : 1) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    std::size_t n = bytes_.size() - pos_;
    if (n > chunk_) n = chunk_;
    if (n > capacity) n = capacity;
    bytes_.copy(buffer, n, pos_);
    pos_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
};

}  // namespace sloperfuzz
