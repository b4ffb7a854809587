/*
 * Converts UTF-8 to Windows-1251 by way of UTF-16, throwing if either step fails.
 */
#include "expected_text.h"

#include <windows.h>

#include <stdexcept>

namespace sloperconsole::testkit {

std::string toWindows1251(std::string utf8) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text returns early.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // UTF-16 never needs more units than UTF-8 has bytes: "Ом" takes 2 units for 4 bytes.
  std::wstring wide(utf8.size(), L'\0');
  const int wideCount =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), size);
  if (wideCount <= 0) throw std::runtime_error("MultiByteToWideChar");
  std::string out(static_cast<std::size_t>(wideCount), '\0');
  BOOL usedDefault = FALSE;
  const int count = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide.data(), wideCount,
                                        out.data(), wideCount, nullptr, &usedDefault);
  // A character without a Windows-1251 byte sets usedDefault instead of failing the call.
  if (count <= 0 || usedDefault) throw std::runtime_error("WideCharToMultiByte");
  out.resize(static_cast<std::size_t>(count));
  return out;
}

}  // namespace sloperconsole::testkit
