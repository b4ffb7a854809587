// The two conversions between texts and real numbers that the windowed
// program shows and reads: the number library's (number_text/float_text.h)
// on QString, with the separator of the format settings. None of this
// depends on the C library's locale.
#pragma once

#include <QString>

#include "sloperwin/format_settings.h"

namespace sloperwin {

// The text-to-number conversion of number_text/float_text.h (readFloatText)
// on a QString, with settings.DecimalSeparator as the separator; the
// extended value as this platform's long double (extendedToLongDouble:
// exact on x86 and where long double is binary128, the nearest double where
// long double is double).
//
// Throws EConvertError("'<text>' is not a valid floating point value") with
// the whole text where readFloatText gives nothing.
// Examples: " 7050 " -> 7050; "7050,5" with "," -> 7050.5; "1E5000" ->
// EConvertError("'1E5000' is not a valid floating point value").
long double textToFloat(const QString& text, const TFormatSettings& settings);

// The number-to-text conversion of number_text/float_text.h (writeFloatText)
// as a QString, with settings.DecimalSeparator as the separator.
// Examples: 40.493618 -> "40.49"; 28550 -> "2.855E04"; with "," as the
// separator 40.493618 -> "40,49".
QString floatToText(double value, const TFormatSettings& settings);

}  // namespace sloperwin
