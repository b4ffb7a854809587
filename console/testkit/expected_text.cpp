/*
 * Puts a CR before each LF without checking for one, so "\r\n" becomes "\r\r\n".
 */
#include "expected_text.h"

namespace sloperconsole::testkit {

std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace sloperconsole::testkit
