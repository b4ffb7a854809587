#include "sloperconsole/posix_charsets.h"

#include <gtest/gtest.h>

#include <string>

namespace sloperconsole {
namespace {

// "Ом.\n" held in Windows-1251.
const std::string kHeld = "\xCE\xEC.\n";

TEST(CharsetTable, TerminalsGetTheLocaleCharset) {
  const struct {
    const char* charset;
    std::string expected;
  } cases[] = {
      {"UTF-8", "\xD0\x9E\xD0\xBC.\n"},  // О = U+041E, м = U+043C
      {"KOI8-R", "\xEF\xCD.\n"},
      {"CP1251", kHeld},
      {"ISO-8859-1", "??.\n"},         // no Cyrillic: the default character
      {"NO-SUCH-CHARSET", "\xD0\x9E\xD0\xBC.\n"},  // falls back to UTF-8
  };
  for (const auto& c : cases) {
    std::string out;
    charsetTranslation(c.charset).apply(kHeld, out);
    EXPECT_EQ(out, c.expected) << c.charset;
  }
  std::string all;
  charsetTranslation("UTF-8").apply("\xA8\xB8\xC0\xFF", all);
  EXPECT_EQ(all, "\xD0\x81\xD1\x91\xD0\x90\xD1\x8F");  // Ё ё А я
}

TEST(CharsetForLocale, NamesAndCodesets) {
  const struct {
    const char* name;
    const char* active;
    const char* expected;
  } cases[] = {
      {"", nullptr, "UTF-8"},
      {"C", "ANSI_X3.4-1968", "UTF-8"},
      {"POSIX", "ANSI_X3.4-1968", "UTF-8"},
      {"ru_RU.UTF-8", "UTF-8", "UTF-8"},
      {"ru_RU.KOI8-R", "KOI8-R", "KOI8-R"},
      {"ru_RU.CP1251", "CP1251", "CP1251"},
      {"ru_RU.KOI8-R@euro", nullptr, "KOI8-R"},  // not installed: from the name
      {"ru_RU.KOI8-R", "", "KOI8-R"},  // no codeset reported: from the name
      {"ru_RU", nullptr, "UTF-8"},
      {"ru_RU.", nullptr, "UTF-8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charsetForLocale(c.name, c.active), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace sloperconsole
