#include "sloperconsole/console_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "test_streams.h"

namespace sloperconsole {
namespace {

using testkit::RecordingOutput;
using testkit::StringSource;

constexpr double kUntouched = -12345.678;

// The bits of a double, so that -0 and 0 differ and NaN equals itself.
std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Puts a locale whose decimal point is a comma in force for C and, where
// the C++ library has named locales, for C++ too. The name is glibc's
// (generated with locale-gen) or the Windows run-time library's.
void selectCommaLocale() {
  const char* selected = nullptr;
  for (const char* name : {"de_DE.UTF-8", "German_Germany.1252"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      selected = name;
      break;
    }
  }
  ASSERT_NE(selected, nullptr) << "the locale de_DE.UTF-8 must be generated (locale-gen)";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  try {
    std::locale::global(std::locale(selected));
  } catch (const std::runtime_error&) {
    // MinGW's C++ library knows the "C" locale only.
  }
}

void restoreClassicLocale() {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

struct ReadCase {
  std::string_view input;
  ReadOutcome outcome;
  double value;  // expected value when the outcome is Number
};

// Typed lines and what a read makes of them; the line after each is
// "next\n", which must be where the input stands afterwards.
const ReadCase kReadCases[] = {
    {"7050", ReadOutcome::Number, 7050},
    {"7050.5", ReadOutcome::Number, 7050.5},
    {"7050,5", ReadOutcome::Number, 7050},
    {"7,05", ReadOutcome::Number, 7},
    {"7.05e3", ReadOutcome::Number, 7050},
    {"1E4", ReadOutcome::Number, 10000},
    {"+7050", ReadOutcome::Number, 7050},
    {"-7050", ReadOutcome::Number, -7050},
    {"007050", ReadOutcome::Number, 7050},
    {".5", ReadOutcome::Number, 0.5},
    {"7050.", ReadOutcome::Number, 7050},
    {"7050abc", ReadOutcome::Number, 7050},
    {"7050 7060", ReadOutcome::Number, 7050},
    {" \t 7050 \t ", ReadOutcome::Number, 7050},
    {"\v\f7050", ReadOutcome::Number, 7050},  // vertical tab and form feed are blanks too
    {"\x1c" "7050", ReadOutcome::NoNumber, 0},  // other control bytes are not
    {"\r\n\n  \n7050", ReadOutcome::Number, 7050},  // blank lines are passed over
    {"7050\r", ReadOutcome::Number, 7050},
    {"0x1F40", ReadOutcome::Number, 0},
    {"1e-3x", ReadOutcome::Number, 0.001},
    {"1e+3", ReadOutcome::Number, 1000},
    {"0.1", ReadOutcome::Number, 0.1},
    {"2.5e-324", ReadOutcome::Number, 4.9406564584124654e-324},  // subnormal
    {"1.7976931348623157e308", ReadOutcome::Number, 1.7976931348623157e308},
    // Around the limits of exact small decimals (15 digits, powers of ten
    // up to 22); the expected values are the compiler's own conversions of
    // the same literals.
    {"123456789012345e-22", ReadOutcome::Number, 123456789012345e-22},
    {"999999999999999e22", ReadOutcome::Number, 999999999999999e22},
    {"1234567890123456e-22", ReadOutcome::Number, 1234567890123456e-22},
    // 10^23 is no double, and a 16-digit mantissa may be none: each of
    // these is a value that two roundings would miss.
    {"171054924364740e23", ReadOutcome::Number, 171054924364740e23},
    {"232762829599804e-23", ReadOutcome::Number, 232762829599804e-23},
    {"9863965753791867e-5", ReadOutcome::Number, 9863965753791867e-5},
    {"9007199254740993", ReadOutcome::Number, 9007199254740993.0},  // 2^53 + 1: a tie
    {"9007199254740992e-22", ReadOutcome::Number, 9007199254740992e-22},  // 2^53 digits
    {"90071992.54740993", ReadOutcome::Number, 90071992.54740993},  // 2^53 + 1 digits
    // Products that a multiplication rounded twice (x87) would miss.
    {"531794149225379e10", ReadOutcome::Number, 531794149225379e10},
    {"5317941492253790e9", ReadOutcome::Number, 5317941492253790e9},
    {"9007199254740993e-22", ReadOutcome::Number, 9007199254740993e-22},
    {"1e37", ReadOutcome::Number, 1e37},  // 10^15 * 10^22: both exact
    {"9e37", ReadOutcome::Number, 9e37},
    {"10e37", ReadOutcome::Number, 10e37},  // 10^16 > 2^53: the digits are no longer exact
    {"1e38", ReadOutcome::Number, 1e38},
    {"900719925474099e23", ReadOutcome::Number, 900719925474099e23},
    {"900719925474100e23", ReadOutcome::Number, 900719925474100e23},
    {"34436250066454.14e37", ReadOutcome::Number, 34436250066454.14e37},
    {"1801439850948199e23", ReadOutcome::Number, 1801439850948199e23},  // 10 * digits > 2^54
    {"-4.5e-22", ReadOutcome::Number, -4.5e-22},  // 45 * 10^-23: past the exact powers
    {"00000000000000000000999.5", ReadOutcome::Number, 999.5},  // more than 19 digits
    {"999.50000000000000000000", ReadOutcome::Number, 999.5},
    {"9999999999999999999", ReadOutcome::Number, 9999999999999999999.0},  // 19 digits
    {"18446744073709551617", ReadOutcome::Number, 18446744073709551617.0},  // 2^64 + 1
    {"0e999999", ReadOutcome::Number, 0},
    {"-0.0e-5", ReadOutcome::Number, -0.0},
    {"900719925474099.3", ReadOutcome::Number, 900719925474099.3},
    {"-0.000000000000000000001", ReadOutcome::Number, -1e-21},
    {"0.0000000000000000000001234", ReadOutcome::Number, 1.234e-22},
    {"0.00000000000000000000001234", ReadOutcome::Number, 1.234e-23},
    {"abc", ReadOutcome::NoNumber, 0},
    {"7050e", ReadOutcome::NoNumber, 0},
    {"7050e+", ReadOutcome::NoNumber, 0},
    {"7050E-x", ReadOutcome::NoNumber, 0},
    {"-", ReadOutcome::NoNumber, 0},
    {".", ReadOutcome::NoNumber, 0},
    {"+.e5", ReadOutcome::NoNumber, 0},
    {"inf", ReadOutcome::NoNumber, 0},
    {"nan", ReadOutcome::NoNumber, 0},
    {"1e999", ReadOutcome::NoNumber, 0},
    {"1e-999", ReadOutcome::NoNumber, 0},
    {"1.8e308", ReadOutcome::NoNumber, 0},
    {"2.4e-324", ReadOutcome::NoNumber, 0},  // non-zero, rounds to zero
    {",5", ReadOutcome::NoNumber, 0},
    {"\xD0\xA7 7050", ReadOutcome::NoNumber, 0},  // bytes above 127 are no blanks
    {"\xA0" "7050", ReadOutcome::NoNumber, 0},
    {std::string_view("\0" "7050", 5), ReadOutcome::NoNumber, 0},  // NUL
    {"--5", ReadOutcome::NoNumber, 0},
};

class ReadConsoleNumberTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The second run has a comma-decimal locale in force in C and C++.
    if (GetParam()) selectCommaLocale();
  }
  void TearDown() override { restoreClassicLocale(); }
};

TEST_P(ReadConsoleNumberTest, TypedLines) {
  for (const ReadCase& c : kReadCases) {
    const std::string line(c.input);
    SCOPED_TRACE(::testing::PrintToString(line));
    for (std::size_t chunk : {std::size_t{1}, std::size_t{64}}) {
      StringSource source(line + "\nnext\n", chunk);
      ConsoleInput input(source);
      double value = kUntouched;
      EXPECT_EQ(readConsoleNumber(input, value), c.outcome);
      if (c.outcome == ReadOutcome::Number) {
        EXPECT_EQ(value, c.value);
      } else {
        EXPECT_EQ(value, kUntouched);  // the caller's value is untouched
      }
      // The rest of the line never reaches the next read.
      for (char expected : std::string("next\n")) {
        ASSERT_EQ(input.peek(), expected);
        input.advance();
      }
      EXPECT_FALSE(input.atEnd());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, ReadConsoleNumberTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CommaLocale" : "CLocale"; });

// Digits past the 800 kept ones still tell a halfway point from what lies
// above it, whatever digits follow the first non-zero one: 1 + 2^-53 lies
// halfway between 1 and 1 + 2^-52.
TEST(ReadConsoleNumber, DigitsPastTheKeptOnesDecideAHalfwayPoint) {
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  const std::string padded = halfway + std::string(805 - (halfway.size() - 1), '0');  // 805 digits
  const double up = std::nextafter(1.0, 2.0);
  const struct {
    std::string line;
    double value;
  } cases[] = {
      {padded, 1.0},                   // exactly halfway: to even
      {padded + "000", 1.0},
      {padded + "100", up},            // above halfway, by a digit past the kept ones
      {padded + "0001" + "0", up},
  };
  for (const auto& c : cases) {
    StringSource source(c.line + "\n");
    ConsoleInput input(source);
    double value = kUntouched;
    ASSERT_EQ(readConsoleNumber(input, value), ReadOutcome::Number);
    EXPECT_EQ(value, c.value) << c.line.size() << " characters";
  }
}

TEST(ReadConsoleNumber, SignOfZeroAndUntouchedSpecialValues) {
  StringSource source("-0\n");
  ConsoleInput input(source);
  double value = 1;
  ASSERT_EQ(readConsoleNumber(input, value), ReadOutcome::Number);
  EXPECT_EQ(value, 0.0);
  EXPECT_TRUE(std::signbit(value));

  // Whatever the caller held stays bit for bit, NaN and -0 included.
  for (double held : {std::numeric_limits<double>::quiet_NaN(), -0.0,
                      std::numeric_limits<double>::infinity()}) {
    StringSource bad("oops\n");
    ConsoleInput badInput(bad);
    double v = held;
    ASSERT_EQ(readConsoleNumber(badInput, v), ReadOutcome::NoNumber);
    EXPECT_EQ(std::memcmp(&v, &held, sizeof v), 0);
  }
}

TEST(ReadConsoleNumber, EndOfInputIsToldApartFromNoNumber) {
  struct {
    const char* input;
    ReadOutcome first;
    ReadOutcome second;
  } cases[] = {
      {"", ReadOutcome::EndOfInput, ReadOutcome::EndOfInput},
      {"  \n\t\n", ReadOutcome::EndOfInput, ReadOutcome::EndOfInput},
      {"abc", ReadOutcome::NoNumber, ReadOutcome::EndOfInput},
      {"7050", ReadOutcome::Number, ReadOutcome::EndOfInput},
      {"7050e", ReadOutcome::NoNumber, ReadOutcome::EndOfInput},
      {"x\n7050\n", ReadOutcome::NoNumber, ReadOutcome::Number},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.input)));
    StringSource source(c.input);
    ConsoleInput input(source);
    double value = kUntouched;
    EXPECT_EQ(readConsoleNumber(input, value), c.first);
    EXPECT_EQ(readConsoleNumber(input, value), c.second);
    EXPECT_FALSE(input.atEnd());  // no end state outlives a read
  }
}

TEST(ReadConsoleNumber, FlushesTheTiedOutputBeforeWaiting) {
  // A source that notes how often the prompt had been flushed when the
  // program first waited for input.
  struct WatchingSource final : ByteSource {
    RecordingOutput* output = nullptr;
    int flushesAtFirstRead = -1;
    StringSource lines{"7050\n"};
    std::size_t read(char* buffer, std::size_t capacity) override {
      if (flushesAtFirstRead < 0) flushesAtFirstRead = output->flushCount;
      return lines.read(buffer, capacity);
    }
  };
  RecordingOutput output;
  WatchingSource source;
  source.output = &output;
  ConsoleInput input(source, &output);
  output.write("prompt: ");
  double value = 0;
  ASSERT_EQ(readConsoleNumber(input, value), ReadOutcome::Number);
  EXPECT_EQ(source.flushesAtFirstRead, 1);
}

struct LongRunCase {
  std::string input;
  ReadOutcome outcome;
  double value;
};

// Digit runs far longer than any buffer.
std::vector<LongRunCase> longRunCases() {
  const std::string halfOfSmallest = "2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125";  // exactly 2^-1075
  return {
      {"1" + std::string(100000, '0') + "e-100000", ReadOutcome::Number, 1},
      {"0." + std::string(100000, '0') + "1e100001", ReadOutcome::Number, 1},
      {std::string(200000, '0') + "7050", ReadOutcome::Number, 7050},
      {"7050." + std::string(200000, '0'), ReadOutcome::Number, 7050},
      {"1e" + std::string(100000, '0') + "3", ReadOutcome::Number, 1000},
      {"1e" + std::string(100000, '9'), ReadOutcome::NoNumber, 0},
      {"1e-" + std::string(100000, '9'), ReadOutcome::NoNumber, 0},
      // A tie between 0 and the smallest subnormal rounds to even: zero.
      {halfOfSmallest + "e-324", ReadOutcome::NoNumber, 0},
      // Anything above the tie, however far down, rounds up.
      {halfOfSmallest + std::string(300, '0') + "1e-324", ReadOutcome::Number,
       4.9406564584124654e-324},
      // 1 + 2^-53 is the tie between 1 and its successor: even is 1.
      {"1.00000000000000011102230246251565404236316680908203125",
       ReadOutcome::Number, 1.0},
      {"1.00000000000000011102230246251565404236316680908203125" +
           std::string(1000, '0') + "1",
       ReadOutcome::Number, 1.0000000000000002},
  };
}

// Converted exactly, never held whole.
TEST(ReadConsoleNumber, LongRunsAreConvertedExactly) {
  for (const LongRunCase& c : longRunCases()) {
    SCOPED_TRACE(c.input.substr(0, 40));
    StringSource source(c.input + " tail\nnext\n", 4096);
    ConsoleInput input(source);
    double value = kUntouched;
    ASSERT_EQ(readConsoleNumber(input, value), c.outcome);
    EXPECT_EQ(value, c.outcome == ReadOutcome::Number ? c.value : kUntouched);
    EXPECT_EQ(input.peek(), 'n');
  }
}

// The two ways of reading behind readConsoleNumber, on every line above:
// the same outcome, the same bits, the same place in the input, whether
// the line is at hand whole or arrives in pieces.
TEST(ReadConsoleNumber, ShortWayAgreesWithExactWay) {
  std::vector<std::string> lines;
  for (const ReadCase& c : kReadCases) lines.emplace_back(c.input);
  for (const LongRunCase& c : longRunCases()) lines.push_back(c.input);
  for (const std::string& line : lines) {
    SCOPED_TRACE(::testing::PrintToString(line.substr(0, 40)));
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{65536}}) {
      const std::string text = line + "\n-0\n" + line;  // the last without a line feed
      StringSource shortSource(text, chunk);
      StringSource exactSource(text, chunk);
      ConsoleInput shortInput(shortSource);
      ConsoleInput exactInput(exactSource);
      for (int read = 0; read < 4; ++read) {
        double shortValue = kUntouched;
        double exactValue = kUntouched;
        ASSERT_EQ(readConsoleNumber(shortInput, shortValue),
                  detail::readConsoleNumberExactly(exactInput, exactValue))
            << "read " << read << ", chunk " << chunk;
        EXPECT_EQ(bitsOf(shortValue), bitsOf(exactValue)) << "read " << read << ", chunk " << chunk;
        EXPECT_EQ(shortSource.consumed() - shortInput.atHand().size(),
                  exactSource.consumed() - exactInput.atHand().size());
      }
    }
  }
}

