// The two conversions of float_text.h: the same tables on every
// processor, with values given as their extended bits or as exact
// multiples of powers of two.
#include "number_text/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace number_text {
namespace {

// A text as UTF-8, so that failure messages show it as text, not as code
// points (the tests' texts have no surrogates).
std::string narrow(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

::testing::AssertionResult sameBits(const Extended& expected, const std::optional<Extended>& actual) {
  if (!actual) return ::testing::AssertionFailure() << "rejected";
  if (*actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << "got " << actual->significand << " exp " << actual->signExponent
                                       << ", want " << expected.significand << " exp " << expected.signExponent;
}

// integer * 2^power as an extended value, for values in the normal range
// that the 64-bit significand holds exactly.
Extended exact(std::uint64_t integer, int power, bool negative = false) {
  int top = 63;
  while ((integer >> top) == 0) --top;
  return {integer << (63 - top), static_cast<std::uint16_t>((negative ? 0x8000 : 0) + 16383 + top + power)};
}

struct ReadCase {
  const char16_t* text;
  Extended value;
};

// Texts that are numbers, with their extended values: exact ones, and
// rounded ones worked out by hand.
const ReadCase kNumbers[] = {
    {u"7050", exact(7050, 0)},
    {u" 7050 ", exact(7050, 0)},
    {u"   7050", exact(7050, 0)},
    {u"+7050", exact(7050, 0)},
    {u"-7050", exact(7050, 0, true)},
    {u"007050", exact(7050, 0)},
    {u"7050.5", exact(14101, -1)},
    {u".5", exact(1, -1)},
    {u"5.", exact(5, 0)},
    {u"1e3", exact(1000, 0)},
    {u"1E+3", exact(1000, 0)},
    {u"1.5E2", exact(150, 0)},
    {u"5E", exact(5, 0)},
    {u"5e+", exact(5, 0)},
    {u"5E-", exact(5, 0)},
    {u"5E ", exact(5, 0)},
    {u"1E0003", exact(1000, 0)},
    {u"123456789012345678", exact(123456789012345678u, 0)},
    {u"21200", exact(21200, 0)},
    {u"500000000", exact(500000000, 0)},
    // 10^27 = 5^27 * 2^27, and 5^27 has 63 bits.
    {u"1E27", exact(7450580596923828125u, 27)},
    // 1/10 = 1.6 * 2^-4; 1.6 * 2^63 = 0xCCCC...CCCC.CC rounds up.
    {u"0.1", {0xCCCCCCCCCCCCCCCDu, 0x3FFB}},
    // 1/1000 = 1.024 * 2^-10, significand 0x83126E978D4FDF3B.3 rounded down.
    {u"1E-3", {0x83126E978D4FDF3Bu, 0x3FF5}},
    // 2^64 + 1 is halfway between 2^64 and 2^64 + 2: to the even 2^64.
    {u"18446744073709551617", exact(1, 64)},
    // 2^64 + 3 is halfway between 2^64 + 2 (odd significand) and 2^64 + 4.
    {u"18446744073709551619", exact(0x4000000000000001u, 2)},
    // 2^64 - 1 fills the significand exactly.
    {u"18446744073709551615", exact(0xFFFFFFFFFFFFFFFFu, 0)},
    // The last digit of 90071992547409930001 is lost in gathering (steps of
    // 8 there), so 10^4 divides back to 2^53 + 1 exactly.
    {u"9007199254740993.0001", exact(9007199254740993u, 0)},
};

TEST(ReadFloatText, ReadsNumbers) {
  for (const ReadCase& c : kNumbers) {
    EXPECT_TRUE(sameBits(c.value, readFloatText(c.text, u'.'))) << narrow(c.text);
    EXPECT_TRUE(sameBits(c.value, readFloatTextPortable(c.text, u'.'))) << narrow(c.text);
  }
}

// The double that the window hands to the model: the extended value
// rounded once more, so a text can land on a tie between doubles.
TEST(ReadFloatText, ExtendedThenDoubleRoundsTwice) {
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"9007199254740993", 9007199254740992.0},       // 2^53 + 1: a tie, to even
      {u"9007199254740993.0001", 9007199254740992.0},  // in one rounding ...994
      {u"9007199254740995", 9007199254740996.0},       // a tie, to even upwards
      {u"9007199254740993.5", 9007199254740994.0},     // above the tie
      {u"1E500", std::numeric_limits<double>::infinity()},
      {u"-1E500", -std::numeric_limits<double>::infinity()},
      {u"1E-400", 0.0},
  };
  for (const auto& c : cases) {
    const std::optional<Extended> value = readFloatText(c.text, u'.');
    ASSERT_TRUE(value) << narrow(c.text);
    EXPECT_EQ(extendedToDouble(*value), c.value) << narrow(c.text);
  }
}

TEST(ReadFloatText, ZeroKeepsItsSign) {
  for (const char16_t* text : {u".", u"0", u"+.", u"  .  ", u"0.000", u".E5", u"1E-4999", u"0E500", u"0E499"}) {
    const std::optional<Extended> value = readFloatText(text, u'.');
    EXPECT_TRUE(sameBits(Extended{}, value)) << narrow(text);
  }
  for (const char16_t* text : {u"-0", u"-.", u" -0.0E7 "}) {
    EXPECT_TRUE(sameBits(Extended{0, 0x8000}, readFloatText(text, u'.'))) << narrow(text);
  }
}

TEST(ReadFloatText, UsesTheGivenSeparator) {
  EXPECT_TRUE(sameBits(exact(14101, -1), readFloatText(u"7050,5", u',')));
  EXPECT_TRUE(sameBits(Extended{}, readFloatText(u",", u',')));
  EXPECT_FALSE(readFloatText(u"7050.5", u','));
  EXPECT_FALSE(readFloatText(u"7050,5", u'.'));
}

// The extended range reaches about 1.19e4932, with subnormal values down to
// about 3.6e-4951; exponent digits are read while the exponent is below 500.
TEST(ReadFloatText, ExtendedRangeAndExponentDigits) {
  // 10^500 = 1.949... * 2^1660: the biased exponent is 1660 + 16383.
  for (const char16_t* text : {u"1E500", u"1E0500", u"10E499", u"0.1E501"}) {
    const std::optional<Extended> value = readFloatText(text, u'.');
    ASSERT_TRUE(value) << narrow(text);
    EXPECT_EQ(value->signExponent, 0x467B) << narrow(text);
    // The correctly rounded significand is 0xF9B2FF649B8695D7; the scaling
    // rounds a few times on the way.
    EXPECT_LT(std::abs(static_cast<long long>(value->significand - 0xF9B2FF649B8695D7u)), 8) << narrow(text);
  }
  // The largest extended value is (2^64 - 1) * 2^16320, 1.18973149535723176502e4932.
  EXPECT_TRUE(readFloatText(u"1.18973E4932", u'.'));
  EXPECT_TRUE(readFloatText(u"-1.1897E4932", u'.'));
  EXPECT_FALSE(readFloatText(u"1.1898E4932", u'.'));
  EXPECT_FALSE(readFloatText(u"1.2E4932", u'.'));
  // Far below the normal range (2^-16382, about 3.36e-4932) only a few
  // significant bits remain: 1E-4940 is about 2^-16411.3, so the
  // significand keeps 34 bits.
  const std::optional<Extended> subnormal = readFloatText(u"1E-4940", u'.');
  ASSERT_TRUE(subnormal);
  EXPECT_EQ(subnormal->signExponent, 0);
  EXPECT_GT(subnormal->significand, std::uint64_t{1} << 33);
  EXPECT_LT(subnormal->significand, std::uint64_t{1} << 35);
  // The smallest subnormal value is 2^-16445, about 3.65e-4951.
  EXPECT_TRUE(sameBits(Extended{1, 0}, readFloatText(u"3.65E-4951", u'.')));
  EXPECT_TRUE(sameBits(Extended{}, readFloatText(u"1E-4952", u'.')));

  EXPECT_TRUE(sameBits(exact(1, 0), readFloatText(u"0." + std::u16string(50, u'0') + u"1E51", u'.')));
  // 10^5000 written out, then scaled back by an exponent read to 4990.
  const std::u16string huge = u'1' + std::u16string(5000, u'0') + u"E-4990";
  EXPECT_EQ(extendedToDouble(*readFloatText(huge, u'.')), 1e10);
  // 6000 fraction digits do not overflow what is gathered.
  const std::u16string longFraction = u"0." + std::u16string(6000, u'3');
  EXPECT_EQ(extendedToDouble(*readFloatText(longFraction, u'.')), 1.0 / 3.0);
}

const char16_t* const kNotNumbers[] = {
    u"",         u" ",        u"   ",      u"+",       u"-",        u"E5",      u"e5",
    u"+E5",      u"1E5000",   u"0E5000",   u"1E-5000", u"1E4999",   u"1.2E4932", u"7 050",
    u"7050 kHz", u"7050kHz",  u"\t7050",   u"7050\t",  u"1,000",    u"1.000.5", u"--5",
    u"+-5",      u"5E+-3",    u"5EE",      u"5E 3",    u"0x10",     u"INF",     u"NAN",
    u"- 5",
    u"\u0667\u0660",  // Arabic-Indic digits
    u"\uFF17",        // fullwidth seven
    u"7050\u00A0",    // no-break space is not a blank
};

TEST(ReadFloatText, RejectsTextsOutsideTheForm) {
  for (const char16_t* text : kNotNumbers) {
    EXPECT_FALSE(readFloatText(text, u'.')) << narrow(text);
    EXPECT_FALSE(readFloatTextPortable(text, u'.')) << narrow(text);
  }
  EXPECT_FALSE(readFloatText(u"7050.5", u','));
  EXPECT_FALSE(readFloatText(u"1.000,5", u','));
}

TEST(ReadFloatText, RejectsOverflowOfManyDigits) {
  EXPECT_FALSE(readFloatText(std::u16string(5000, u'9'), u'.'));
  EXPECT_TRUE(sameBits(exact(7, 0), readFloatText(std::u16string(4000, u'0') + u'7', u'.')));
}

struct FormatCase {
  double value;
  const char16_t* point;  // with "." as the separator
  const char16_t* comma;  // with ","
};

const FormatCase kFormats[] = {
    {40.49361801147461, u"40.49", u"40,49"},  // L at 7050 kHz in single precision
    {5.0617017745971680, u"5.062", u"5,062"},
    {10.09999942779541, u"10.1", u"10,1"},
    {198.25, u"198.3", u"198,3"},  // a half goes up
    {10.125, u"10.13", u"10,13"},
    {-10.125, u"-10.13", u"-10,13"},
    // Halves at 18 digits that lie below the half: 1.0605 is
    // 1.06049999999999999822..., 18 digits 1.06050000000000000.
    {1.0605, u"1.061", u"1,061"},
    {0.10295, u"0.103", u"0,103"},
    {1.1835, u"1.184", u"1,184"},              // 1.18349999999999999644...
    {1.0325e-3, u"0.001033", u"0,001033"},     // 1.03249999999999999764...e-3
    {1.0235e-7, u"1.024E-07", u"1,024E-07"},   // 1.02349999999999999974...e-7
    {1.0185e-300, u"1.019E-300", u"1,019E-300"},  // 1.01849999999999999924...e-300
    // Just below a half even at 18 digits: down.
    {40.495, u"40.49", u"40,49"},              // 40.4949999999999974...
    {1.2345e-5, u"1.234E-05", u"1,234E-05"},   // 1.23449999999999995...e-5
    // 12345 is exact, a true half: up.
    {12345.0, u"1.235E04", u"1,235E04"},
    {2855.0, u"2855", u"2855"},
    {7137.0, u"7137", u"7137"},
    {9999.4, u"9999", u"9999"},
    {9999.5, u"1E04", u"1E04"},
    {28550.0, u"2.855E04", u"2,855E04"},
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
    {-1.7976931348623157e308, u"-1.798E308", u"-1,798E308"},
    {5e-324, u"4.941E-324", u"4,941E-324"},
    {-5e-324, u"-4.941E-324", u"-4,941E-324"},
    {0.0, u"0", u"0"},
    {-0.0, u"0", u"0"},
    {std::numeric_limits<double>::infinity(), u"INF", u"INF"},
    {-std::numeric_limits<double>::infinity(), u"-INF", u"-INF"},
    {std::numeric_limits<double>::quiet_NaN(), u"NAN", u"NAN"},
};

TEST(WriteFloatText, GeneralFormatWithFourDigits) {
  for (const FormatCase& c : kFormats) {
    EXPECT_EQ(narrow(writeFloatText(c.value, u'.').view()), narrow(c.point)) << c.value;
    EXPECT_EQ(narrow(writeFloatText(c.value, u',').view()), narrow(c.comma)) << c.value;
  }
}

// The longest texts fill FloatText exactly; one character more is refused.
TEST(WriteFloatText, TheLongestTextsFillTheCapacity) {
  EXPECT_EQ(writeFloatText(-5e-324, u'.').view().size(), kFloatTextCapacity);
  EXPECT_EQ(writeFloatText(-1.7976931348623157e308, u',').view().size(), kFloatTextCapacity - 1);
  FloatText text;
  for (std::size_t i = 0; i < kFloatTextCapacity; ++i) text.push(u'9');
  EXPECT_EQ(text.view().size(), kFloatTextCapacity);
#ifndef __EMSCRIPTEN__
  // The web page's build catches no exception (emscripten's default):
  // there a push into a full text aborts; every other build checks the throw.
  EXPECT_THROW(text.push(u'9'), std::length_error);
#endif
  EXPECT_EQ(text.view(), std::u16string(kFloatTextCapacity, u'9'));
}

}  // namespace
}  // namespace number_text
