#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sloperwin/exceptions.h"
#include "sloperwin/format_settings.h"

namespace sloperwin {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int digitValue(QChar c) { return c.unicode() - u'0'; }

// More significant digits than this cannot change the 64-bit significand
// (beyond the rounding of the last gathered digit), and stopping here keeps
// the gathered number far from overflow however long the text is.
constexpr int kGatheredDigits = 40;

// Largest power of ten applied in one step; 10^4096 is well inside the
// extended range, so a step never overflows by itself.
constexpr std::int64_t kLargestStep = 4096;

// 10^(2^i), each the literal's correctly rounded extended value.
constexpr std::array<long double, 13> kBinaryPowers = {
    1e1L,   1e2L,   1e4L,    1e8L,    1e16L,   1e32L,  1e64L,
    1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

// 10^n for 0 <= n <= kLargestStep. Exact up to 10^27.
long double powerOfTen(std::int64_t n) {
  long double power = 1.0L;
  for (std::size_t bit = 0; n != 0; ++bit, n >>= 1) {
    if ((n & 1) != 0) power *= kBinaryPowers[bit];
  }
  return power;
}

// value * 10^exponent, in steps that each stay inside the extended range.
long double scaleByPowerOfTen(long double value, std::int64_t exponent) {
  const bool down = exponent < 0;
  std::int64_t remaining = down ? -exponent : exponent;
  while (remaining > 0 && value != 0 && !std::isinf(value)) {
    const std::int64_t step = remaining < kLargestStep ? remaining : kLargestStep;
    const long double power = powerOfTen(step);
    value = down ? value / power : value * power;
    remaining -= step;
  }
  return value;
}

EConvertError notAFloat(const QString& text) {
  return EConvertError(u'\'' + text + QStringLiteral("' is not a valid floating point value"));
}

// 4 significant digits of a finite, non-zero magnitude, rounded halves up
// on its first 18 significant digits, with the decimal exponent e such that
// the magnitude is about 0.d1d2d3d4 * 10^e.
struct FourDigits {
  std::array<char, 4> digits{};
  int count = 0;  // without trailing zeros, 1..4
  int exponent = 0;
};

FourDigits roundToFourDigits(double magnitude) {
  // "d.ddddddddddddddddde[+-]x": 18 significant digits, exactly rounded.
  std::array<char, 40> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                     std::chars_format::scientific, 17);
  const std::string_view scientific(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
  std::array<int, 18> digits{};
  digits[0] = scientific[0] - '0';
  for (std::size_t i = 1; i < digits.size(); ++i) digits[i] = scientific[i + 1] - '0';
  const std::string_view exponentText = scientific.substr(scientific.find('e') + 1);
  int exponent = 0;
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);

  int kept = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  if (digits[4] >= 5) ++kept;  // the dropped digits are at least one half
  FourDigits result;
  result.exponent = exponent + 1;
  if (kept == 10000) {
    kept = 1000;
    ++result.exponent;
  }
  for (int i = 3; i >= 0; --i, kept /= 10) result.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + kept % 10);
  result.count = 4;
  while (result.digits[static_cast<std::size_t>(result.count - 1)] == '0') --result.count;
  return result;
}

}  // namespace

long double textToFloat(const QString& text, const TFormatSettings& settings) {
  const qsizetype size = text.size();
  qsizetype i = 0;
  const auto at = [&](qsizetype k) { return k < size ? text[k] : QChar(); };

  while (at(i) == u' ') ++i;

  bool negative = false;
  if (at(i) == u'+' || at(i) == u'-') {
    negative = at(i) == u'-';
    ++i;
  }

  // The value is gathered * 10^scale.
  long double gathered = 0.0L;
  int gatheredDigits = 0;
  std::int64_t scale = 0;
  bool mantissaSeen = false;
  const auto gather = [&](int digit, bool fraction) {
    if (gatheredDigits < kGatheredDigits) {
      gathered = gathered * 10.0L + static_cast<long double>(digit);
      if (gathered != 0.0L) ++gatheredDigits;
      if (fraction) --scale;
    } else if (!fraction) {
      ++scale;  // an integer digit beyond those gathered still counts
    }
  };

  for (; isDigit(at(i)); ++i) {
    gather(digitValue(at(i)), false);
    mantissaSeen = true;
  }
  if (i < size && at(i) == settings.DecimalSeparator) {
    mantissaSeen = true;
    for (++i; isDigit(at(i)); ++i) gather(digitValue(at(i)), true);
  }
  if (!mantissaSeen) throw notAFloat(text);

  if (at(i) == u'E' || at(i) == u'e') {
    ++i;
    bool exponentNegative = false;
    if (at(i) == u'+' || at(i) == u'-') {
      exponentNegative = at(i) == u'-';
      ++i;
    }
    std::int64_t exponent = 0;
    for (; isDigit(at(i)) && exponent < 500; ++i) exponent = exponent * 10 + digitValue(at(i));
    scale += exponentNegative ? -exponent : exponent;
  }

  while (at(i) == u' ') ++i;
  if (i != size) throw notAFloat(text);

  const long double magnitude = scaleByPowerOfTen(gathered, scale);
  if (std::isinf(magnitude)) throw notAFloat(text);
  return negative ? -magnitude : magnitude;
}

QString floatToText(double value, const TFormatSettings& settings) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (value == 0) return QStringLiteral("0");

  const FourDigits rounded = roundToFourDigits(std::fabs(value));
  const int n = rounded.count;
  const int e = rounded.exponent;
  const auto digit = [&](int k) { return QChar(rounded.digits[static_cast<std::size_t>(k)]); };

  QString text;
  if (value < 0) text += u'-';
  if (e >= -3 && e <= 4) {
    if (e > 0) {
      for (int k = 0; k < e; ++k) text += k < n ? digit(k) : QChar(u'0');
      if (n > e) {
        text += settings.DecimalSeparator;
        for (int k = e; k < n; ++k) text += digit(k);
      }
    } else {
      text += u'0';
      text += settings.DecimalSeparator;
      text += QString(-e, u'0');
      for (int k = 0; k < n; ++k) text += digit(k);
    }
    return text;
  }

  text += digit(0);
  if (n > 1) {
    text += settings.DecimalSeparator;
    for (int k = 1; k < n; ++k) text += digit(k);
  }
  text += u'E';
  const int printed = e - 1;
  if (printed < 0) text += u'-';
  const int magnitude = std::abs(printed);
  if (magnitude < 10) text += u'0';
  text += QString::number(magnitude);
  return text;
}

}  // namespace sloperwin
