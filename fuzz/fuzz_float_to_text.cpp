// The window's number-to-text conversion on any double, with "." or ","
// as the separator, against the second rendering kept with the window's
// tests; and its text read back by the text-to-number conversion is the
// value to four significant digits.
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "float_text_reference.h"
#include "fuzz_support.h"
#include "sloperwin/format_settings.h"

using sloperfuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + sizeof(double)) return 0;
  sloperwin::TFormatSettings settings;
  settings.DecimalSeparator = data[0] & 1 ? u',' : u'.';
  double value = 0;
  std::memcpy(&value, data + 1, sizeof value);

  const QString text = sloperwin::floatToText(value, settings);
  const std::string want =
      sloperwin::reference::floatToText(value, static_cast<char>(settings.DecimalSeparator.unicode()));
  check(text.toStdString() == want, "text " + text.toStdString() + ", want " + want);

  if (std::isfinite(value) && value != 0) {
    const long double back = sloperwin::textToFloat(text, settings);
    check(std::fabs(back - value) <= std::fabs(static_cast<long double>(value)) * 5.0001e-4L, "read back");
  }
  return 0;
}
