// The short way of reading numbers against the exact way on a seeded
// random sample of short decimals: lines as a person might type them,
// crowded around the limits of the short way (2^53 for the digits, 10^22
// and 10^37 for the power of ten), now and then with more digits, blanks,
// a sign, a line end of CR LF, or something after the number.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sloperconsole/console_number.h"
#include "test_streams.h"

#ifndef SLOPER_SHORT_DECIMAL_SAMPLE
#define SLOPER_SHORT_DECIMAL_SAMPLE 2000000
#endif

namespace sloperconsole {
namespace {

using testkit::StringSource;

std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// One random line and what it holds: its digits as a whole number and the
// power of ten they are scaled by, when it is a plain number of at most
// 19 digits (else `plain` is false).
struct SampleLine {
  std::string text;
  bool plain = true;
  std::uint64_t digits = 0;
  std::int64_t exponent = 0;
};

class ShortDecimals {
 public:
  explicit ShortDecimals(std::uint64_t seed) : random_(seed) {}

  SampleLine next() {
    SampleLine line;
    std::string& t = line.text;
    if (pick(8) == 0) t += pick(2) == 0 ? " " : "\t ";
    if (pick(4) == 0) t += pick(2) == 0 ? '-' : '+';

    // The digits: mostly up to 16, some at 2^53 and around it, a few at
    // 2^64 (which a 64-bit whole number would wrap around to a short one).
    std::string digits;
    switch (pick(12)) {
      case 0:
      case 1:
        digits = std::to_string((std::uint64_t{1} << 53) - 8 + pick(17));
        break;
      case 2:
        digits = "184467440737095516" + std::to_string(10 + pick(90));
        break;
      case 3:
      case 4:
        digits = std::to_string(pick(1000000) * 1000000000 + pick(1000000000));  // up to 15
        break;
      default:
        for (std::uint64_t n = 1 + pick(16); n > 0; --n) digits += static_cast<char>('0' + pick(10));
        break;
    }
    if (pick(16) == 0) digits.insert(0, pick(4), '0');   // leading zeros
    if (pick(16) == 0) digits.append(pick(5), '0');      // trailing zeros
    // The decimal point: none, or anywhere from before the first digit to
    // after the last.
    std::size_t fraction = 0;
    if (pick(3) != 0) {
      fraction = pick(digits.size() + 1);
      t += digits.substr(0, digits.size() - fraction);
      t += '.';
      t += digits.substr(digits.size() - fraction);
    } else {
      t += digits;
    }
    // The exponent: mostly near the limits of the exact powers of ten.
    std::int64_t exponent = 0;
    if (pick(2) == 0) {
      exponent = pick(2) == 0 ? static_cast<std::int64_t>(pick(91)) - 45
                              : static_cast<std::int64_t>(pick(11)) + (pick(2) == 0 ? 17 : 32);
      if (pick(3) == 0) exponent = -exponent;
      t += pick(2) == 0 ? 'e' : 'E';
      if (exponent < 0) {
        t += '-';
      } else if (pick(3) == 0) {
        t += '+';
      }
      if (pick(16) == 0) t += '0';
      t += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    switch (pick(16)) {
      case 0: t += " kHz"; break;
      case 1: t += ",5"; break;
      case 2: t += 'e'; line.plain = false; break;  // no exponent digits: no number
      case 3: t += '\r'; break;
      default: break;
    }
    t += '\n';

    if (digits.size() > 19) line.plain = false;
    for (char c : digits) line.digits = line.digits * 10 + static_cast<std::uint64_t>(c - '0');
    line.exponent = exponent - static_cast<std::int64_t>(fraction);
    return line;
  }

 private:
  std::uint64_t pick(std::uint64_t n) { return random_() % n; }
  std::mt19937_64 random_;
};

// In batches of lines, each batch read by both ways from its own copy.
TEST(ShortDecimalSample, ShortWayAgreesWithExactWay) {
  constexpr std::size_t kLines = SLOPER_SHORT_DECIMAL_SAMPLE;
  constexpr std::size_t kBatch = 50000;
  ShortDecimals sample(20261217);
  std::size_t shortWay = 0;
  std::size_t otherWay = 0;
  for (std::size_t done = 0; done < kLines; done += kBatch) {
    std::vector<SampleLine> lines;
    std::string text;
    for (std::size_t i = 0; i < kBatch && done + i < kLines; ++i) {
      lines.push_back(sample.next());
      text += lines.back().text;
    }
    // Blocks of an odd size, so that some numbers are split across reads.
    StringSource shortSource(text, 65521);
    StringSource exactSource(text, 65521);
    ConsoleInput shortInput(shortSource);
    ConsoleInput exactInput(exactSource);
    for (const SampleLine& line : lines) {
      double shortValue = -1.25;
      double exactValue = -1.25;
      const ReadOutcome got = readConsoleNumber(shortInput, shortValue);
      const ReadOutcome expected = detail::readConsoleNumberExactly(exactInput, exactValue);
      if (got != expected || bitsOf(shortValue) != bitsOf(exactValue) ||
          shortSource.consumed() - shortInput.atHand().size() !=
              exactSource.consumed() - exactInput.atHand().size()) {
        FAIL() << "the two ways differ on " << ::testing::PrintToString(line.text) << ": "
               << static_cast<int>(got) << " " << std::hexfloat << shortValue << " against "
               << static_cast<int>(expected) << " " << exactValue;
      }
      double ignored = 0;
      if (line.plain &&
          detail::shortDecimalToDouble(line.digits, line.exponent, false, ignored)) {
        ++shortWay;
      } else {
        ++otherWay;
      }
    }
  }
  // The sample must exercise both ways, the short one most (where there
  // is one: not where doubles are evaluated with more precision, x87).
  if (FLT_EVAL_METHOD == 0) {
    EXPECT_GT(shortWay, kLines / 2);
  }
  EXPECT_GT(otherWay, kLines / 10);
  RecordProperty("short_way", static_cast<int>(shortWay));
  RecordProperty("other_way", static_cast<int>(otherWay));
}

}  // namespace
}  // namespace sloperconsole