// Boundaries of the one-rounding conversion, worked by hand: 2^53 =
// 9007199254740992 is the largest whole number that every smaller one is
// exact below; 10^22 the largest exact power of ten.
TEST(ShortDecimalToDouble, ExactWhereBothFactorsAreExact) {
  constexpr std::uint64_t k2To53 = std::uint64_t{1} << 53;
  const struct {
    std::uint64_t digits;
    std::int64_t exponent;
    bool negative;
    bool converted;
    double value;  // when converted
  } cases[] = {
      {9995, -1, false, true, 999.5},
      {7050, 0, false, true, 7050},
      {12, 30, true, true, -1.2e31},  // 12 * 10^8, then * 10^22
      {0, 5, true, true, -0.0},
      {k2To53, 0, false, true, 9007199254740992.0},
      {k2To53 + 1, 0, false, false, 0},
      {1, 22, false, true, 1e22},
      {1, -22, false, true, 1e-22},
      {1, -23, false, false, 0},
      {1, 37, false, true, 1e37},  // 10^15 * 10^22
      {9, 37, false, true, 9e37},  // 9 * 10^15 <= 2^53
      {10, 37, false, false, 0},   // 10^16 > 2^53
      {1, 38, false, false, 0},
      {900719925474099, 23, false, true, 9.00719925474099e37},  // 9007199254740990 <= 2^53
      {900719925474100, 23, false, false, 0},                    // 9007199254741000 > 2^53
      {k2To53, 22, false, true, 9007199254740992e22},
      {k2To53, -22, true, true, -9007199254740992e-22},
      {123456789012345, -22, false, true, 123456789012345e-22},
  };
  // Where doubles are evaluated with more precision (x87), never.
  const bool shortWayExists = FLT_EVAL_METHOD == 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.digits << "e" << c.exponent);
    const bool converted = c.converted && shortWayExists;
    double out = kUntouched;
    ASSERT_EQ(detail::shortDecimalToDouble(c.digits, c.exponent, c.negative, out), converted);
    EXPECT_EQ(bitsOf(out), bitsOf(converted ? c.value : kUntouched));
  }
}

