#include "sloper/sloper_dimensions.h"

#include <cmath>

namespace sloper {
namespace {

constexpr double kKHzPerMHz = 1000.0;
constexpr double kTotalNumerator = 936.0;
constexpr double kLowerNumerator = 702.0;
constexpr double kUpperNumerator = 234.0;
constexpr double kFactor = 0.305;
constexpr double kHundredths = 100.0;

// (numerator / mhz) * 0.305, two separately rounded operations.
// The build forbids floating-point contraction, so this stays two steps.
double armLength(double numerator, double mhz) noexcept {
  const double quotient = numerator / mhz;
  return quotient * kFactor;
}

// Rounds to a whole number of hundredths, halves away from zero.
// std::round leaves infinities and NaN as they are.
double toHundredths(double length) noexcept {
  const double scaled = length * kHundredths;
  return std::round(scaled) / kHundredths;
}

}  // namespace

SloperDimensions computeSloperDimensions(double frequencyKHz,
                                         SloperPrecision precision) noexcept {
  if (precision == SloperPrecision::Hundredths) {
    const double mhz = frequencyKHz / kKHzPerMHz;
    return {mhz, toHundredths(armLength(kTotalNumerator, mhz)),
            toHundredths(armLength(kLowerNumerator, mhz)),
            toHundredths(armLength(kUpperNumerator, mhz))};
  }

  // IEEE 754 conversion: out-of-range magnitudes become infinities, tiny
  // ones subnormals or zero.
  const float khz = static_cast<float>(frequencyKHz);
  const double q = static_cast<double>(khz) / kKHzPerMHz;
  const float mhz = static_cast<float>(q);
  // L is worked from q itself; A and B from the rounded single MHz value.
  return {mhz, static_cast<float>(armLength(kTotalNumerator, q)),
          static_cast<float>(armLength(kLowerNumerator, mhz)),
          static_cast<float>(armLength(kUpperNumerator, mhz))};
}

}  // namespace sloper
