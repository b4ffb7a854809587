// The software extended type: its roundings worked out by hand, and, where
// the processor has the x87 type, a seeded run against the hardware.
#include "number_text/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <cstring>
#include <string>

#include "number_text/float_text.h"
#include "random_number_text.h"

namespace number_text {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

Extended ext(std::uint64_t significand, std::uint16_t signExponent) { return {significand, signExponent}; }

std::string show(const Extended& x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%016llx:%04x", static_cast<unsigned long long>(x.significand),
                static_cast<unsigned>(x.signExponent));
  return buf;
}

void expectSame(const Extended& expected, const Extended& actual, const std::string& what) {
  EXPECT_EQ(show(expected), show(actual)) << what;
}

const Extended kOne = ext(kTop, 0x3FFF);
const Extended kHalf = ext(kTop, 0x3FFE);
const Extended kOneAndHalf = ext(kTop | (kTop >> 1), 0x3FFF);
const Extended kThreeQuarters = ext(kTop | (kTop >> 1), 0x3FFE);
const Extended kTwo = ext(kTop, 0x4000);
const Extended kMinSubnormal = ext(1, 0);                   // 2^-16445
const Extended kMinNormal = ext(kTop, 1);                   // 2^-16382
const Extended kMax = ext(~std::uint64_t{0}, 0x7FFE);       // (2^64 - 1) * 2^16320
const Extended kInf = ext(kTop, 0x7FFF);

TEST(Extended, RoundsToNearestEven) {
  // 1 + 2^-64 is halfway between 1 and 1 + 2^-63: to the even 1.
  const Extended halfUlp = ext(kTop, 0x3FFF - 64);
  expectSame(kOne, extendedAdd(kOne, halfUlp), "1 + 2^-64");
  // (1 + 2^-63) + 2^-64 is halfway to 1 + 2^-62: to the even upper one.
  expectSame(ext(kTop | 2, 0x3FFF), extendedAdd(ext(kTop | 1, 0x3FFF), halfUlp), "1 + 2^-63 + 2^-64");
  // A little more than half an ulp goes up.
  expectSame(ext(kTop | 1, 0x3FFF), extendedAdd(kOne, ext(kTop | 1, 0x3FFF - 64)), "above the half");
  // Subtraction across a power of two: 1 - 2^-70 rounds to 1.
  expectSame(kOne, extendedAdd(kOne, ext(kTop, 0xBFFF - 70)), "1 - 2^-70");
  // 1 - 2^-64 is exact (the significand below 1 has 64 bits).
  expectSame(ext(~std::uint64_t{0}, 0x3FFE), extendedAdd(kOne, ext(kTop, 0xBFFF - 64)), "1 - 2^-64");
  expectSame(Extended{}, extendedAdd(kOne, ext(kTop, 0xBFFF)), "1 - 1");
  // (2^64 - 1)^2 = 2^128 - 2^65 + 1 rounds to (2^64 - 2) * 2^64, leading bit 2^127.
  expectSame(ext(~std::uint64_t{0} - 1, 0x3FFF + 127), extendedMultiply(ext(~std::uint64_t{0}, 0x3FFF + 63),
                                                                      ext(~std::uint64_t{0}, 0x3FFF + 63)),
             "(2^64-1)^2");
  // 1/3 = 0.0101...: significand 0xAAAA...AAAA.AA rounds up.
  expectSame(ext(0xAAAAAAAAAAAAAAABu, 0x3FFD), extendedDivide(kOne, extendedFromInteger(3)), "1/3");
  // 2/3: 0xAAAA...AAAA.AA * 2^-64 as well.
  expectSame(ext(0xAAAAAAAAAAAAAAABu, 0x3FFE), extendedDivide(kTwo, extendedFromInteger(3)), "2/3");
  expectSame(extendedFromInteger(7050), extendedMultiply(extendedFromInteger(705), extendedFromInteger(10)), "705*10");
}

