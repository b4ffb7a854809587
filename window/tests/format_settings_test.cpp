// The decimal separator read from the user's regional settings, as the
// platform's locale answers it. Windows lets the user set a decimal symbol
// of up to three characters; here a system locale of the test's own (Qt's
// hook for the platforms' locale back ends) answers what such settings
// would.
#include <QLocale>
#include <QtCore/private/qlocale_p.h>

#include <gtest/gtest.h>

#include <utility>

#include "sloperwin/format_settings.h"

namespace sloperwin {
namespace {

// While it lives, the system locale, answering `decimalPoint` for the
// decimal separator and as Qt's own for everything else.
class SystemDecimalPoint final : public QSystemLocale {
 public:
  explicit SystemDecimalPoint(QString decimalPoint) : decimalPoint_(std::move(decimalPoint)) {}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  QVariant query(QueryType type, QVariant&& in) const override {
#else
  QVariant query(QueryType type, QVariant in) const override {
#endif
    if (type == DecimalPoint) return decimalPoint_;
    return QSystemLocale::query(type, std::move(in));
  }

 private:
  QString decimalPoint_;
};

// One character is the separator; a longer symbol, which the number texts
// cannot hold, gives "." as if the settings named none.
TEST(RegionalFormatSettings, TheSeparatorIsTheSystemsSingleCharacter) {
  const struct {
    const char16_t* decimalPoint;
    char16_t separator;
  } cases[] = {{u",", u','},
               {u".", u'.'},
               {u"\u066B", u'\u066B'},  // Arabic decimal separator
               {u"\u066B\u061C", u'.'},  // the same with Arabic letter mark
               {u",,", u'.'},
               {u"abc", u'.'}};
  for (const auto& c : cases) {
    const SystemDecimalPoint system(QString::fromUtf16(c.decimalPoint));
    EXPECT_EQ(readRegionalFormatSettings().DecimalSeparator.unicode(), c.separator)
        << QString::fromUtf16(c.decimalPoint).toStdString();
  }
}

}  // namespace
}  // namespace sloperwin
