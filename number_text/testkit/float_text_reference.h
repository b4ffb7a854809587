// A second rendering of the window's number-to-text rule, written apart
// from the program's: the C library's exact "%.17e" gives the 18
// significant digits, the rounding to kSignificantDigits (4) with halves up
// is done on that digit string, and the text is laid out from the digits.
// Only the digit count is taken from the program (float_text.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "number_text/float_text.h"

namespace number_text::reference {

inline std::string floatToText(double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  // "d.ddddddddddddddddde[+-]xx"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
  std::string digits(1, buf[0]);  // the 18 significant digits
  digits.append(buf + 2, 17);
  int exponent = std::atoi(buf + 20);  // of d1

  // Halves up: the digits after the kept ones at least 5000...0 carry into
  // the last kept one.
  constexpr auto count = static_cast<std::size_t>(kSignificantDigits);
  std::string rounded = digits.substr(0, count);
  if (digits[count] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && rounded[static_cast<std::size_t>(i)] == '9') rounded[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      rounded = '1' + std::string(count - 1, '0');
      ++exponent;
    } else {
      ++rounded[static_cast<std::size_t>(i)];
    }
  }
  while (rounded.size() > 1 && rounded.back() == '0') rounded.pop_back();
  const int n = static_cast<int>(rounded.size());
  const int e = exponent + 1;  // value = 0.d1..dn * 10^e

  std::string text = value < 0 ? "-" : "";
  if (e >= -3 && e <= kSignificantDigits) {
    if (e > 0) {
      text += rounded.substr(0, static_cast<std::size_t>(std::min(n, e)));
      if (n < e) text.append(static_cast<std::size_t>(e - n), '0');
      if (n > e) text += separator + rounded.substr(static_cast<std::size_t>(e));
    } else {
      text += "0";
      text += separator;
      text.append(static_cast<std::size_t>(-e), '0');
      text += rounded;
    }
    return text;
  }
  text += rounded[0];
  if (n > 1) text += separator + rounded.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "E%s%02d", e - 1 < 0 ? "-" : "", std::abs(e - 1));
  return text + exponentText;
}

}  // namespace number_text::reference
