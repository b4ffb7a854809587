// The byte table by which held Windows-1251 texts become the bytes that
// are written: for a file or a pipe, or built by a platform for its
// terminal or console (posix_charsets.h, windows_console.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace sloperconsole {

// A byte-by-byte translation of held text: every Windows-1251 byte has the
// byte sequence that stands for it on the way out. Each platform builds
// its console's table (iconv on POSIX, the code pages on Windows).
class TranslationTable {
 public:
  // For a file or a pipe: the bytes as held, each line feed as CR LF.
  static TranslationTable heldWithCrLf();

  // A translation given byte by byte: `table[b]` is what the held byte b
  // becomes, line feed included.
  // Example: with table['\n'] == "\n\r", apply("a\n") gives "a\n\r".
  static TranslationTable fromTable(std::array<std::string, 256> table);

  // Appends the translation of `held` to `out`.
  void apply(std::string_view held, std::string& out) const {
    translate(held, [&out](const char* bytes, std::size_t size) { out.append(bytes, size); });
  }

  // What the held byte b becomes. Example: heldWithCrLf().of('\n') == "\r\n".
  const std::string& of(unsigned char b) const { return table_[b]; }

  // Hands the translation of `held` to put(bytes, size) in pieces, in
  // order. Runs of bytes that stay as they are go as one piece.
  template <class Put>
  void translate(std::string_view held, Put&& put) const {
    const char* p = held.data();
    const char* const end = p + held.size();
    if (onlyChanged_ >= 0) {
      const std::string& changed = table_[static_cast<std::size_t>(onlyChanged_)];
      while (p != end) {
        const void* found = std::memchr(p, onlyChanged_, static_cast<std::size_t>(end - p));
        const char* const stop = found != nullptr ? static_cast<const char*>(found) : end;
        if (stop != p) put(p, static_cast<std::size_t>(stop - p));
        if (stop == end) break;
        put(changed.data(), changed.size());
        p = stop + 1;
      }
      return;
    }
    while (p != end) {
      const char* const run = p;
      while (p != end && unchanged_[static_cast<unsigned char>(*p)]) ++p;
      if (p != run) put(run, static_cast<std::size_t>(p - run));
      if (p != end) {
        const std::string& bytes = table_[static_cast<unsigned char>(*p++)];
        put(bytes.data(), bytes.size());
      }
    }
  }

 private:
  std::array<std::string, 256> table_;
  std::array<bool, 256> unchanged_{};  // table_[b] is the byte b itself
  // When exactly one byte is changed (a file's line feed): that byte, so
  // that the runs between can be found with memchr; else -1.
  int onlyChanged_ = -1;
};

}  // namespace sloperconsole
