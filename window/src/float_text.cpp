// The window's conversions on QString: a thin layer over float_text.h.
#include "sloperwin/float_text.h"

#include <QStringView>

#include "sloperwin/exceptions.h"
#include "sloperwin/format_settings.h"

namespace sloperwin {

long double textToFloat(const QString& text, const TFormatSettings& settings) {
  const QStringView view(text);
  // The view borrows the UTF-16 units of `text` without copying them, so it is used only within
  // this call.
  const std::optional<Extended> value = readFloatText(
      std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())), settings.DecimalSeparator.unicode());
  if (!value) throw EConvertError(u'\'' + text + QStringLiteral("' is not a valid floating point value"));
  return extendedToLongDouble(*value);
}

QString floatToText(double value, const TFormatSettings& settings) {
  const FloatText text = writeFloatText(value, settings.DecimalSeparator.unicode());
  // QChar has the size and layout of char16_t, which permits the cast. This constructor copies the
  // characters, so the result does not depend on the local `text`.
  return QString(reinterpret_cast<const QChar*>(text.view().data()), static_cast<qsizetype>(text.view().size()));
}

}  // namespace sloperwin
