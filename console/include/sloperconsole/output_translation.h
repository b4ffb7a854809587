// How the held Windows-1251 texts become the bytes that are written.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sloperconsole {

// A byte-by-byte translation of held text: every Windows-1251 byte has the
// byte sequence that stands for it on the way out.
class OutputTranslation {
 public:
  // For a file or a pipe: the bytes as held, each line feed as CR LF.
  static OutputTranslation heldWithCrLf();

  // For a terminal whose locale uses `charset` (an iconv name such as
  // "UTF-8" or "KOI8-R"), line feeds as they are. A character the charset
  // lacks becomes "?". When iconv does not know the charset, UTF-8 is used.
  // Example: fromCharset("UTF-8").apply("\xCE\xEC") == "Ом" in UTF-8.
  // Built only where iconv is (not on Windows).
  static OutputTranslation fromCharset(const char* charset);

  // A translation given byte by byte: `table[b]` is what the held byte b
  // becomes, line feed included.
  // Example: with table['\n'] == "\n\r", apply("a\n") gives "a\n\r".
  static OutputTranslation fromTable(std::array<std::string, 256> table);

  // Appends the translation of `held` to `out`.
  void apply(std::string_view held, std::string& out) const;

 private:
  std::array<std::string, 256> table_;
};

// The charset of the user's locale for terminal output.
//   localeName: the first non-empty of LC_ALL, LC_CTYPE, LANG ("" if none);
//   activeCodeset: nl_langinfo(CODESET) after the locale was selected, or
//   nullptr when selecting it failed.
// The plain C/POSIX locale gives UTF-8. A locale that could not be selected
// gives the codeset its name carries (ru_RU.KOI8-R -> KOI8-R), else UTF-8.
// Example: charsetForLocale("ru_RU.CP1251", "CP1251") == "CP1251".
std::string charsetForLocale(std::string_view localeName, const char* activeCodeset);

}  // namespace sloperconsole
