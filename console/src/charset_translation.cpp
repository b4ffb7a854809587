// The translation for a terminal's charset, worked out with iconv.
#include "sloperconsole/output_translation.h"

#include <iconv.h>

#include <string>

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

OutputTranslation OutputTranslation::fromCharset(const char* charset) {
  iconv_t cd = iconv_open(charset, "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "CP1251");
  OutputTranslation t;
  for (int b = 0; b < 256; ++b) {
    t.table_[b] = cd == reinterpret_cast<iconv_t>(-1)
                      ? std::string(1, static_cast<char>(b))
                      : convertByte(cd, static_cast<unsigned char>(b));
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  t.table_['\n'] = "\n";  // the terminal itself returns the carriage
  return t;
}

}  // namespace sloperconsole
