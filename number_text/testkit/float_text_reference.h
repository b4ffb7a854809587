// A second rendering of the window's number-to-text rule, written apart
// from the program's: the C library's exact "%.17e" gives the 18
// significant digits, the rounding to 4 with halves up is done on that
// digit string, and the text is laid out from the digits.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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

  // Halves up: digit 5 and on at least 5000...0 carries into the fourth.
  std::string four = digits.substr(0, 4);
  if (digits[4] >= '5') {
    int i = 3;
    while (i >= 0 && four[static_cast<std::size_t>(i)] == '9') four[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      four = "1000";
      ++exponent;
    } else {
      ++four[static_cast<std::size_t>(i)];
    }
  }
  while (four.size() > 1 && four.back() == '0') four.pop_back();
  const int n = static_cast<int>(four.size());
  const int e = exponent + 1;  // value = 0.d1..dn * 10^e

  std::string text = value < 0 ? "-" : "";
  if (e >= -3 && e <= 4) {
    if (e > 0) {
      text += four.substr(0, static_cast<std::size_t>(std::min(n, e)));
      if (n < e) text.append(static_cast<std::size_t>(e - n), '0');
      if (n > e) text += separator + four.substr(static_cast<std::size_t>(e));
    } else {
      text += "0";
      text += separator;
      text.append(static_cast<std::size_t>(-e), '0');
      text += four;
    }
    return text;
  }
  text += four[0];
  if (n > 1) text += separator + four.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "E%s%02d", e - 1 < 0 ? "-" : "", std::abs(e - 1));
  return text + exponentText;
}

}  // namespace number_text::reference
