#include "sloperconsole/output_translation.h"

#include <utility>

namespace sloperconsole {

OutputTranslation OutputTranslation::heldWithCrLf() {
  OutputTranslation t;
  for (int b = 0; b < 256; ++b) t.table_[b] = std::string(1, static_cast<char>(b));
  t.table_['\n'] = "\r\n";
  return t;
}

OutputTranslation OutputTranslation::fromTable(std::array<std::string, 256> table) {
  OutputTranslation t;
  t.table_ = std::move(table);
  return t;
}

void OutputTranslation::apply(std::string_view held, std::string& out) const {
  for (char c : held) out += table_[static_cast<unsigned char>(c)];
}

std::string charsetForLocale(std::string_view localeName, const char* activeCodeset) {
  const bool plainLocale = localeName.empty() || localeName == "C" || localeName == "POSIX";
  if (plainLocale) return "UTF-8";
  if (activeCodeset != nullptr && *activeCodeset != '\0') return activeCodeset;
  // Not installed: the codeset the name carries, as in ru_RU.KOI8-R@modifier.
  const std::size_t dot = localeName.find('.');
  if (dot == std::string_view::npos) return "UTF-8";
  std::string_view codeset = localeName.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  return codeset.empty() ? "UTF-8" : std::string(codeset);
}

}  // namespace sloperconsole
