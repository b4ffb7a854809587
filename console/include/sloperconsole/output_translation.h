// How the held Windows-1251 texts become the bytes that are written.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sloperconsole {

// A byte-by-byte translation of held text: every Windows-1251 byte has the
// byte sequence that stands for it on the way out. Each platform builds
// its console's table (iconv on POSIX, the code pages on Windows).
class OutputTranslation {
 public:
  // For a file or a pipe: the bytes as held, each line feed as CR LF.
  static OutputTranslation heldWithCrLf();

  // A translation given byte by byte: `table[b]` is what the held byte b
  // becomes, line feed included.
  // Example: with table['\n'] == "\n\r", apply("a\n") gives "a\n\r".
  static OutputTranslation fromTable(std::array<std::string, 256> table);

  // Appends the translation of `held` to `out`. Runs of bytes that stay
  // as they are are copied whole.
  void apply(std::string_view held, std::string& out) const;

 private:
  std::array<std::string, 256> table_;
  std::array<bool, 256> unchanged_{};  // table_[b] is the byte b itself
};

}  // namespace sloperconsole
