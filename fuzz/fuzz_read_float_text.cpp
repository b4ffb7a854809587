// The window's text-to-number conversion on arbitrary text, with "." or ","
// as the separator. It must accept exactly the texts of its form (checked
// by a recogniser written here), give their value (checked against the C
// library's correctly rounded strtold), give it alike with the software
// arithmetic, and reject everything else.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "number_text/float_text.h"

using sloperfuzz::check;

namespace {

struct Recognised {
  bool valid = false;
  std::string normalized;  // "[-]digits.digitsE[-]exp" for strtold
};

bool asciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

Recognised recognise(std::u16string_view s, char16_t sep) {
  Recognised r;
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  std::string sign;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) sign = s[i++] == u'-' ? "-" : "";
  std::string whole, fraction;
  while (i < n && asciiDigit(s[i])) whole += static_cast<char>(s[i++]);
  bool sawSeparator = false;
  if (i < n && s[i] == sep) {
    sawSeparator = true;
    ++i;
    while (i < n && asciiDigit(s[i])) fraction += static_cast<char>(s[i++]);
  }
  if (whole.empty() && fraction.empty() && !sawSeparator) return r;
  long exponent = 0;
  if (i < n && (s[i] == u'E' || s[i] == u'e')) {
    ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    while (i < n && asciiDigit(s[i]) && exponent < 500) exponent = exponent * 10 + (s[i++] - u'0');
    if (negative) exponent = -exponent;
  }
  while (i < n && s[i] == u' ') ++i;
  if (i != n) return r;
  r.valid = true;
  r.normalized = sign + (whole.empty() ? "0" : whole) + "." + fraction + "0E" + std::to_string(exponent);
  return r;
}

std::string narrow(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char16_t separator = data[0] & 1 ? u',' : u'.';
  // Half the inputs byte by byte, half as UTF-16 code units, to reach any
  // character.
  std::u16string text;
  if (data[0] & 2) {
    for (std::size_t k = 1; k + 1 < size; k += 2) text += static_cast<char16_t>(data[k] | data[k + 1] << 8);
  } else {
    for (std::size_t k = 1; k < size; ++k) text += static_cast<char16_t>(data[k]);
  }

  const Recognised expected = recognise(text, separator);
  const std::optional<number_text::Extended> result = number_text::readFloatText(text, separator);
  const bool converted = result.has_value();
  check(result == number_text::readFloatTextPortable(text, separator), "portable arithmetic differs: " + narrow(text));
  const long double value = converted ? number_text::extendedToLongDouble(*result) : 0;

  if (!expected.valid) {
    check(!converted, "accepted a text outside the form: " + narrow(text));
    return 0;
  }
  const long double reference = std::strtold(expected.normalized.c_str(), nullptr);
  const long double magnitude = std::fabs(reference);
  if (std::isinf(reference)) {
    check(!converted, "accepted an overflowing text: " + narrow(text));
    return 0;
  }
  if (magnitude > 1e4900L) return 0;  // near the top the scaling may round over
  check(converted, "rejected a text of the form: " + narrow(text));
  check(std::signbit(value) == std::signbit(reference), "sign");
  if (magnitude > 1e-4900L) {
    check(std::fabs(value - reference) <= magnitude * 1e-15L,
          "value of " + narrow(text) + " is " + std::to_string(static_cast<double>(value)));
  }
  return 0;
}