TEST(Extended, SubnormalResults) {
  // Half the smallest normal value is exact.
  expectSame(ext(kTop >> 1, 0), extendedMultiply(kMinNormal, kHalf), "min normal / 2");
  // Half the smallest subnormal value is a tie between 0 and it: 0.
  expectSame(Extended{}, extendedMultiply(kMinSubnormal, kHalf), "tie to 0");
  // 1.5 and 0.75 of it: 2 units (even) and 1 unit.
  expectSame(ext(2, 0), extendedMultiply(kMinSubnormal, kOneAndHalf), "1.5 units");
  expectSame(ext(1, 0), extendedMultiply(kMinSubnormal, kThreeQuarters), "0.75 units");
  // A subnormal result of a division, rounded once: 3 units / 2.
  expectSame(ext(2, 0), extendedDivide(ext(3, 0), kTwo), "3 units / 2");
  // Subnormal operands: 2^-16445 * 2^64 = 2^-16381.
  expectSame(ext(kTop, 2), extendedMultiply(kMinSubnormal, ext(kTop, 0x3FFF + 64)), "scaled up");
  // Rounding up from the largest subnormal value gives the smallest normal one.
  expectSame(kMinNormal, extendedAdd(ext(~std::uint64_t{0} >> 1, 0), kMinSubnormal), "to normal");
  expectSame(ext(0, 0x8000), extendedMultiply(ext(1, 0x8000), kHalf), "-tie to -0");
  // Far below the smallest subnormal value, with a remainder: zero.
  expectSame(Extended{}, extendedDivide(kMinNormal, ext(kTop | (kTop >> 1), 0x3FFF + 201)), "2^-16382 / (3 * 2^200)");
}

TEST(Extended, OverflowAndSpecialValues) {
  expectSame(kInf, extendedMultiply(kMax, kTwo), "max * 2");
  // max + half an ulp is a tie between max (odd) and 2^16384: infinity.
  expectSame(kInf, extendedAdd(kMax, ext(kTop, 0x7FFE - 64)), "max + half ulp");
  expectSame(kMax, extendedAdd(kMax, ext(kTop, 0x7FFE - 65)), "max + quarter ulp");
  expectSame(negated(kInf), extendedDivide(negated(kMax), kHalf), "-max / 0.5");
  expectSame(kInf, extendedDivide(kOne, Extended{}), "1 / 0");
  expectSame(ext(0, 0x8000), extendedDivide(negated(kOne), kInf), "-1 / inf");
  EXPECT_TRUE(isNaN(extendedDivide(Extended{}, Extended{})));
  EXPECT_TRUE(isNaN(extendedMultiply(kInf, Extended{})));
  EXPECT_TRUE(isNaN(extendedAdd(kInf, negated(kInf))));
  expectSame(ext(0, 0x8000), extendedAdd(ext(0, 0x8000), ext(0, 0x8000)), "-0 + -0");
  expectSame(Extended{}, extendedAdd(ext(0, 0x8000), Extended{}), "-0 + 0");
}

