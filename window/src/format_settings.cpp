#include "sloperwin/format_settings.h"

#include <QLocale>

namespace sloperwin {

TFormatSettings FormatSettings;

TFormatSettings readRegionalFormatSettings() {
  TFormatSettings settings;
  // Qt reads LC_ALL, LC_NUMERIC and LANG itself, in that order, and falls
  // back to the C locale, whose separator is ".".
  const QString separator = QLocale::system().decimalPoint();
  if (separator.size() == 1) settings.DecimalSeparator = separator.front();
  return settings;
}

}  // namespace sloperwin
