// Expected texts of the tests are written in UTF-8 and converted to
// Windows-1251 by the system's own converter, independently of the
// program's compile-time transcoding.
#pragma once

#include <string>
#include <string_view>

namespace sloperconsole::testkit {

// The Windows-1251 bytes of a UTF-8 text; throws std::runtime_error when a
// character has no such byte or the text is no UTF-8.
// Example: toWindows1251("Ом") == "\xCE\xEC".
std::string toWindows1251(std::string utf8);

// The bytes of a UTF-8 text in any charset iconv knows (POSIX builds only).
// Example: encode("Ом", "KOI8-R") == "\xEF\xCD".
std::string encode(std::string utf8, const char* charset);

// The text with each line feed as CR LF: what a file or a pipe receives of
// held text, and what a terminal shows of a line feed.
// Example: withCrLf("a\nb\n") == "a\r\nb\r\n".
std::string withCrLf(std::string_view text);

}  // namespace sloperconsole::testkit