// Infinities and NaN as operands, either side, as IEEE 754 defines the
// results: NaN in, NaN out; infinity times zero, infinity over infinity,
// and infinities of opposite signs added are NaN; the signs multiply.
TEST(Extended, InfiniteAndNaNOperands) {
  const Extended nan = extendedDivide(Extended{}, Extended{});
  const Extended minusInf = negated(kInf);
  const Extended zero{};
  const Extended minusZero = negated(zero);
  const Extended minusTwo = negated(kTwo);
  enum Op { Mul, Div, Add };
  const struct {
    Op op;
    Extended a, b;
    Extended expected;  // ignored when NaN is expected
    bool expectNaN;
    const char* what;
  } cases[] = {
      {Mul, nan, kTwo, {}, true, "NaN * 2"},
      {Mul, kTwo, nan, {}, true, "2 * NaN"},
      {Mul, kInf, minusTwo, minusInf, false, "inf * -2"},
      {Mul, minusTwo, minusInf, kInf, false, "-2 * -inf"},
      {Mul, zero, kInf, {}, true, "0 * inf"},
      {Mul, minusTwo, zero, minusZero, false, "-2 * 0"},
      {Div, nan, kTwo, {}, true, "NaN / 2"},
      {Div, kTwo, nan, {}, true, "2 / NaN"},
      {Div, minusInf, kTwo, minusInf, false, "-inf / 2"},
      {Div, kInf, minusInf, {}, true, "inf / -inf"},
      {Div, minusTwo, kInf, minusZero, false, "-2 / inf"},
      {Div, zero, minusTwo, minusZero, false, "0 / -2"},
      {Add, nan, kTwo, {}, true, "NaN + 2"},
      {Add, kTwo, nan, {}, true, "2 + NaN"},
      {Add, minusInf, kTwo, minusInf, false, "-inf + 2"},
      {Add, kTwo, minusInf, minusInf, false, "2 + -inf"},
      {Add, kInf, kInf, kInf, false, "inf + inf"},
      {Add, minusInf, kInf, {}, true, "-inf + inf"},
      {Add, zero, minusTwo, minusTwo, false, "0 + -2"},
      {Add, minusTwo, zero, minusTwo, false, "-2 + 0"},
  };
  for (const auto& c : cases) {
    const Extended got = c.op == Mul   ? extendedMultiply(c.a, c.b)
                         : c.op == Div ? extendedDivide(c.a, c.b)
                                       : extendedAdd(c.a, c.b);
    if (c.expectNaN) {
      EXPECT_TRUE(isNaN(got)) << c.what << ": " << show(got);
    } else {
      expectSame(c.expected, got, c.what);
      EXPECT_EQ(isNegative(got), isNegative(c.expected)) << c.what;
    }
  }
  EXPECT_TRUE(isNegative(minusZero));
  EXPECT_FALSE(isNegative(kInf));
}

TEST(Extended, ToDoubleRoundsOnceToNearestEven) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    Extended value;
    double expected;
    const char* what;
  } cases[] = {
      {extendedFromInteger(9007199254740993u), 9007199254740992.0, "2^53 + 1: tie to even"},
      {extendedFromInteger(9007199254740995u), 9007199254740996.0, "2^53 + 3: tie to even"},
      {ext(kTop | (std::uint64_t{1} << 10) | 1, 0x3FFF + 53), 9007199254740994.0, "just above the tie"},
      {ext(kTop, 0x3FFF - 1075), 0.0, "2^-1075: tie to 0"},
      {ext(kTop | 1, 0x3FFF - 1075), 4.9406564584124654e-324, "above 2^-1075"},
      {ext(kTop | (kTop >> 1), 0x3FFF - 1074), 9.8813129168249309e-324, "1.5 * 2^-1074: to 2 units"},
      {ext(kTop, 0x3FFF - 1022), 2.2250738585072014e-308, "smallest normal double"},
      {ext(~std::uint64_t{0} << 11, 0x3FFF + 1023), 1.7976931348623157e308, "largest double"},
      {ext((~std::uint64_t{0} << 11) | (std::uint64_t{1} << 10), 0x3FFF + 1023), inf, "largest + half ulp"},
      {ext((~std::uint64_t{0} << 11) | ((std::uint64_t{1} << 10) - 1), 0x3FFF + 1023), 1.7976931348623157e308,
       "largest + less than half"},
      {ext(kTop, 0x3FFF + 1024), inf, "2^1024"},
      {ext(kTop, 0xBFFF + 1024), -inf, "-2^1024"},
      {kMinSubnormal, 0.0, "smallest extended"},
      {ext(0, 0x8000), -0.0, "-0"},
      {kInf, inf, "infinity"},
      {negated(kInf), -inf, "-infinity"},
  };
  for (const auto& c : cases) {
    const double got = extendedToDouble(c.value);
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.what;
  }
  EXPECT_TRUE(std::isnan(extendedToDouble(extendedDivide(Extended{}, Extended{}))));
}

