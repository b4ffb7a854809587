/*
 * Converts UTF-8 test texts with iconv in one call, turning failures into exceptions.
 */
#include "expected_text.h"

#include <iconv.h>

#include <stdexcept>
#include <utility>

namespace sloperconsole::testkit {

std::string toWindows1251(std::string utf8) { return encode(std::move(utf8), "CP1251"); }

std::string encode(std::string utf8, const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  // Four output bytes per input byte are reserved, then the unused tail is cut off: "Ом" has 4
  // bytes, gets 16 and keeps 2 in Windows-1251.
  std::string out(utf8.size() * 4, '\0');
  char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  // Closed before the result is checked, so the throw leaks no descriptor.
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv");
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace sloperconsole::testkit
