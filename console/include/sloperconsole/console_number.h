// Reading and printing real numbers in the console dialogue. Both follow
// fixed rules of their own, with the full stop as the only decimal point,
// whatever the process's locale.
#pragma once

#include <cstdint>
#include <string>

#include "sloperconsole/console_io.h"

namespace sloperconsole {

enum class ReadOutcome {
  Number,      // a number was read; the caller's value now holds it
  NoNumber,    // the line held no usable number; the value is untouched
  EndOfInput,  // the input ended before any character but blanks; untouched
};

// Reads one number from the next line that holds more than blanks.
//
// Skips blanks (space, TAB, LF, VT, FF, CR; line ends included, so empty
// lines are passed over silently; the tied output is flushed before any
// wait for input, see ConsoleInput), then takes the longest run of the form
//     [+|-] digits [. digits] [(e|E) [+|-] digits]
// with at least one mantissa digit. A comma, a hexadecimal prefix or a word
// such as inf never belongs to it. The run is converted to the nearest
// double (ties to even). An exponent letter without digits, a magnitude
// too large for a double, or a non-zero value that becomes zero, yields
// NoNumber and leaves `value` untouched. After a number or a failed attempt
// the rest of the line, up to and including its line feed, is discarded
// without being held in memory. A run of any length is converted exactly.
//
// Example: for the line "7050,5 kHz\n", returns Number with value 7050 and
// leaves the input at the start of the next line.
//
// Most lines are read from the bytes at hand in one pass: a line that
// cannot start a number, and a number whose digits and power of ten make a
// short decimal (detail::shortDecimalToDouble). Every other line is read
// byte by byte and converted exactly from its digits, with the same
// results to the last bit (detail::readConsoleNumberExactly).
ReadOutcome readConsoleNumber(ConsoleInput& input, double& value);

// The text of a number as the report shows it: six significant digits,
// halves rounded away from zero on the exact binary value; fixed notation
// for decimal exponents -4..5, else d[.ddddd]e+XXX with a three-digit
// exponent; trailing zeros dropped; no plus sign, no grouping. Zero of
// either sign gives "0"; infinities give "inf" or "-inf", NaN "nan".
//
// Examples: 7.05 -> "7.05", 123456.5 -> "123457", 999999.9 -> "1e+006",
// 0.00001 -> "1e-005".
std::string formatConsoleNumber(double value);

// The two ways of reading behind readConsoleNumber, each callable alone,
// so that tests and fuzz targets can hold them to the same results.
namespace detail {

// The nearest double to digits * 10^exponent, negated when `negative`, by
// one rounded product or quotient, where that one rounding is exact: when
// digits <= 2^53 and -22 <= exponent <= 22 (both factors are doubles), or
// when 22 < exponent <= 37 and digits * 10^(exponent - 22) <= 2^53 (that
// part of the power goes into the whole number first). Returns false and
// leaves `out` untouched otherwise, and for every input where doubles are
// evaluated with more precision than their own (FLT_EVAL_METHOD != 0).
// digits == 0 gives a zero of the sign asked for.
//
// Examples: (9995, -1, false) -> true, 999.5; (12, 30, true) -> true,
// -1.2e31 (12 * 10^8 times 10^22); (1, 38, false) -> false (10^16 > 2^53);
// (9007199254740993, 0, false) -> false (2^53 + 1).
bool shortDecimalToDouble(std::uint64_t digits, std::int64_t exponent, bool negative,
                          double& out);

// readConsoleNumber with every number, short or not, read byte by byte and
// converted exactly from its digits: the same outcomes, values, and place
// in the input, by the general way alone.
//
// Example: for the line "999.5\n", returns Number with value 999.5, as
// readConsoleNumber does by its short way.
ReadOutcome readConsoleNumberExactly(ConsoleInput& input, double& value);

}  // namespace detail

}  // namespace sloperconsole
