#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sloperwin/exceptions.h"
#include "sloperwin/qstring_float_text.h"

namespace sloperwin {
namespace {

const TFormatSettings kPoint{u'.'};
const TFormatSettings kComma{u','};

// The QString layer over the number library's float_text.h: its values,
// its separator and the error with the whole text. The conversions' own
// tables are with the library (number_text/tests).
TEST(TextToFloat, ValuesThroughQString) {
  EXPECT_EQ(textToFloat(QStringLiteral(" 7050 "), kPoint), 7050.0L);
  EXPECT_EQ(textToFloat(QStringLiteral("7050,5"), kComma), 7050.5L);
  // 0.1 rounded to the extended type's 64 significant bits, kept exactly
  // where long double is x87's extended type or binary128 (arm64, s390x):
  // 0.1L is the extended value on x86 only. Where long double is double,
  // both sides are the double nearest to it.
  EXPECT_EQ(textToFloat(QStringLiteral("0.1"), kPoint), 0x1.999999999999999ap-4L);
  EXPECT_EQ(static_cast<double>(textToFloat(QStringLiteral("1E500"), kPoint)), std::numeric_limits<double>::infinity());
  const long double negativeZero = textToFloat(QStringLiteral("-0"), kPoint);
  EXPECT_EQ(negativeZero, 0.0L);
  EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(TextToFloat, RejectsWithTheWholeTextInTheMessage) {
  const struct {
    const char16_t* text;
    const TFormatSettings* settings;
  } cases[] = {
      {u"", &kPoint},       {u"   ", &kPoint},        {u"1E5000", &kPoint},    {u" 7050 kHz ", &kPoint},
      {u"7050.5", &kComma}, {u"\t7050", &kPoint},     {u"\u041F\u0440", &kPoint}, {u"1.2E4932", &kPoint},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    try {
      textToFloat(text, *c.settings);
      ADD_FAILURE() << "accepted: " << text.toStdString();
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message, u'\'' + text + QStringLiteral("' is not a valid floating point value"));
    }
  }
  try {
    textToFloat(QString(), kPoint);
    ADD_FAILURE() << "accepted the empty text";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, QStringLiteral("'' is not a valid floating point value"));
  }
}

TEST(FloatToText, TextsThroughQString) {
  EXPECT_EQ(floatToText(40.49361801147461, kPoint), QStringLiteral("40.49"));
  EXPECT_EQ(floatToText(40.49361801147461, kComma), QStringLiteral("40,49"));
  EXPECT_EQ(floatToText(-5.7095999e-05, kComma), QStringLiteral("-5,71E-05"));
  EXPECT_EQ(floatToText(-5e-324, kPoint), QStringLiteral("-4.941E-324"));
  EXPECT_EQ(floatToText(-std::numeric_limits<double>::infinity(), kPoint), QStringLiteral("-INF"));
}

}  // namespace
}  // namespace sloperwin
