// The number format settings of the windowed program: the decimal
// separator that its texts are read and shown with (qstring_float_text.h).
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

}  // namespace sloperwin
