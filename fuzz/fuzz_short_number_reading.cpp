// The console's two ways of reading a number on the same bytes:
// readConsoleNumber, which reads a short decimal at hand by one rounded
// product or quotient, and detail::readConsoleNumberExactly, which reads
// every number byte by byte and converts it exactly. Both must give the
// same outcomes, the same bits and the same place in the input.
//
// The first byte chooses how many bytes each read of the source gives and
// what the rest is: (high bit clear) the lines themselves, or (high bit
// set) the parts of one decimal near the limits of the short way, written
// out as a line: 8 bytes of digits, one of the power of ten, one of the
// place of the point and the sign, then any bytes as the rest of the line.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "sloperconsole/console_number.h"
#include "test_streams.h"

using sloperconsole::ConsoleInput;
using sloperconsole::ReadOutcome;
using sloperfuzz::check;

namespace {

constexpr std::size_t kChunks[] = {1, 2, 3, 5, 8, 13, 64, 65536};

// A decimal from its parts: digits up to 2^54 (twice the limit of the
// short way), a power of ten of -48..47, the point anywhere in the digits.
std::string decimalText(const std::uint8_t* parts, std::string_view rest) {
  std::uint64_t digits = 0;
  for (int i = 0; i < 8; ++i) digits = digits << 8 | parts[i];
  digits %= (std::uint64_t{1} << 54) + 1;
  const int exponent = static_cast<int>(parts[8] % 96) - 48;
  const std::uint8_t form = parts[9];
  std::string text;
  if (form & 0x80) text += (form & 0x40) ? '-' : '+';
  std::string whole = std::to_string(static_cast<unsigned long long>(digits));
  const std::size_t point = (form & 0x3F) % (whole.size() + 2);
  if (point <= whole.size()) {
    whole.insert(whole.size() - point, ".");  // `point` digits after it
  }
  text += whole;
  text += 'e';
  text += std::to_string(exponent);
  text += rest;
  text += '\n';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = kChunks[data[0] & 7];
  std::string bytes;
  if ((data[0] & 0x80) != 0) {
    if (size < 11) return 0;
    bytes = decimalText(data + 1, std::string_view(reinterpret_cast<const char*>(data) + 11, size - 11));
  } else {
    bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  }

  sloperconsole::testkit::StringSource shortSource(bytes, chunk);
  sloperconsole::testkit::StringSource exactSource(bytes, chunk);
  ConsoleInput shortInput(shortSource);
  ConsoleInput exactInput(exactSource);
  for (int reads = 0; reads < 64; ++reads) {
    const double before = -1.0 * static_cast<double>(reads) - 0.25;
    double shortValue = before;
    double exactValue = before;
    const ReadOutcome got = readConsoleNumber(shortInput, shortValue);
    const ReadOutcome expected = sloperconsole::detail::readConsoleNumberExactly(exactInput, exactValue);
    check(got == expected, "outcome");
    check(std::memcmp(&shortValue, &exactValue, sizeof shortValue) == 0, "value");
    check(shortSource.consumed() - shortInput.atHand().size() ==
              exactSource.consumed() - exactInput.atHand().size(),
          "place in the input");
    if (got == ReadOutcome::EndOfInput) break;
  }
  return 0;
}
