/*
 * Checks computeSloperDimensions in both precisions against tables of expected results, then
 * against zeros, infinities and NaN, and for symmetry about zero. The table tests loop over rows,
 * call the function and pass expected and actual results to ExpectDimensions, which compares field
 * by field through SameBits. No tolerance is allowed anywhere, so a change in the order of
 * operations or in where a value is rounded can fail a test even if the length looks the same in
 * print. The tests share no mutable state and can run in any order.
 */
#include "sloper/sloper_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using sloper::computeSloperDimensions;
using sloper::SloperDimensions;
using sloper::SloperPrecision;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Bit-for-bit equality: tells +0 from -0 and compares NaN with NaN.
::testing::AssertionResult SameBits(double expected, double actual) {
  // NaN never equals itself, so it is tested first; +0 == -0 is true, so the sign is compared
  // separately. Any NaN matches any other, whatever its sign or payload.
  const bool same = std::isnan(expected)
                        ? std::isnan(actual)
                        : expected == actual &&
                              std::signbit(expected) == std::signbit(actual);
  if (same) return ::testing::AssertionSuccess();
  // Hexfloat shows the exact value, so two doubles that differ only in the last bit don't print
  // alike.
  return ::testing::AssertionFailure()
         << std::hexfloat << "expected " << expected << ", got " << actual;
}

// Uses EXPECT rather than ASSERT, so one wrong field doesn't hide the others.
void ExpectDimensions(const SloperDimensions& expected,
                      const SloperDimensions& actual) {
  EXPECT_TRUE(SameBits(expected.frequencyMHz, actual.frequencyMHz)) << "MHz";
  EXPECT_TRUE(SameBits(expected.totalLength, actual.totalLength)) << "L";
  EXPECT_TRUE(SameBits(expected.lowerArm, actual.lowerArm)) << "A";
  EXPECT_TRUE(SameBits(expected.upperArm, actual.upperArm)) << "B";
}

// One row for a table whose precision is fixed by the test that loops over it.
struct Case {
  double khz;
  SloperDimensions expected;
};

