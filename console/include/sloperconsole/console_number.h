// Reading and printing real numbers in the console dialogue. Both follow
// fixed rules of their own, with the full stop as the only decimal point,
// whatever the process's locale.
#pragma once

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

}  // namespace sloperconsole
