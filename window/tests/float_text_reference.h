// A second rendering of the window's number-to-text rule, written apart
// from the program's: std::to_chars with 17 digits after the point gives
// the 18 significant digits, and the rounding to 4 is done on that string.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sloperwin::reference {

inline std::string floatToText(double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                               std::chars_format::scientific, 17);
  std::string digits;  // the 18 significant digits
  digits += buf[0];
  digits.append(buf + 2, 17);
  int exponent = std::atoi(std::string(buf + 20, r.ptr).c_str());  // of d1

  std::string four = digits.substr(0, 4);
  if (digits[4] >= '5') {
    int i = 3;
    while (i >= 0 && four[i] == '9') four[i--] = '0';
    if (i < 0) {
      four = "1000";
      ++exponent;
    } else {
      ++four[i];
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
  text += "E";
  const int x = e - 1;
  if (x < 0) text += "-";
  const std::string magnitude = std::to_string(std::abs(x));
  if (magnitude.size() < 2) text += "0";
  return text + magnitude;
}

}  // namespace sloperwin::reference
