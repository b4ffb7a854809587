// Exact number texts: the two conversions between texts and real numbers
// that the window program shows and reads, without any user-interface
// library: text in UTF-16, the decimal separator given by the caller. They
// give the same bits on every processor.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "number_text/extended.h"

namespace number_text {

// Reads a real number from the whole of `text`, which must have the form
//   blanks [+|-] digits [sep digits] [(E|e) [+|-] digits] blanks
// where blanks are spaces only (no TAB), sep is `separator`, the mantissa
// holds at least one digit or the separator, and an E without digits means
// the exponent 0. Exponent digits are taken while the exponent so far is
// below 500; a digit left over makes the text invalid. The digits are
// gathered into one extended value (at most 40 significant ones, each step
// a rounded multiply by 10 and add), which is then scaled by the power of
// ten in steps of at most 10^4096, each a rounded multiply or divide by a
// product of the correctly rounded powers 10^(2^i); the sign comes last
// ("-0" gives -0). A value too small for the type gives 0 or a subnormal
// value.
//
// Returns nothing for any other text and for magnitudes beyond the
// extended range (~1.19e4932).
// Examples: " 7050 " -> 7050; "7050,5" with ',' -> 7050.5; "." -> 0;
// "5E" -> 5; "1E500" -> about 1e500; "1E5000", "0E5000", "E5", "7 050" ->
// nothing.
std::optional<Extended> readFloatText(std::u16string_view text, char16_t separator);

// The same, always worked out with the software arithmetic of extended.h,
// even where the processor has the extended type. Same results, slower on
// x86; there for tests and measurements.
std::optional<Extended> readFloatTextPortable(std::u16string_view text, char16_t separator);

// The significant digits of the window's numbers: the one place that sets
// them. writeFloatText, its second rendering in the test kit, the fuzz
// target's tolerance, the cross-build comparison's half-way values and
// FloatText's capacity all follow it.
inline constexpr int kSignificantDigits = 4;

// The longest text writeFloatText gives: a sign, kSignificantDigits digits,
// the separator, "E-" and three exponent digits ("-4.941E-324", 11
// characters at 4 digits); fixed notation is shorter ("-0.0001234", 10).
inline constexpr std::size_t kFloatTextCapacity = kSignificantDigits + 7;

// A short text held in place, of at most kFloatTextCapacity characters.
class FloatText {
 public:
  std::u16string_view view() const noexcept { return {chars_.data(), size_}; }
  // Appends `c`; throws std::length_error when the text is full, which no
  // text of writeFloatText's is.
  void push(char16_t c);

 private:
  std::array<char16_t, kFloatTextCapacity> chars_{};
  std::size_t size_ = 0;
};

// The text of `value` in the general format with kSignificantDigits (4)
// significant digits and at least 2 exponent digits: the magnitude is taken
// to 18 significant digits, then rounded to 4 with halves up, and trailing
// zeros dropped. Decimal exponents e (value = 0.d1d2d3d4 * 10^e) from -3 to
// 4 (the digit count) give fixed notation, others d1[sep d2..]E[-]XX. Zero
// of either sign gives "0", infinities "INF" and "-INF", NaN "NAN".
//
// Examples: 40.493618 -> "40.49"; 198.25 -> "198.3"; 28550 -> "2.855E04";
// 0.000570959994 -> "0.000571"; 5.71e-5 -> "5.71E-05"; with ',' as the
// separator 40.493618 -> "40,49".
FloatText writeFloatText(double value, char16_t separator);

}  // namespace number_text