// Random extended values that reach every corner: all exponents with most
// weight near the subnormal range, the overflow edge and 1, significands
// with long runs of ones or zeros (ties), zeros, subnormal values.
Extended randomExtended(std::mt19937_64& random) {
  Extended x;
  const unsigned kind = static_cast<unsigned>(random() % 16);
  std::uint64_t significand = random();
  if (kind < 3) significand &= ~std::uint64_t{0} << (random() % 64);      // trailing zeros
  else if (kind < 5) significand |= ~std::uint64_t{0} >> (random() % 64);  // trailing ones
  int exponent = 0;
  switch (random() % 6) {
    case 0: exponent = static_cast<int>(random() % 0x7FFF); break;
    case 1: exponent = static_cast<int>(random() % 140); break;             // near and below subnormal
    case 2: exponent = 0x7FFE - static_cast<int>(random() % 140); break;    // near overflow
    default: exponent = 0x3FFF - 70 + static_cast<int>(random() % 140); break;
  }
  if (exponent == 0) {
    significand &= ~kTop;
  } else {
    significand |= kTop;
  }
  if (kind == 15) {
    significand = 0;
    exponent = 0;
  }
  x.significand = significand;
  x.signExponent = static_cast<std::uint16_t>(exponent | (random() % 2 == 0 ? 0 : 0x8000));
  return x;
}

// The extended value as this platform's long double, as the window reads
// a frequency: the same value wherever long double can hold it (the
// literals are exact on x86, where long double is binary128 and, inside
// the double range, where it is double-double; where long double is
// double, each literal is its nearest double, as the conversion's result
// must be).
TEST(Extended, ToLongDoubleKeepsTheValue) {
  const struct {
    Extended value;
    long double expected;
    const char* what;
  } cases[] = {
      {extendedFromInteger(7050), 7050.0L, "7050"},
      {extendedDivide(extendedFromInteger(14101), kTwo), 7050.5L, "7050.5"},
      {ext(0xCCCCCCCCCCCCCCCDu, 0x3FFB), 0x1.999999999999999ap-4L, "0.1"},
      {ext(kTop | 1, 0x3FFF), 0x1.0000000000000002p0L, "1 + 2^-63"},
      {ext(kTop | 1, 0xBFFF), -0x1.0000000000000002p0L, "-(1 + 2^-63)"},
      {ext(~std::uint64_t{0}, 0x3FFF + 1000), 0x1.fffffffffffffffep1000L, "2^1001 - 2^937"},
      {ext(kTop | 1, 0x3FFF - 1011), 0x1.0000000000000002p-1011L, "2^-1011 + 2^-1074"},
      {ext(kTop, 0x3FFF - 1074), 0x1p-1074L, "2^-1074"},
      {Extended{}, 0.0L, "0"},
      {ext(0, 0x8000), -0.0L, "-0"},
      {kInf, std::numeric_limits<long double>::infinity(), "infinity"},
  };
  for (const auto& c : cases) {
    const long double got = extendedToLongDouble(c.value);
    EXPECT_EQ(got, c.expected) << c.what << ": " << std::hexfloat << got << ", want " << c.expected;
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.what;
  }
  EXPECT_TRUE(std::isnan(extendedToLongDouble(extendedDivide(Extended{}, Extended{}))));
}

