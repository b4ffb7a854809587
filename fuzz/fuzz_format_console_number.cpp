// formatConsoleNumber on any double, against an independent rendering: the
// exact decimal expansion from the C library's printf, rounded half up to
// six digits here, laid out by the rules of the report.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "sloperconsole/console_number.h"

using sloperfuzz::check;

namespace {

std::string expectedText(double v) {
  if (v == 0) return "0";
  if (std::isnan(v)) return "nan";
  std::string sign = std::signbit(v) ? "-" : "";
  if (std::isinf(v)) return sign + "inf";
  // %.800e prints every digit of the exact binary value.
  static char exact[900];
  std::snprintf(exact, sizeof exact, "%.800e", std::fabs(v));
  std::string digits;
  digits += exact[0];
  digits.append(exact + 2, 5);
  const char* e = std::strchr(exact, 'e');
  int x = std::atoi(e + 1);
  if (exact[7] >= '5') {  // seventh digit: halves and above go up
    int i = 5;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits = "100000";
      ++x;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (x < -4 || x >= 6) {
    std::string t = sign + digits.substr(0, 1);
    if (digits.size() > 1) t += "." + digits.substr(1);
    char exp[8];
    std::snprintf(exp, sizeof exp, "e%c%03d", x < 0 ? '-' : '+', std::abs(x));
    return t + exp;
  }
  if (x < 0) return sign + "0." + std::string(static_cast<std::size_t>(-x - 1), '0') + digits;
  const std::size_t whole = static_cast<std::size_t>(x) + 1;
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double v = 0;
  std::memcpy(&v, data, sizeof v);
  const std::string text = sloperconsole::formatConsoleNumber(v);
  check(text == expectedText(v), "text of " + std::to_string(v) + ": " + text);
  if (std::isfinite(v) && v != 0) {
    // Read back, the text is within half a unit of its sixth digit. That
    // digit's power of ten is the value's, or the next one up where the
    // rounding carried into it: read off the text alone, it would be one
    // too low for a text read back just below a power of ten (a subnormal
    // 1.0000038e-312 gives "1e-312", read back as 9.99999...e-313).
    const double back = std::strtod(text.c_str(), nullptr);
    const int x = static_cast<int>(
        std::max(std::floor(std::log10(std::fabs(v))), std::floor(std::log10(std::fabs(back)))));
    check(std::fabs(back - v) <= 0.5000001 * std::pow(10.0, x - 5) || std::isinf(back), "read back");
  }
  return 0;
}
