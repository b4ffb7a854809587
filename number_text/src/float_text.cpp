#include "number_text/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace number_text {
namespace {

// The extended arithmetic in software: the same on every processor.
struct SoftwareArithmetic {
  using Real = Extended;
  static Real digit(int d) { return extendedFromInteger(static_cast<std::uint64_t>(d)); }
  static Real multiply(Real a, Real b) { return extendedMultiply(a, b); }
  static Real divide(Real a, Real b) { return extendedDivide(a, b); }
  static Real add(Real a, Real b) { return extendedAdd(a, b); }
  static bool isZero(Real x) { return number_text::isZero(x); }
  static bool isInfinite(Real x) { return number_text::isInfinite(x); }
  static Real negate(Real x) { return negated(x); }
  static Extended result(Real x) { return x; }
  // 10^(2^i), each correctly rounded to the extended type.
  static constexpr std::array<Real, 13> kBinaryPowers = {{
      {0xA000000000000000u, 0x4002}, {0xC800000000000000u, 0x4005}, {0x9C40000000000000u, 0x400C},
      {0xBEBC200000000000u, 0x4019}, {0x8E1BC9BF04000000u, 0x4034}, {0x9DC5ADA82B70B59Eu, 0x4069},
      {0xC2781F49FFCFA6D5u, 0x40D3}, {0x93BA47C980E98CE0u, 0x41A8}, {0xAA7EEBFB9DF9DE8Eu, 0x4351},
      {0xE319A0AEA60E91C7u, 0x46A3}, {0xC976758681750C17u, 0x4D48}, {0x9E8B3B5DC53D5DE5u, 0x5A92},
      {0xC46052028A20979Bu, 0x7525},
  }};
};

#if NUMBER_TEXT_NATIVE_EXTENDED
// The same arithmetic in the x87 unit, which rounds each operation to its
// 64-bit significand at its default precision.
struct NativeArithmetic {
  using Real = long double;
  static Real digit(int d) { return static_cast<long double>(d); }
  static Real multiply(Real a, Real b) { return a * b; }
  static Real divide(Real a, Real b) { return a / b; }
  static Real add(Real a, Real b) { return a + b; }
  static bool isZero(Real x) { return x == 0; }
  static bool isInfinite(Real x) { return std::isinf(x); }
  static Real negate(Real x) { return -x; }
  static Extended result(Real x) { return extendedFromNative(x); }
  static constexpr std::array<Real, 13> kBinaryPowers = {
      1e1L,   1e2L,   1e4L,   1e8L,    1e16L,   1e32L,  1e64L,
      1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
};
using FastArithmetic = NativeArithmetic;
#else
using FastArithmetic = SoftwareArithmetic;
#endif

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int digitValue(char16_t c) { return c - u'0'; }

// More significant digits than this cannot change the 64-bit significand
// (beyond the rounding of the last gathered digit), and stopping here keeps
// the gathered number far from overflow however long the text is.
constexpr int kGatheredDigits = 40;

// Largest power of ten applied in one step; 10^4096 is well inside the
// extended range, so a step never overflows by itself.
constexpr std::int64_t kLargestStep = 4096;

// 10^n for 0 <= n <= kLargestStep. Exact up to 10^27.
template <class A>
typename A::Real powerOfTen(std::int64_t n) {
  typename A::Real power = A::digit(1);
  for (std::size_t bit = 0; n != 0; ++bit, n >>= 1) {
    if ((n & 1) != 0) power = A::multiply(power, A::kBinaryPowers[bit]);
  }
  return power;
}

// value * 10^exponent, in steps that each stay inside the extended range.
template <class A>
typename A::Real scaleByPowerOfTen(typename A::Real value, std::int64_t exponent) {
  const bool down = exponent < 0;
  std::int64_t remaining = down ? -exponent : exponent;
  while (remaining > 0 && !A::isZero(value) && !A::isInfinite(value)) {
    const std::int64_t step = remaining < kLargestStep ? remaining : kLargestStep;
    const typename A::Real power = powerOfTen<A>(step);
    value = down ? A::divide(value, power) : A::multiply(value, power);
    remaining -= step;
  }
  return value;
}

template <class A>
std::optional<Extended> read(std::u16string_view text, char16_t separator) {
  using Real = typename A::Real;
  const std::size_t size = text.size();
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < size ? text[k] : u'\0'; };

  while (at(i) == u' ') ++i;

  bool negative = false;
  if (at(i) == u'+' || at(i) == u'-') {
    negative = at(i) == u'-';
    ++i;
  }

