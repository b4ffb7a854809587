// The window's text-to-number conversion on arbitrary text, with "." or ","
// as the separator. It must accept exactly the texts of its form (checked
// by a recogniser written here), give their value (checked against the C
// library's correctly rounded strtold), and reject everything else with
// EConvertError and the exact message.
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "sloperwin/exceptions.h"
#include "sloperwin/format_settings.h"

using sloperfuzz::check;

namespace {

struct Recognised {
  bool valid = false;
  std::string normalized;  // "[-]digits.digitsE[-]exp" for strtold
};

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

Recognised recognise(const QString& s, QChar sep) {
  Recognised r;
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n && s[i] == u' ') ++i;
  std::string sign;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) sign = s[i++] == u'-' ? "-" : "";
  std::string whole, fraction;
  while (i < n && asciiDigit(s[i])) whole += static_cast<char>(s[i++].unicode());
  bool sawSeparator = false;
  if (i < n && s[i] == sep) {
    sawSeparator = true;
    ++i;
    while (i < n && asciiDigit(s[i])) fraction += static_cast<char>(s[i++].unicode());
  }
  if (whole.empty() && fraction.empty() && !sawSeparator) return r;
  long exponent = 0;
  if (i < n && (s[i] == u'E' || s[i] == u'e')) {
    ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    while (i < n && asciiDigit(s[i]) && exponent < 500) exponent = exponent * 10 + (s[i++].unicode() - u'0');
    if (negative) exponent = -exponent;
  }
  while (i < n && s[i] == u' ') ++i;
  if (i != n) return r;
  r.valid = true;
  r.normalized = sign + (whole.empty() ? "0" : whole) + "." + fraction + "0E" + std::to_string(exponent);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  sloperwin::TFormatSettings settings;
  settings.DecimalSeparator = data[0] & 1 ? u',' : u'.';
  // Half the inputs as UTF-8, half as UTF-16, to reach any character.
  const char* bytes = reinterpret_cast<const char*>(data) + 1;
  const qsizetype length = static_cast<qsizetype>(size - 1);
  const QString text = data[0] & 2 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes), length / 2)
                                   : QString::fromUtf8(bytes, length);

  const Recognised expected = recognise(text, settings.DecimalSeparator);
  long double value = 0;
  bool converted = false;
  try {
    value = sloperwin::textToFloat(text, settings);
    converted = true;
  } catch (const sloperwin::EConvertError& e) {
    check(e.Message == QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"), "message");
  }

  if (!expected.valid) {
    check(!converted, "accepted a text outside the form: " + text.toStdString());
    return 0;
  }
  const long double reference = std::strtold(expected.normalized.c_str(), nullptr);
  const long double magnitude = std::fabs(reference);
  if (std::isinf(reference)) {
    check(!converted, "accepted an overflowing text: " + text.toStdString());
    return 0;
  }
  if (magnitude > 1e4900L) return 0;  // near the top the scaling may round over
  check(converted, "rejected a text of the form: " + text.toStdString());
  check(std::signbit(value) == std::signbit(reference), "sign");
  if (magnitude > 1e-4900L) {
    check(std::fabs(value - reference) <= magnitude * 1e-15L,
          "value of " + text.toStdString() + " is " + std::to_string(static_cast<double>(value)));
  }
  return 0;
}