// Hundredths: each length is the double nearest to a whole number of
// hundredths, so the decimal literals below are exact expectations.
TEST(ComputeSloperDimensions, HundredthsMatchesReferenceTable) {
  // At 14100 kHz, A is 702 / 14.1 * 0.305 = 15.1851..., which gives 15.19. At 500000000 kHz, L is
  // about 0.00057 m, far below half a hundredth, so it becomes 0.
  const Case cases[] = {
      {7050, {7.05, 40.49, 30.37, 10.12}},
      {14100, {14.1, 20.25, 15.19, 5.06}},
      {1850, {1.85, 154.31, 115.74, 38.58}},
      {28500, {28.5, 10.02, 7.51, 2.5}},
      {1000, {1, 285.48, 214.11, 71.37}},
      {1440, {1.44, 198.25, 148.69, 49.56}},
      {50100, {50.1, 5.7, 4.27, 1.42}},
      {-7050, {-7.05, -40.49, -30.37, -10.12}},
      {500000000, {500000, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.khz);
    ExpectDimensions(c.expected,
                     computeSloperDimensions(c.khz, SloperPrecision::Hundredths));
  }
}

TEST(ComputeSloperDimensions, HundredthsRoundsEachLengthOnItsOwn) {
  const SloperDimensions d =
      computeSloperDimensions(1850, SloperPrecision::Hundredths);
  // A + B = 154.32 while L = 154.31.
  EXPECT_EQ(d.lowerArm + d.upperArm, 115.74 + 38.58);
  // The numerators add up (702 + 234 = 936), but the rounded lengths need not. Deriving B as L - A
  // would give 38.57 here instead of 38.58.
  EXPECT_NE(d.lowerArm + d.upperArm, d.totalLength);

  // 702 / 24.94 * 0.305 = 8.585004..., so A rounds up to 8.59; hand-worked:
  // L = 936 / 24.94 * 0.305 = 11.4466... -> 11.45, B = 2.8616... -> 2.86.
  const SloperDimensions e =
      computeSloperDimensions(24940, SloperPrecision::Hundredths);
  EXPECT_TRUE(SameBits(24.94, e.frequencyMHz));
  EXPECT_TRUE(SameBits(11.45, e.totalLength));
  EXPECT_TRUE(SameBits(8.59, e.lowerArm));
  EXPECT_TRUE(SameBits(2.86, e.upperArm));
}

// Single: nine significant digits name one float exactly, so the float
// literals below are exact expectations.
TEST(ComputeSloperDimensions, SingleMatchesReferenceTable) {
  // The 1440 row also pins the arms to the rounded single MHz value: B is 49.5624962, where the
  // unrounded 1.44 would give 49.5625.
  const Case cases[] = {
      {7050, {7.05000019f, 40.493618f, 30.3702126f, 10.1234035f}},
      {14100, {14.1000004f, 20.246809f, 15.1851063f, 5.06170177f}},
      {1850, {1.85000002f, 154.313507f, 115.73513f, 38.5783768f}},
      {28500, {28.5f, 10.0168419f, 7.51263142f, 2.50421047f}},
      {1000, {1.0f, 285.480011f, 214.110001f, 71.3700027f}},
      // L is worked from the double MHz: 198.25 exactly, not 198.249985.
      {1440, {1.44000006f, 198.25f, 148.6875f, 49.5624962f}},
      {50100, {50.0999985f, 5.69820356f, 4.27365303f, 1.42455089f}},
      {-7050, {-7.05000019f, -40.493618f, -30.3702126f, -10.1234035f}},
      {500000000,
       {500000.0f, 0.000570959994f, 0.000428219995f, 0.000142739998f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.khz);
    ExpectDimensions(c.expected,
                     computeSloperDimensions(c.khz, SloperPrecision::Single));
  }
}

TEST(ComputeSloperDimensions, SpecialValuesInBothVariants) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Rows carry their own precision because the variants differ: 1e39 kHz overflows a float but not
  // a double. The sign of a zero frequency picks the sign of the infinite lengths.
  const struct {
    double khz;
    SloperPrecision precision;
    SloperDimensions expected;
  } cases[] = {
      {0.0, SloperPrecision::Hundredths, {0.0, kInf, kInf, kInf}},
      {0.0, SloperPrecision::Single, {0.0, kInf, kInf, kInf}},
      {-0.0, SloperPrecision::Hundredths, {-0.0, -kInf, -kInf, -kInf}},
      {-0.0, SloperPrecision::Single, {-0.0, -kInf, -kInf, -kInf}},
      {kInf, SloperPrecision::Hundredths, {kInf, 0.0, 0.0, 0.0}},
      {-kInf, SloperPrecision::Single, {-kInf, -0.0, -0.0, -0.0}},
      // Beyond the single range: k becomes an infinity.
      {1e39, SloperPrecision::Single, {kInf, 0.0, 0.0, 0.0}},
      {-1e39, SloperPrecision::Single, {-kInf, -0.0, -0.0, -0.0}},
      // Too small for single: k becomes 0.
      {1e-46, SloperPrecision::Single, {0.0, kInf, kInf, kInf}},
      // Fine for double: 1e39 kHz is about 1e36 MHz, and the lengths are tiny
      // but rounded to hundredths they are 0.
      {1e39, SloperPrecision::Hundredths, {1e39 / 1000, 0.0, 0.0, 0.0}},
      {nan, SloperPrecision::Hundredths, {nan, nan, nan, nan}},
      {nan, SloperPrecision::Single, {nan, nan, nan, nan}},
  };
  for (const auto& c : cases) {
    // Some frequencies appear once per variant, so the trace needs both to identify a row.
    SCOPED_TRACE(::testing::Message()
                 << c.khz << (c.precision == SloperPrecision::Single
                                  ? " Single"
                                  : " Hundredths"));
    ExpectDimensions(c.expected, computeSloperDimensions(c.khz, c.precision));
  }
}

TEST(ComputeSloperDimensions, RoundingToHundredthsIsSymmetricAboutZero) {
  // The expected values come from the positive call, so no literals are needed. Adding 0.5 and
  // truncating would fail here: 4049.36 gives 4049, but -4049.36 gives -4048.
  for (double khz : {1000.0, 1850.0, 7050.0, 24940.0, 123456.789}) {
    SCOPED_TRACE(khz);
    const SloperDimensions up =
        computeSloperDimensions(khz, SloperPrecision::Hundredths);
    const SloperDimensions down =
        computeSloperDimensions(-khz, SloperPrecision::Hundredths);
    EXPECT_TRUE(SameBits(-up.totalLength, down.totalLength));
    EXPECT_TRUE(SameBits(-up.lowerArm, down.lowerArm));
    EXPECT_TRUE(SameBits(-up.upperArm, down.upperArm));
  }
}

}  // namespace
