/*
 * Checks the conversions between text and floating point in both directions, and the text an error
 * box shows for an exception. Most tests walk a table and add the input to the failure message, so
 * a failing row can be told from the others. The separator is passed in as explicit settings,
 * which keeps the results independent of the regional settings of the machine. Reading is checked
 * in long double, for exact values, signs, range limits and rejections; writing starts from double
 * and is checked as exact text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sloperwin/exceptions.h"
#include "sloperwin/format_settings.h"

namespace sloperwin {
namespace {

// InvalidCase rows point at these two, so they must stay objects of static storage rather than
// temporaries.
const TFormatSettings kPoint{u'.'};
const TFormatSettings kComma{u','};

// The expected value is a long double because rows are compared for equality: where that type is
// wider than double, 0.1 without the L suffix would differ from 0.1L.
struct ReadCase {
  const char16_t* text;
  long double value;
};

// Texts that are numbers, with the value they stand for; all exact in the
// extended type's arithmetic as the conversion does it.
const ReadCase kNumbers[] = {
    {u"7050", 7050.0L},
    {u" 7050 ", 7050.0L},
    {u"   7050", 7050.0L},
    {u"+7050", 7050.0L},
    {u"-7050", -7050.0L},
    {u"007050", 7050.0L},
    {u"7050.5", 7050.5L},
    {u".5", 0.5L},
    {u"5.", 5.0L},
    {u"1e3", 1000.0L},
    {u"1E+3", 1000.0L},
    {u"1E-3", 0.001L},
    {u"1.5E2", 150.0L},
    {u"5E", 5.0L},
    {u"5e+", 5.0L},
    {u"5E-", 5.0L},
    {u"5E ", 5.0L},
    {u"1E0003", 1000.0L},
    {u"123456789012345678", 123456789012345678.0L},
    {u"0.1", 0.1L},
    {u"21200", 21200.0L},
    {u"500000000", 500000000.0L},
    {u"1E27", 1e27L},
};

TEST(TextToFloat, ReadsNumbers) {
  for (const ReadCase& c : kNumbers) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(textToFloat(text, kPoint), c.value) << text.toStdString();
  }
}

// Negative zero compares equal to zero, so the sign needs signbit beside the equality check. A
// lone separator counts as zero, and "1E-4999" is too small for the type and ends as positive zero
// instead of an error.
TEST(TextToFloat, ZeroKeepsItsSign) {
  for (const char16_t* text : {u".", u"0", u"+.", u"  .  ", u"0.000", u".E5", u"1E-4999"}) {
    const long double value = textToFloat(QString::fromUtf16(text), kPoint);
    EXPECT_EQ(value, 0.0L) << QString::fromUtf16(text).toStdString();
    EXPECT_FALSE(std::signbit(value)) << QString::fromUtf16(text).toStdString();
  }
  for (const char16_t* text : {u"-0", u"-.", u" -0.0E7 "}) {
    const long double value = textToFloat(QString::fromUtf16(text), kPoint);
    EXPECT_EQ(value, 0.0L) << QString::fromUtf16(text).toStdString();
    EXPECT_TRUE(std::signbit(value)) << QString::fromUtf16(text).toStdString();
  }
}

// Only the given separator is accepted: the other one is an error, not a thousands mark to skip.
TEST(TextToFloat, UsesTheGivenSeparator) {
  EXPECT_EQ(textToFloat(QStringLiteral("7050,5"), kComma), 7050.5L);
  EXPECT_EQ(textToFloat(QStringLiteral(","), kComma), 0.0L);
  EXPECT_THROW(textToFloat(QStringLiteral("7050.5"), kComma), EConvertError);
  EXPECT_THROW(textToFloat(QStringLiteral("7050,5"), kPoint), EConvertError);
}

// The extended range reaches about 1.19e4932 and down to subnormals near
// 3.6e-4951; exponents are read while below 500.
TEST(TextToFloat, ExtendedRangeAndExponentDigits) {
  // Relative error, since an absolute one would mean nothing at 1e4932. The bound leaves room for
  // some rounding steps of the 64-bit mantissa; `expected` must not be zero.
  const auto near = [](long double actual, long double expected) {
    return std::fabs(actual / expected - 1.0L) < 1e-17L;
  };
  EXPECT_TRUE(near(textToFloat(QStringLiteral("1E500"), kPoint), 1e500L));
  // The leading zero adds nothing to the exponent read so far, so four digits are fine here. For
  // 4932 the value before the last digit is 493, still below 500, and the 2 is taken.
  EXPECT_TRUE(near(textToFloat(QStringLiteral("1E0500"), kPoint), 1e500L));
  EXPECT_TRUE(near(textToFloat(QStringLiteral("1E4932"), kPoint), 1e4932L));
  EXPECT_TRUE(near(textToFloat(QStringLiteral("-1.1E4932"), kPoint), -1.1e4932L));
  // Far below the normal range only a few significant bits remain.
  const long double subnormal = textToFloat(QStringLiteral("1E-4940"), kPoint);
  EXPECT_GT(subnormal, 0.0L);
  // Neighbouring subnormals lie about 3.6e-4951 apart, so rounding at 1e-4940 can cost some 2e-11
  // of the value: far more than `near` allows, well within 1e-9.
  EXPECT_LT(std::fabs(subnormal / 1e-4940L - 1.0L), 1e-9L);
  // Fifty zeros put the 1 in the 51st decimal place, 10^-51, which the exponent 51 brings back to
  // exactly 1.
  EXPECT_EQ(textToFloat(QStringLiteral("0.") + QString(50, u'0') + QStringLiteral("1E51"), kPoint), 1.0L);
  EXPECT_TRUE(near(textToFloat(QStringLiteral("1E-499"), kPoint), 1e-499L));
  // 10^5000 written out, then scaled back by an exponent read to 4990.
  const QString huge = u'1' + QString(5000, u'0') + QStringLiteral("E-4990");
  // The digits alone stand for more than the type's maximum, yet the result, 10^(5000-4990), is
  // small: range has to be judged after scaling.
  EXPECT_TRUE(near(textToFloat(huge, kPoint), 1e10L));
  // 6000 fraction digits do not overflow what is gathered.
  const QString longFraction = QStringLiteral("0.") + QString(6000, u'3');
  EXPECT_TRUE(near(textToFloat(longFraction, kPoint), 1.0L / 3.0L));
}

struct InvalidCase {
  const char16_t* text;
  const TFormatSettings* settings;
};

// Some rows sit just past an accepted neighbour. "1.2E4932" exceeds the maximum of about
// 1.19e4932, while "1.1E4932" is read. In "1E5000" the exponent has reached 500 before its last
// digit, so that digit is left over, and "1E-5000" fails the same way although "1E-4999" gives
// zero.
const InvalidCase kNotNumbers[] = {
    {u"", &kPoint},          {u" ", &kPoint},          {u"   ", &kPoint},
    {u"+", &kPoint},         {u"-", &kPoint},          {u"E5", &kPoint},
    {u"e5", &kPoint},        {u"+E5", &kPoint},        {u"1E5000", &kPoint},
    {u"1E-5000", &kPoint},   {u"1E4999", &kPoint},     {u"1.2E4932", &kPoint},
    {u"7 050", &kPoint},     {u"7050 kHz", &kPoint},   {u"7050kHz", &kPoint},
    {u"\t7050", &kPoint},    {u"7050\t", &kPoint},     {u"1,000", &kPoint},
    {u"1.000.5", &kPoint},   {u"--5", &kPoint},        {u"+-5", &kPoint},
    {u"5E+-3", &kPoint},     {u"5EE", &kPoint},        {u"5E 3", &kPoint},
    {u"0x10", &kPoint},      {u"INF", &kPoint},        {u"NAN", &kPoint},
    {u"- 5", &kPoint},       {u"7050.5", &kComma},     {u"1.000,5", &kComma},
    {u"\u0667\u0660", &kPoint},  // Arabic-Indic digits
    {u"\uFF17", &kPoint},        // fullwidth seven
    {u"7050\u00A0", &kPoint},    // no-break space is not a blank
};

// Catches the exception by hand to compare its message, which must quote the input untrimmed: " "
// gives "' ' is not a valid floating point value". An exception of another type escapes the loop
// and fails the test.
TEST(TextToFloat, RejectsWithTheWholeTextInTheMessage) {
  for (const InvalidCase& c : kNotNumbers) {
    const QString text = QString::fromUtf16(c.text);
    try {
      textToFloat(text, *c.settings);
      ADD_FAILURE() << "accepted: " << text.toStdString();
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message, u'\'' + text + QStringLiteral("' is not a valid floating point value"));
    }
  }
}

// The number of digits is no limit in itself: 5000 nines are close to 10^5000 and overflow, while
// 4000 leading zeros before a 7 add nothing.
TEST(TextToFloat, RejectsOverflowOfManyDigits) {
  EXPECT_THROW(textToFloat(QString(5000, u'9'), kPoint), EConvertError);
  EXPECT_EQ(textToFloat(QString(4000, u'0') + u'7', kPoint), 7.0L);
}

struct FormatCase {
  double value;
  const char16_t* point;  // with "." as the separator
  const char16_t* comma;  // with ","
};

// Rounding happens twice, to 18 digits and then to 4. 1.0605 is stored slightly low, becomes
// 1.06050000000000000 at 18 digits, and its half then goes up to 1.061; a single rounding would
// give 1.06. The rounded value picks the form: 9999.4 stays "9999", but 9999.5 carries to 10000
// and becomes "1E04". Small values stay plain down to 0.0001. Trailing zeros go, and the exponent
// has at least two digits.
const FormatCase kFormats[] = {
    {40.49361801147461, u"40.49", u"40,49"},      // L at 7050 kHz in single precision
    {5.0617017745971680, u"5.062", u"5,062"},
    {10.09999942779541, u"10.1", u"10,1"},
    {198.25, u"198.3", u"198,3"},                 // a half goes up
    {10.125, u"10.13", u"10,13"},
    {-10.125, u"-10.13", u"-10,13"},
    {1.0605, u"1.061", u"1,061"},                 // 1.06049999999999999822: a half at 18 digits
    {0.10295, u"0.103", u"0,103"},
    {2855.0, u"2855", u"2855"},
    {7137.0, u"7137", u"7137"},
    {9999.4, u"9999", u"9999"},
    {9999.5, u"1E04", u"1E04"},
    {28550.0, u"2.855E04", u"2,855E04"},
    {12345.0, u"1.235E04", u"1,235E04"},
    {100.0, u"100", u"100"},
    {0.1, u"0.1", u"0,1"},
    {0.001, u"0.001", u"0,001"},
    {0.0001, u"0.0001", u"0,0001"},
    {0.00057095999363809824, u"0.000571", u"0,000571"},
    {0.00042821999522857368, u"0.0004282", u"0,0004282"},
    {0.000099990000000000, u"9.999E-05", u"9,999E-05"},
    {5.7095999e-05, u"5.71E-05", u"5,71E-05"},
    {-5.7095999e-05, u"-5.71E-05", u"-5,71E-05"},
    {1e300, u"1E300", u"1E300"},
    {1.5e-300, u"1.5E-300", u"1,5E-300"},
    {5e-324, u"4.941E-324", u"4,941E-324"},
    {0.0, u"0", u"0"},
    {-0.0, u"0", u"0"},
    {std::numeric_limits<double>::infinity(), u"INF", u"INF"},
    {-std::numeric_limits<double>::infinity(), u"-INF", u"-INF"},
    {std::numeric_limits<double>::quiet_NaN(), u"NAN", u"NAN"},
};

TEST(FloatToText, GeneralFormatWithFourDigits) {
  for (const FormatCase& c : kFormats) {
    EXPECT_EQ(floatToText(c.value, kPoint), QString::fromUtf16(c.point)) << c.value;
    EXPECT_EQ(floatToText(c.value, kComma), QString::fromUtf16(c.comma)) << c.value;
  }
}

// The last character decides: letters, digits, "?", ":" and "/" get a full stop, while ".", "!",
// ")", "," and "-" do not. An empty message stays empty.
TEST(ErrorBoxText, FullStopRuleAndInnermostMessage) {
  struct Case {
    const char16_t* message;
    const char16_t* shown;
  };
  const Case cases[] = {
      {u"abc", u"abc."},   {u"abc.", u"abc."},  {u"Stop!", u"Stop!"},
      {u"(x)", u"(x)"},    {u"a,", u"a,"},      {u"Why?", u"Why?."},
      {u"Code 7", u"Code 7."}, {u"Key:", u"Key:."}, {u"", u""},
      {u"a/", u"a/."},     {u"a-", u"a-"},      {u"Ошибка", u"Ошибка."},
      {u"'' is not a valid floating point value", u"'' is not a valid floating point value."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorBoxText(Exception(QString::fromUtf16(c.message))), QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.message).toStdString();
  }
}

TEST(ErrorBoxText, InnerErrors) {
  // Built from the inside out, because each exception takes its inner one at construction.
  const auto innermost = std::make_shared<const EConvertError>(QStringLiteral("Inner 2"));
  const auto middle = std::make_shared<const Exception>(QStringLiteral("Inner 1"), innermost);
  const Exception outer(QStringLiteral("Outer"), middle);
  // Compares addresses, so the base must be the very object at the end of the chain, not a copy of
  // it.
  EXPECT_EQ(&outer.GetBaseException(), innermost.get());
  EXPECT_EQ(errorBoxText(outer), QStringLiteral("Inner 2."));

  // An innermost error without a message leaves the outer message.
  const Exception quietInner(QStringLiteral("Outer!"), std::make_shared<const Exception>(QString()));
  // The outer text already ends in "!", so it also comes back without a full stop.
  EXPECT_EQ(errorBoxText(quietInner), QStringLiteral("Outer!"));

  const Exception alone(QStringLiteral("alone"));
  // Without an inner error an exception is its own base, so callers need no null check on the
  // base.
  EXPECT_EQ(&alone.GetBaseException(), &alone);
  EXPECT_EQ(alone.InnerException(), nullptr);
}

}  // namespace
}  // namespace sloperwin