// The window converts the long double to double: that must give the
// extended value's nearest double, rounded once, on every processor.
TEST(Extended, ToLongDoubleThenDoubleIsTheNearestDouble) {
  std::mt19937_64 random(1011);
  for (int i = 0; i < 100000; ++i) {
    Extended x = randomExtended(random);
    // Half of the values near or inside the double range.
    if (i % 2 == 0 && (x.signExponent & 0x7FFF) != 0) {
      const int exponent = 0x3FFF - 1090 + static_cast<int>(random() % 2180);
      x.signExponent = static_cast<std::uint16_t>((x.signExponent & 0x8000) | exponent);
    }
    const double expected = extendedToDouble(x);
    const double got = static_cast<double>(extendedToLongDouble(x));
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << show(x) << ": " << got << ", want " << expected;
    if (HasFailure()) return;
  }
}

#if NUMBER_TEXT_NATIVE_EXTENDED

// The hardware's result in the same form; NaN payloads are not compared.
void expectLikeHardware(const Extended& soft, long double hard, const char* op, const Extended& a, const Extended& b) {
  const Extended fromHardware = extendedFromNative(hard);
  if (std::isnan(hard)) {
    EXPECT_TRUE(isNaN(soft)) << op << " " << show(a) << " " << show(b);
  } else {
    EXPECT_EQ(show(fromHardware), show(soft)) << op << " " << show(a) << " " << show(b);
  }
}

TEST(Extended, SameAsTheX87UnitOnRandomOperands) {
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 100000; ++i) {
    const Extended a = randomExtended(random);
    // Operands of close exponents for additions and subtractions.
    Extended b = randomExtended(random);
    if (i % 2 == 0) {
      b.signExponent = static_cast<std::uint16_t>((b.signExponent & 0x8000) | (a.signExponent & 0x7FFF));
      if ((a.signExponent & 0x7FFF) == 0) b.significand &= ~kTop; else b.significand |= kTop;
    }
    const long double x = extendedToNative(a), y = extendedToNative(b);
    expectLikeHardware(extendedMultiply(a, b), x * y, "*", a, b);
    expectLikeHardware(extendedDivide(a, b), x / y, "/", a, b);
    expectLikeHardware(extendedAdd(a, b), x + y, "+", a, b);
    const double d = extendedToDouble(a);
    const double hd = static_cast<double>(x);
    EXPECT_EQ(std::memcmp(&d, &hd, sizeof d), 0) << "to double " << show(a);
    if (HasFailure()) return;
  }
}

std::u16string randomText(std::mt19937_64& random) {
  const std::string text = testkit::randomNumberText(random);
  return std::u16string(text.begin(), text.end());
}

TEST(Extended, WholeConversionsSameAsWithTheX87Unit) {
  std::mt19937_64 random(4932);
  const std::u16string edges[] = {
      u"1E500", u"1E499", u"0E5000", u"1E5000", u"1.18973E4932", u"1.1897314953572317650E4932",
      u"1.18973149535723176502E4932", u"1.18973149535723176509E4932", u"1.1898E4932",
      u"3.6451995318824746025E-4951", u"1.8225997659412373012E-4951", u"1.8225997659412373013E-4951",
      u"3.3621031431120935063E-4932", u"9007199254740993.0001", u"18446744073709551617",
      u"123456789012345678901234567890123456789012345678901234567890",
  };
  for (const std::u16string& text : edges) {
    const auto native = readFloatText(text, u'.');
    const auto portable = readFloatTextPortable(text, u'.');
    ASSERT_EQ(native.has_value(), portable.has_value());
    if (native) expectSame(*native, *portable, std::string(text.begin(), text.end()));
  }
  int accepted = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::u16string text = randomText(random);
    const auto native = readFloatText(text, u'.');
    const auto portable = readFloatTextPortable(text, u'.');
    ASSERT_EQ(native.has_value(), portable.has_value()) << std::string(text.begin(), text.end());
    if (native) {
      ++accepted;
      expectSame(*native, *portable, std::string(text.begin(), text.end()));
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(accepted, 5000);  // the run reached the arithmetic, not only the grammar
}

#endif

}  // namespace
}  // namespace number_text