  // The value is gathered * 10^scale.
  Real gathered = A::digit(0);
  const Real ten = A::digit(10);
  int gatheredDigits = 0;
  std::int64_t scale = 0;
  bool mantissaSeen = false;
  const auto gather = [&](int digit, bool fraction) {
    if (gatheredDigits < kGatheredDigits) {
      gathered = A::add(A::multiply(gathered, ten), A::digit(digit));
      if (!A::isZero(gathered)) ++gatheredDigits;
      if (fraction) --scale;
    } else if (!fraction) {
      ++scale;  // an integer digit beyond those gathered still counts
    }
  };

  for (; isDigit(at(i)); ++i) {
    gather(digitValue(at(i)), false);
    mantissaSeen = true;
  }
  if (i < size && at(i) == separator) {
    mantissaSeen = true;
    for (++i; isDigit(at(i)); ++i) gather(digitValue(at(i)), true);
  }
  if (!mantissaSeen) return std::nullopt;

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
  if (i != size) return std::nullopt;

  const Real magnitude = scaleByPowerOfTen<A>(gathered, scale);
  if (A::isInfinite(magnitude)) return std::nullopt;
  return A::result(negative ? A::negate(magnitude) : magnitude);
}

// kSignificantDigits significant digits of a finite, non-zero magnitude,
// rounded halves up on its first 18 significant digits, with the decimal
// exponent e such that the magnitude is about 0.d1d2..dn * 10^e.
struct RoundedDigits {
  std::array<char16_t, kSignificantDigits> digits{};
  int count = 0;  // without trailing zeros, 1..kSignificantDigits
  int exponent = 0;
};

static_assert(kSignificantDigits >= 1 && kSignificantDigits < 18, "rounded from 18 significant digits");

RoundedDigits roundToSignificantDigits(double magnitude) {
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

  constexpr auto n = static_cast<std::size_t>(kSignificantDigits);
  std::int64_t kept = 0;
  std::int64_t power = 1;  // 10^n
  for (std::size_t i = 0; i < n; ++i) {
    kept = kept * 10 + digits[i];
    power *= 10;
  }
  if (digits[n] >= 5) ++kept;  // the dropped digits are at least one half
  RoundedDigits result;
  result.exponent = exponent + 1;
  if (kept == power) {
    kept = power / 10;
    ++result.exponent;
  }
  for (std::size_t i = n; i-- > 0; kept /= 10) {
    result.digits[i] = static_cast<char16_t>(u'0' + kept % 10);
  }
  result.count = kSignificantDigits;
  while (result.digits[static_cast<std::size_t>(result.count - 1)] == u'0') --result.count;
  return result;
}

void append(FloatText& text, std::u16string_view part) {
  for (const char16_t c : part) text.push(c);
}

}  // namespace

void FloatText::push(char16_t c) {
  if (size_ == chars_.size()) throw std::length_error("FloatText: more than kFloatTextCapacity characters");
  chars_[size_++] = c;
}

std::optional<Extended> readFloatText(std::u16string_view text, char16_t separator) {
  return read<FastArithmetic>(text, separator);
}

std::optional<Extended> readFloatTextPortable(std::u16string_view text, char16_t separator) {
  return read<SoftwareArithmetic>(text, separator);
}

FloatText writeFloatText(double value, char16_t separator) {
  FloatText text;
  if (std::isnan(value)) {
    append(text, u"NAN");
    return text;
  }
  if (std::isinf(value)) {
    append(text, value < 0 ? u"-INF" : u"INF");
    return text;
  }
  if (value == 0) {
    text.push(u'0');
    return text;
  }

  const RoundedDigits rounded = roundToSignificantDigits(std::fabs(value));
  const int n = rounded.count;
  const int e = rounded.exponent;
  const auto digit = [&](int k) { return rounded.digits[static_cast<std::size_t>(k)]; };

  if (value < 0) text.push(u'-');
  if (e >= -3 && e <= kSignificantDigits) {
    if (e > 0) {
      for (int k = 0; k < e; ++k) text.push(k < n ? digit(k) : u'0');
      if (n > e) {
        text.push(separator);
        for (int k = e; k < n; ++k) text.push(digit(k));
      }
    } else {
      text.push(u'0');
      text.push(separator);
      for (int k = 0; k < -e; ++k) text.push(u'0');
      for (int k = 0; k < n; ++k) text.push(digit(k));
    }
    return text;
  }

  text.push(digit(0));
  if (n > 1) {
    text.push(separator);
    for (int k = 1; k < n; ++k) text.push(digit(k));
  }
  text.push(u'E');
  const int printed = e - 1;
  if (printed < 0) text.push(u'-');
  const int magnitude = std::abs(printed);
  if (magnitude >= 100) text.push(static_cast<char16_t>(u'0' + magnitude / 100));
  text.push(static_cast<char16_t>(u'0' + magnitude / 10 % 10));
  text.push(static_cast<char16_t>(u'0' + magnitude % 10));
  return text;
}

}  // namespace number_text
