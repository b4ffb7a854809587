// The number format settings of the windowed program and the two
// conversions between texts and real numbers that it shows and reads.
// None of this depends on the C library's locale.
#pragma once

#include <QChar>
#include <QString>

namespace sloperwin {

struct TFormatSettings {
  // The character between the whole and the fractional digits.
  QChar DecimalSeparator = u'.';
};

// The settings in force for the whole program, read once at start-up.
extern TFormatSettings FormatSettings;

// The settings of the user's regional settings: on Unix the locale named by
// LC_ALL, else LC_NUMERIC, else LANG. The separator is "." when none of
// these names a known locale or its separator is not a single character.
// Example: with LC_ALL=ru_RU.UTF-8 the separator is ",".
TFormatSettings readRegionalFormatSettings();

// Reads a real number from the whole of `text`, which must have the form
//   blanks [+|-] digits [sep digits] [(E|e) [+|-] digits] blanks
// where blanks are spaces only (no TAB), sep is settings.DecimalSeparator,
// the mantissa holds at least one digit or the separator, and an E without
// digits means the exponent 0. Exponent digits are taken while the
// exponent so far is below 500; a digit left over makes the text invalid.
// The digits are gathered into one 80-bit extended value, scaled by the
// power of ten, and the sign applied last ("-0" gives -0.0L). A value too
// small for the type gives 0 or a subnormal value.
//
// Throws EConvertError("'<text>' is not a valid floating point value") for
// any other text and for magnitudes beyond the type's range (~1.19e4932).
// Examples: " 7050 " -> 7050; "7050,5" with "," -> 7050.5; "." -> 0;
// "5E" -> 5; "1E500" -> 1e500L; "1E5000", "E5", "7 050" -> EConvertError.
long double textToFloat(const QString& text, const TFormatSettings& settings);

// The text of `value` in the general format with 4 significant digits and
// at least 2 exponent digits: the magnitude is taken to 18 significant
// digits, then rounded to 4 with halves up, and trailing zeros dropped.
// Decimal exponents e (value = 0.d1d2d3d4 * 10^e) from -3 to 4 give fixed
// notation, others d1[sep d2..]E[-]XX. Zero of either sign gives "0",
// infinities "INF" and "-INF", NaN "NAN".
//
// Examples: 40.493618 -> "40.49"; 198.25 -> "198.3"; 28550 -> "2.855E04";
// 0.000570959994 -> "0.000571"; 5.71e-5 -> "5.71E-05"; with "," as the
// separator 40.493618 -> "40,49".
QString floatToText(double value, const TFormatSettings& settings);

}  // namespace sloperwin
