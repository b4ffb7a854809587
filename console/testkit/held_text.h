// Comparing the console's held texts (Windows-1251 bytes) in the tests so
// that a failure shows them as text: Cyrillic letters as letters, the
// control characters as escapes, and where the two first differ.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace sloperconsole::testkit {

// `held` as readable UTF-8: Windows-1251's letters as letters, tabs, line
// ends and other control bytes as \t, \r, \n and \xNN. Example:
// "\xCE\xEC.\r\n" -> "Ом.\r\n" (the backslashes written out).
inline std::string readableHeld(const std::string& held) {
  std::string out;
  const auto utf8 = [&out](unsigned code) {
    if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
  };
  for (const char c : held) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else if (byte >= 0xC0) {
      utf8(0x410 + (byte - 0xC0u));  // А..я
    } else if (byte == 0xA8 || byte == 0xB8) {
      utf8(byte == 0xA8 ? 0x401 : 0x451);  // Ё, ё
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    }
  }
  return out;
}

// For EXPECT_PRED_FORMAT2: the held texts `actual` and `expected` are the
// same bytes.
inline ::testing::AssertionResult HeldTextEq(const char* actualExpression, const char* expectedExpression,
                                             const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t first = 0;
  while (first < actual.size() && first < expected.size() && actual[first] == expected[first]) ++first;
  std::size_t line = 1;
  for (std::size_t i = 0; i < first; ++i) line += actual[i] == '\n' ? 1 : 0;
  const auto from = [first](const std::string& text) { return readableHeld(text.substr(first, 60)); };
  return ::testing::AssertionFailure()
         << actualExpression << " and " << expectedExpression << " differ at byte " << first << ", line " << line
         << "\n  " << actualExpression << ": \"" << readableHeld(actual) << "\"\n  " << expectedExpression << ": \""
         << readableHeld(expected) << "\"\n  from there: \"" << from(actual) << "\" against \"" << from(expected)
         << "\"";
}

}  // namespace sloperconsole::testkit
