#include "number_text/extended.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace number_text {
namespace {

constexpr int kBias = 16383;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7fff;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// An unsigned 128-bit integer from two halves; 32-bit targets have no
// built-in one.
struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

bool isZero(U128 m) { return (m.hi | m.lo) == 0; }

int leadingZeros(U128 m) {
  return m.hi != 0 ? std::countl_zero(m.hi) : 64 + std::countl_zero(m.lo);
}

// m << n for 0 <= n < 128.
U128 shiftLeft(U128 m, int n) {
  if (n == 0) return m;
  if (n >= 64) return {m.lo << (n - 64), 0};
  return {(m.hi << n) | (m.lo >> (64 - n)), m.lo << n};
}

// m >> n for any n >= 0; sets `sticky` when a 1 bit is shifted out.
U128 shiftRight(U128 m, std::int64_t n, bool& sticky) {
  if (n == 0) return m;
  if (n >= 128) {
    sticky = sticky || !isZero(m);
    return {};
  }
  if (n >= 64) {
    sticky = sticky || m.lo != 0 || (n > 64 && (m.hi << (128 - n)) != 0);
    return {0, m.hi >> (n - 64)};
  }
  sticky = sticky || (m.lo << (64 - n)) != 0;
  return {m.hi >> n, (m.lo >> n) | (m.hi << (64 - n))};
}

U128 add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

U128 subtract(U128 a, U128 b) {
  return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

// The full product of two 64-bit numbers, from 32-bit halves.
U128 multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLo = a & 0xffffffffu, aHi = a >> 32;
  const std::uint64_t bLo = b & 0xffffffffu, bHi = b >> 32;
  const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
  const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffffu)};
}

enum class Kind { Zero, Finite, Infinite, NaN };

// A value taken apart: significand * 2^(exponent - 63), the significand
// normalised (bit 63 set) for finite values, subnormal ones included.
struct Unpacked {
  Kind kind = Kind::Zero;
  bool negative = false;
  std::uint64_t significand = 0;
  std::int64_t exponent = 0;
};

Unpacked unpack(Extended x) {
  Unpacked u;
  u.negative = (x.signExponent & kSignBit) != 0;
  const int biased = x.signExponent & kExponentMask;
  if (biased == kExponentMask) {
    u.kind = (x.significand << 1) == 0 ? Kind::Infinite : Kind::NaN;
    return u;
  }
  if (x.significand == 0) return u;
  u.kind = Kind::Finite;
  u.exponent = biased == 0 ? 1 - kBias : biased - kBias;
  const int shift = std::countl_zero(x.significand);
  u.significand = x.significand << shift;
  u.exponent -= shift;
  return u;
}

Extended pack(bool negative, int biased, std::uint64_t significand) {
  return {significand, static_cast<std::uint16_t>((negative ? kSignBit : 0) | biased)};
}

Extended zero(bool negative) { return pack(negative, 0, 0); }
Extended infinity(bool negative) { return pack(negative, kExponentMask, kIntegerBit); }
Extended defaultNaN() { return pack(true, kExponentMask, kIntegerBit | (kIntegerBit >> 1)); }

// A binary format: bits of precision and the exponents of the leading bit
// of its normal values.
struct Format {
  int precision;
  std::int64_t minExponent;
  std::int64_t maxExponent;
};
constexpr Format kExtendedFormat{64, 1 - kBias, kBias};
constexpr Format kDoubleFormat{53, -1022, 1023};

// m * 2^scale (plus less than one unit of m's last bit when `sticky`),
// rounded to `format`: the value is kept * 2^lowExponent.
struct Rounded {
  bool overflow = false;
  std::uint64_t kept = 0;
  std::int64_t lowExponent = 0;
};

