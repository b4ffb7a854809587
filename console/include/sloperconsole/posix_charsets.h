// Terminal charsets on POSIX systems: the translation table of held texts
// for the charset of the user's locale, worked out with iconv, and that
// charset's name. (The Windows side's table is in windows_console.h.)
#pragma once

#include <string>
#include <string_view>

#include "sloperconsole/translation_table.h"

namespace sloperconsole {

// For a terminal whose locale uses `charset` (an iconv name such as "UTF-8"
// or "KOI8-R"), line feeds as they are. A character the charset lacks
// becomes "?". When iconv does not know the charset, UTF-8 is used.
// Example: charsetTranslation("UTF-8").apply("\xCE\xEC", out) appends "Ом"
// in UTF-8.
TranslationTable charsetTranslation(const char* charset);

// The charset of the user's locale for terminal output.
//   localeName: the first non-empty of LC_ALL, LC_CTYPE, LANG ("" if none);
//   activeCodeset: nl_langinfo(CODESET) after the locale was selected, or
//   nullptr when selecting it failed.
// The plain C/POSIX locale gives UTF-8. A locale that could not be selected
// gives the codeset its name carries (ru_RU.KOI8-R -> KOI8-R), else UTF-8.
// Example: charsetForLocale("ru_RU.CP1251", "CP1251") == "CP1251".
std::string charsetForLocale(std::string_view localeName, const char* activeCodeset);

}  // namespace sloperconsole
