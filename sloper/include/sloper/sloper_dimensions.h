// The dimensions of a one-wavelength sloper: a single slanted wire fed by a
// 75-ohm coaxial cable at the point that splits it into a long lower arm A
// and a short upper arm B.
#pragma once

namespace sloper {

// The arithmetic in which the dimensions are worked out.
enum class SloperPrecision {
  // Double precision; every length rounded to hundredths of a metre, halves
  // away from zero. The frequency in MHz is not rounded.
  Hundredths,
  // Single-precision input and results; each quotient and product is
  // worked out in double and the stored result rounded to single.
  Single,
};

// The result. In the Single variant every field holds a single-precision
// value (exactly representable in a double).
struct SloperDimensions {
  double frequencyMHz;  // the working frequency, MHz
  double totalLength;   // L, the whole wire, metres
  double lowerArm;      // A, lower end to feed point, metres
  double upperArm;      // B, feed point to upper end, metres
};

// Works out the sloper's dimensions for a working frequency in kHz:
//   L = (936 / MHz) * 0.305,  A = (702 / MHz) * 0.305,  B = (234 / MHz) * 0.305
// each as a quotient first, then a product, rounded to nearest-even at every
// step; 0.305 is the double nearest to 0.305 in both variants.
//
// Any input is taken and nothing traps: 0 kHz gives +inf lengths, -0 gives
// -inf, negative frequencies give negative lengths, NaN propagates. In the
// Single variant a kHz value beyond the single range becomes an infinity
// (lengths +-0) and one too small for it becomes 0 (lengths +inf).
//
// Example: computeSloperDimensions(7050, SloperPrecision::Hundredths) gives
// {7.05, 40.49, 30.37, 10.12}; with SloperPrecision::Single it gives
// {7.05000019f, 40.493618f, 30.3702126f, 10.1234035f}.
SloperDimensions computeSloperDimensions(double frequencyKHz,
                                         SloperPrecision precision) noexcept;

}  // namespace sloper