Rounded roundTo(U128 m, bool sticky, std::int64_t scale, const Format& format) {
  const int shift = leadingZeros(m);  // m is not zero
  m = shiftLeft(m, shift);
  scale -= shift;
  const std::int64_t leading = scale + 127;
  // Below the normal range the last kept bit stays at the subnormal step.
  Rounded r;
  r.lowExponent = (leading > format.minExponent ? leading : format.minExponent) - (format.precision - 1);
  // The kept bits and one more, the rounding bit.
  const U128 withRoundBit = shiftRight(m, r.lowExponent - scale - 1, sticky);
  const bool roundBit = (withRoundBit.lo & 1) != 0;
  r.kept = (withRoundBit.hi << 63) | (withRoundBit.lo >> 1);
  if (roundBit && (sticky || (r.kept & 1) != 0)) {
    ++r.kept;
    const std::uint64_t carried = format.precision == 64 ? 0 : std::uint64_t{1} << format.precision;
    if (r.kept == carried) {
      r.kept = std::uint64_t{1} << (format.precision - 1);
      ++r.lowExponent;
    }
  }
  r.overflow = r.lowExponent + format.precision - 1 > format.maxExponent;
  return r;
}

Extended roundToExtended(bool negative, U128 m, bool sticky, std::int64_t scale) {
  const Rounded r = roundTo(m, sticky, scale, kExtendedFormat);
  if (r.overflow) return infinity(negative);
  if ((r.kept & kIntegerBit) == 0) return pack(negative, 0, r.kept);  // subnormal or zero
  return pack(negative, static_cast<int>(r.lowExponent + 63 + kBias), r.kept);
}

#if !NUMBER_TEXT_NATIVE_EXTENDED
// A normal double's value, exactly (for IBM's double-double, below).
[[maybe_unused]] Extended extendedFromNormalDouble(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  return pack((bits >> 63) != 0, biased - 1023 + kBias, kIntegerBit | (fraction << 11));
}
#endif

}  // namespace

Extended extendedFromInteger(std::uint64_t n) noexcept {
  if (n == 0) return {};
  const int shift = std::countl_zero(n);
  return pack(false, 63 - shift + kBias, n << shift);
}

Extended extendedMultiply(Extended a, Extended b) noexcept {
  const Unpacked x = unpack(a), y = unpack(b);
  const bool negative = x.negative != y.negative;
  if (x.kind == Kind::NaN || y.kind == Kind::NaN) return defaultNaN();
  if (x.kind == Kind::Infinite || y.kind == Kind::Infinite) {
    if (x.kind == Kind::Zero || y.kind == Kind::Zero) return defaultNaN();
    return infinity(negative);
  }
  if (x.kind == Kind::Zero || y.kind == Kind::Zero) return zero(negative);
  return roundToExtended(negative, multiply(x.significand, y.significand), false,
                         (x.exponent - 63) + (y.exponent - 63));
}

Extended extendedDivide(Extended a, Extended b) noexcept {
  const Unpacked x = unpack(a), y = unpack(b);
  const bool negative = x.negative != y.negative;
  if (x.kind == Kind::NaN || y.kind == Kind::NaN) return defaultNaN();
  if (x.kind == Kind::Infinite) return y.kind == Kind::Infinite ? defaultNaN() : infinity(negative);
  if (y.kind == Kind::Infinite) return zero(negative);
  if (y.kind == Kind::Zero) return x.kind == Kind::Zero ? defaultNaN() : infinity(negative);
  if (x.kind == Kind::Zero) return zero(negative);

  // 66 bits of x.significand * 2^65 / y.significand by long division;
  // both significands have bit 63 set, so the quotient is 2^64 to 2^66.
  std::uint64_t remainder = x.significand;
  U128 quotient;
  for (int bit = 0; bit < 66; ++bit) {
    bool carry = false;
    if (bit > 0) {
      carry = (remainder >> 63) != 0;
      remainder <<= 1;
    }
    const bool one = carry || remainder >= y.significand;
    if (one) remainder -= y.significand;
    quotient = shiftLeft(quotient, 1);
    quotient.lo |= one ? 1 : 0;
  }
  return roundToExtended(negative, quotient, remainder != 0, x.exponent - y.exponent - 65);
}