struct FormatCase {
  double value;
  const char* text;
};

TEST(FormatConsoleNumber, ReferenceTable) {
  const FormatCase cases[] = {
      {7.05, "7.05"},
      {40.49, "40.49"},
      {285.48, "285.48"},
      {156, "156"},
      {10.1, "10.1"},
      {0.5, "0.5"},
      {0, "0"},
      {-0.0, "0"},
      {144, "144"},
      {7.050123, "7.05012"},
      {123456.5, "123457"},  // an exact tie rounds up, not to even
      {999999.9, "1e+006"},
      {1234567.89, "1.23457e+006"},
      {0.0001, "0.0001"},
      {0.00001, "1e-005"},
      {-40.49, "-40.49"},
      {-0.00001, "-1e-005"},
      {1, "1"},
      {100000, "100000"},
      {999999, "999999"},
      {999999.5, "1e+006"},           // tie, carries into a seventh digit
      {1000000, "1e+006"},
      {1234565, "1.23457e+006"},      // tie
      {1234575, "1.23458e+006"},      // tie, upwards from odd too
      {0.0009765625, "0.000976563"},  // 2^-10, a tie at the seventh digit
      {0.00009765625, "9.76563e-005"},
      {0.123456, "0.123456"},
      {0.1234564999, "0.123456"},
      {1e100, "1e+100"},
      {1.7976931348623157e308, "1.79769e+308"},
      {4.9406564584124654e-324, "4.94066e-324"},
      {2.2250738585072014e-308, "2.22507e-308"},
      {0.30000000000000004, "0.3"},
      {5.7, "5.7"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(formatConsoleNumber(c.value), c.text) << std::hexfloat << c.value;
  }
}

TEST(FormatConsoleNumber, NoCommaUnderACommaLocale) {
  selectCommaLocale();
  EXPECT_EQ(formatConsoleNumber(7.05), "7.05");
  EXPECT_EQ(formatConsoleNumber(1234567.89), "1.23457e+006");
  EXPECT_EQ(formatConsoleNumber(1234.5), "1234.5");
  restoreClassicLocale();
}

}  // namespace
}  // namespace sloperconsole
