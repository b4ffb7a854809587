// Prints, one per line, the results that must have the same bits on every
// processor: the dimension model in both variants, the console's number
// reading and printing, and the window's two conversions, for seeded
// random inputs and the edge cases of each. The inputs are made with
// integer arithmetic only, so they are the same everywhere; a build for
// another processor must print the same bytes as the build machine's.
//
//   portable_results [COUNT]   COUNT random cases of each kind (3000)
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "number_text/float_text.h"
#include "random_number_text.h"
#include "sloper/sloper_dimensions.h"
#include "sloperconsole/console_io.h"
#include "sloperconsole/console_number.h"
#include "test_streams.h"

namespace {

// Copies the representation instead of converting the value, so 0.0 and -0.0, which compare equal,
// give different bits.
std::uint64_t bitsOf(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The decimal half-way value between two texts of the window's
// kSignificantDigits digits: the first of them from `leading` (zeros added
// where it is shorter), then a 5, times 10^exponent. Example at 4 digits:
// ("4049", 1) -> 40.495.
double halfWay(const char* leading, int exponent) {
  std::string digits(leading);
  digits.resize(static_cast<std::size_t>(number_text::kSignificantDigits), '0');
  const std::string text = digits.substr(0, 1) + '.' + digits.substr(1) + "5e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

double fromBits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

void printModel(double khz) {
  for (const sloper::SloperPrecision p : {sloper::SloperPrecision::Hundredths, sloper::SloperPrecision::Single}) {
    const sloper::SloperDimensions d = sloper::computeSloperDimensions(khz, p);
    // Hex bit patterns show a difference in the last place that a rounded decimal could hide. The
    // variant is printed as its enumerator's number, so renumbering SloperPrecision changes the
    // output.
    std::printf("model %016" PRIx64 " %d %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n",
                bitsOf(khz), static_cast<int>(p), bitsOf(d.frequencyMHz), bitsOf(d.totalLength),
                bitsOf(d.lowerArm), bitsOf(d.upperArm));
  }
}

void printConsoleRead(const std::string& line) {
  const std::string typed = line + "\n";
  sloperconsole::testkit::StringSource source(typed, typed.size());
  sloperconsole::ConsoleInput input(source);
  // Set before the call because the value is printed whatever the outcome.
  double value = 0;
  const sloperconsole::ReadOutcome outcome = sloperconsole::readConsoleNumber(input, value);
  std::printf("console-read %s -> %d %016" PRIx64 "\n", line.c_str(), static_cast<int>(outcome), bitsOf(value));
}

void printConsoleFormat(double value) {
  std::printf("console-format %016" PRIx64 " %s\n", bitsOf(value), sloperconsole::formatConsoleNumber(value).c_str());
}

std::string narrow(std::u16string_view text) {
  std::string out;
  // The cast keeps one byte per unit, enough for the digits, signs, separators and letters that
  // writeFloatText produces.
  for (const char16_t c : text) out += static_cast<char>(c);
  return out;
}

void printWindowRead(const std::string& text) {
  // Widens char by char, which suits ASCII input only; nothing is decoded.
  const std::u16string wide(text.begin(), text.end());
  const std::optional<number_text::Extended> value = number_text::readFloatText(wide, u'.');
  // A rejected text still gets a line of its own, so a processor that accepts it shows up as a
  // difference.
  if (!value) {
    std::printf("window-read %s -> invalid\n", text.c_str());
    return;
  }
  // A second rounding, after the one to 64 significant bits: 9007199254740993 is exact as an
  // Extended, then ties to 9007199254740992 here.
  const double asDouble = number_text::extendedToDouble(*value);
  const sloper::SloperDimensions d = sloper::computeSloperDimensions(asDouble, sloper::SloperPrecision::Single);
  std::printf("window-read %s -> %016" PRIx64 ":%04x %016" PRIx64 " L %s A %s B %s\n", text.c_str(),
              value->significand, static_cast<unsigned>(value->signExponent), bitsOf(asDouble),
              narrow(number_text::writeFloatText(d.totalLength, u'.').view()).c_str(),
              narrow(number_text::writeFloatText(d.lowerArm, u',').view()).c_str(),
              narrow(number_text::writeFloatText(d.upperArm, u'.').view()).c_str());
}

void printWindowWrite(double value) {
  std::printf("window-write %016" PRIx64 " %s\n", bitsOf(value),
              narrow(number_text::writeFloatText(value, u'.').view()).c_str());
}

// A double from random bits, or a decimal-looking frequency, or one near a
// half hundredth of a length.
double randomValue(std::mt19937_64& random) {
  // Remainders of raw draws stand in for a std distribution, whose algorithm is left to each
  // library.
  switch (random() % 4) {
    // Any pattern can come up, including NaNs, infinities and subnormals.
    case 0: return fromBits(random());
    // 0.00 to 59999.99 in steps of 0.01.
    case 1: return static_cast<double>(random() % 6000000) / 100.0;
    // -1000000.000 to 999999.999. The cast comes before the subtraction because an unsigned
    // remainder below 1000000000 would wrap round to a huge value.
    case 2: return static_cast<double>(static_cast<std::int64_t>(random() % 2000000000) - 1000000000) / 1000.0;
    default: return fromBits(bitsOf(1000.0 + static_cast<double>(random() % 59000)) + random() % 64 - 32);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
  std::mt19937_64 random(20261216);

  const double edges[] = {0.0, -0.0, 1.0, 7050, 14100, 1850, 28500, 1000, 1440, 50100, -7050, 500000000,
                          24940, 1e39, -1e39, 1e-46, 1.7976931348623157e308, 4.9406564584124654e-324,
                          fromBits(0x7ff0000000000000u), fromBits(0xfff0000000000000u)};
  for (const double khz : edges) printModel(khz);
  for (long i = 0; i < count; ++i) printModel(randomValue(random));

  const char* const lines[] = {"7050", "  7.05e3 kHz", "999.99", "1e999", "-0", "0x1F40", "7050,5", "1e-400",
                               "2.4703282292062327e-324", "2.4703282292062328e-324", "9007199254740993",
                               "1.7976931348623158e308", "1.7976931348623159e308"};
  for (const char* line : lines) printConsoleRead(line);
  for (long i = 0; i < count; ++i) printConsoleRead(number_text::testkit::randomNumberText(random));
  for (const double v : edges) printConsoleFormat(v);
  for (long i = 0; i < count; ++i) printConsoleFormat(randomValue(random));

  const char* const texts[] = {"7050", "1E500", "-1E500", "0E500", "0E5000", "1E5000", "1E-5000", "1E4932",
                               "1.18973E4932", "1.18973149535723176502E4932", "1.1898E4932", "1E-4940",
                               "3.65E-4951", "1E-4952", "9007199254740993", "9007199254740993.0001",
                               "18446744073709551617", "18446744073709551619", "5E", ".", "-0", "1E39",
                               "0.1", "1E-3", "123456789012345678901234567890123456789012345678901234567890"};
  for (const char* text : texts) printWindowRead(text);
  for (long i = 0; i < count; ++i) printWindowRead(number_text::testkit::randomNumberText(random));
  const double ties[] = {halfWay("1060", 0),  halfWay("1183", 0), halfWay("1032", -3),
                         halfWay("1023", -7), halfWay("1018", -300), halfWay("4049", 1),
                         halfWay("1234", -5), halfWay("1982", 2),  halfWay("9999", 3)};
  for (const double v : ties) printWindowWrite(v);
  for (const double v : edges) printWindowWrite(v);
  for (long i = 0; i < count; ++i) printWindowWrite(randomValue(random));
  return 0;
}
