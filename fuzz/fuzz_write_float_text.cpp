// The window's number-to-text conversion on any double, with "." or ","
// as the separator, against the second rendering kept with the window's
// tests; and its text read back by the text-to-number conversion is the
// value to its kSignificantDigits significant digits.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "float_text_reference.h"
#include "fuzz_support.h"
#include "number_text/float_text.h"

using sloperfuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + sizeof(double)) return 0;
  const char separator = data[0] & 1 ? ',' : '.';
  double value = 0;
  std::memcpy(&value, data + 1, sizeof value);

  const number_text::FloatText text = number_text::writeFloatText(value, static_cast<char16_t>(separator));
  std::string narrow;
  for (const char16_t c : text.view()) narrow += static_cast<char>(c);
  const std::string want = number_text::reference::floatToText(value, separator);
  check(narrow == want, "text " + narrow + ", want " + want);

  if (std::isfinite(value) && value != 0) {
    const auto back = number_text::readFloatText(text.view(), static_cast<char16_t>(separator));
    check(back.has_value(), "read back");
    const long double backValue = number_text::extendedToLongDouble(*back);
    // Half a unit of the last digit, relative to the smallest magnitude of
    // that exponent: 0.5 * 10^(1 - digits), a little more for the reading's
    // own rounding.
    const long double tolerance = 0.50001L * std::pow(10.0L, 1 - number_text::kSignificantDigits);
    check(std::fabs(backValue - value) <= std::fabs(static_cast<long double>(value)) * tolerance, "read back");
  }
  return 0;
}