Extended extendedAdd(Extended a, Extended b) noexcept {
  Unpacked x = unpack(a), y = unpack(b);
  if (x.kind == Kind::NaN || y.kind == Kind::NaN) return defaultNaN();
  if (x.kind == Kind::Infinite || y.kind == Kind::Infinite) {
    if (x.kind == Kind::Infinite && y.kind == Kind::Infinite && x.negative != y.negative) return defaultNaN();
    return infinity(x.kind == Kind::Infinite ? x.negative : y.negative);
  }
  if (x.kind == Kind::Zero) return y.kind == Kind::Zero ? zero(x.negative && y.negative) : b;
  if (y.kind == Kind::Zero) return a;

  // x is the one of larger magnitude.
  if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) std::swap(x, y);
  // Both at x's scale with 63 bits below the significand; the sum cannot
  // carry out of 128 bits.
  bool sticky = false;
  const U128 big{x.significand >> 1, x.significand << 63};
  const U128 small = shiftRight(U128{y.significand >> 1, y.significand << 63}, x.exponent - y.exponent, sticky);
  U128 m;
  if (x.negative == y.negative) {
    m = add(big, small);
  } else {
    // big - (small + d) with 0 < d < 1 is (big - small - 1) + (1 - d).
    // The difference is zero only when nothing was shifted out: with a
    // shift, small < 2^126 <= big.
    m = subtract(subtract(big, small), U128{0, sticky ? 1u : 0u});
    if (isZero(m)) return zero(false);
  }
  return roundToExtended(x.negative, m, sticky, x.exponent - 126);
}

double extendedToDouble(Extended x) noexcept {
  const Unpacked u = unpack(x);
  switch (u.kind) {
    case Kind::NaN:
      return std::numeric_limits<double>::quiet_NaN();
    case Kind::Infinite:
      return u.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    case Kind::Zero:
      return u.negative ? -0.0 : 0.0;
    case Kind::Finite:
      break;
  }
  const Rounded r = roundTo(U128{u.significand, 0}, false, u.exponent - 127, kDoubleFormat);
  std::uint64_t bits = u.negative ? std::uint64_t{1} << 63 : 0;
  if (r.overflow) {
    bits |= std::uint64_t{0x7ff} << 52;
  } else if ((r.kept >> 52) != 0) {
    bits |= (static_cast<std::uint64_t>(r.lowExponent + 52 + 1023) << 52) | (r.kept & ((std::uint64_t{1} << 52) - 1));
  } else {
    bits |= r.kept;  // subnormal or zero
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

#if !NUMBER_TEXT_NATIVE_EXTENDED
long double extendedToLongDouble(Extended x) noexcept {
  if constexpr (LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP >= 16384 && LDBL_MIN_EXP - LDBL_MANT_DIG <= 1 - kBias - 63) {
    // binary128 and the like hold every extended value exactly.
    const Unpacked u = unpack(x);
    long double magnitude = 0;
    switch (u.kind) {
      case Kind::NaN:
        return std::numeric_limits<long double>::quiet_NaN();
      case Kind::Infinite:
        magnitude = std::numeric_limits<long double>::infinity();
        break;
      case Kind::Zero:
        break;
      case Kind::Finite:
        magnitude = std::ldexp(static_cast<long double>(u.significand), static_cast<int>(u.exponent - 63));
        break;
    }
    return u.negative ? -magnitude : magnitude;
  } else if constexpr (LDBL_MANT_DIG == 106 && sizeof(long double) == 2 * sizeof(double)) {
    // IBM's double-double (ppc64el): the nearest double, then the double
    // nearest to what remains, which is exact while its last bit is inside
    // the double range. Converting back to double gives the high part, the
    // nearest double. Zeros, subnormal values, infinities and NaN are the
    // high part alone.
    const double high = extendedToDouble(x);
    double low = 0;
    if (std::isnormal(high)) low = extendedToDouble(extendedAdd(x, negated(extendedFromNormalDouble(high))));
    const double parts[2] = {high, low};
    long double pair;
    std::memcpy(&pair, parts, sizeof pair);
    return pair;
  } else {
    return extendedToDouble(x);
  }
}
#endif

bool isZero(Extended x) noexcept { return unpack(x).kind == Kind::Zero; }
bool isInfinite(Extended x) noexcept { return unpack(x).kind == Kind::Infinite; }
bool isNaN(Extended x) noexcept { return unpack(x).kind == Kind::NaN; }
bool isNegative(Extended x) noexcept { return (x.signExponent & kSignBit) != 0; }
Extended negated(Extended x) noexcept {
  x.signExponent ^= kSignBit;
  return x;
}

}  // namespace number_text
