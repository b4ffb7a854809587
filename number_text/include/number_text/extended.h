// The 80-bit extended real type in software: a 64-bit significand with an
// explicit integer bit and a 15-bit exponent, every operation rounded to
// the nearest value with ties to even, subnormal results and overflow to
// infinity as the x87 unit gives them at its default precision. It lets
// every processor work out the text-to-number conversion of float_text.h
// with the same bits, whatever its own `long double` is.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

namespace number_text {

// One extended value, in the fields of its 10-byte memory form.
struct Extended {
  // Bit 63 is the integer bit: set for normal values, clear for subnormal
  // values and zero.
  std::uint64_t significand = 0;
  // Bit 15 is the sign; bits 0 to 14 the exponent with the bias 16383
  // (0 for zero and subnormal values, 32767 for infinities and NaN).
  std::uint16_t signExponent = 0;

  friend bool operator==(const Extended&, const Extended&) = default;
};

// The value `n`, exactly. Example: extendedFromInteger(10) is 10.
Extended extendedFromInteger(std::uint64_t n) noexcept;

// a * b, a / b and a + b, each rounded once to the nearest extended value,
// ties to even. Overflow gives an infinity of the result's sign; results
// below the normal range are subnormal values or zero, rounded once.
// Zeros and infinities follow IEEE 754 (x / 0 is an infinity, 0 / 0 and
// inf - inf a NaN); a NaN operand gives a NaN, of unspecified payload.
// Example: extendedDivide(1, 3) is 0xAAAAAAAAAAAAAAAB * 2^-65.
Extended extendedMultiply(Extended a, Extended b) noexcept;
Extended extendedDivide(Extended a, Extended b) noexcept;
Extended extendedAdd(Extended a, Extended b) noexcept;

// The double nearest to `x`, ties to even: subnormal doubles and zero at
// the bottom, infinities beyond the double range (from about 1.8e308 on);
// the sign is kept, a NaN stays a NaN.
// Example: 2^53 + 1 gives 2^53 (a tie, to the even neighbour).
double extendedToDouble(Extended x) noexcept;

bool isZero(Extended x) noexcept;
bool isInfinite(Extended x) noexcept;
bool isNaN(Extended x) noexcept;
bool isNegative(Extended x) noexcept;
Extended negated(Extended x) noexcept;

// Where long double is the x87 extended type itself (x86-64 and i386), the
// processor does the same arithmetic in hardware, and the two forms convert
// by copying the 10 bytes.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define NUMBER_TEXT_NATIVE_EXTENDED 1

inline Extended extendedFromNative(long double x) noexcept {
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  Extended e;
  std::memcpy(&e.significand, bytes, sizeof e.significand);
  std::memcpy(&e.signExponent, bytes + sizeof e.significand, sizeof e.signExponent);
  return e;
}

inline long double extendedToNative(Extended e) noexcept {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &e.significand, sizeof e.significand);
  std::memcpy(bytes + sizeof e.significand, &e.signExponent, sizeof e.signExponent);
  long double x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}
#else
#define NUMBER_TEXT_NATIVE_EXTENDED 0
#endif

// `x` as this platform's long double: exact where long double holds every
// extended value (x86's own extended type; binary128 on arm64, s390x,
// mips64el and riscv64). Where long double is IBM's double-double
// (ppc64el), the nearest double and the double nearest to the rest: exact
// from 2^-1011 up to the largest double, the nearest double alone below
// 2^-1022 and beyond the double range (an infinity).
// Where long double is double (armhf, armel), the same as extendedToDouble.
// Everywhere, converting the result to double gives extendedToDouble(x).
// Example: 0.1's extended value 0xCCCCCCCCCCCCCCCD * 2^-67 gives
// 0x1.999999999999999ap-4L, except where long double is double:
// 0x1.999999999999ap-4.
#if NUMBER_TEXT_NATIVE_EXTENDED
inline long double extendedToLongDouble(Extended x) noexcept { return extendedToNative(x); }
#else
long double extendedToLongDouble(Extended x) noexcept;
#endif

}  // namespace number_text
