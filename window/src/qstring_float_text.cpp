// The window's conversions on QString: a thin layer over the number
// library's float_text.h.
#include "number_text/float_text.h"

#include <QStringView>

#include "sloperwin/exceptions.h"
#include "sloperwin/qstring_float_text.h"

namespace sloperwin {

long double textToFloat(const QString& text, const TFormatSettings& settings) {
  const QStringView view(text);
  // The length is passed explicitly, so a null character inside the text does not cut it short for
  // the reader.
  const std::optional<number_text::Extended> value = number_text::readFloatText(
      std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())), settings.DecimalSeparator.unicode());
  // Tests whether a value is present, not what it is: a text that reads as 0 passes.
  if (!value) throw EConvertError(u'\'' + text + QStringLiteral("' is not a valid floating point value"));
  return number_text::extendedToLongDouble(*value);
}

QString floatToText(double value, const TFormatSettings& settings) {
  const number_text::FloatText text = number_text::writeFloatText(value, settings.DecimalSeparator.unicode());
  // The size counts UTF-16 units, the same for both types: "40.49" gives a QString of size 5. The
  // units are copied before the local `text` is destroyed.
  return QString(reinterpret_cast<const QChar*>(text.view().data()), static_cast<qsizetype>(text.view().size()));
}

}  // namespace sloperwin
