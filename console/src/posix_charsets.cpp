#include "sloperconsole/posix_charsets.h"

#include <iconv.h>

#include <array>
#include <utility>

namespace sloperconsole {
namespace {

// One Windows-1251 byte through iconv; "?" where the target lacks it or the
// byte is unassigned (0x98).
std::string convertByte(iconv_t cd, unsigned char byte) {
  char in = static_cast<char>(byte);
  char buffer[16];
  char* inPtr = &in;
  std::size_t inLeft = 1;
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial shift state
  const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  if (r == static_cast<std::size_t>(-1)) return "?";
  // Finish any shift sequence of a stateful target.
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  return std::string(buffer, static_cast<std::size_t>(outPtr - buffer));
}

}  // namespace

TranslationTable charsetTranslation(const char* charset) {
  iconv_t cd = iconv_open(charset, "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "CP1251");
  std::array<std::string, 256> table;
  for (int b = 0; b < 256; ++b) {
    table[b] = cd == reinterpret_cast<iconv_t>(-1) ? std::string(1, static_cast<char>(b))
                                                   : convertByte(cd, static_cast<unsigned char>(b));
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  table['\n'] = "\n";  // the terminal itself returns the carriage
  return TranslationTable::fromTable(std::move(table));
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
