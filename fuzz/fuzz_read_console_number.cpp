// readConsoleNumber on arbitrary input, against an independent reading of
// the same bytes: a recogniser of the number form written here, and the C
// library's correctly rounded strtod in the "C" locale for the value.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "sloperconsole/console_number.h"
#include "test_streams.h"

using sloperconsole::ConsoleInput;
using sloperconsole::ReadOutcome;
using sloperfuzz::check;

namespace {

// Spelled out rather than left to isspace, so the locale cannot change the set.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

struct Expected {
  ReadOutcome outcome;
  double value;
  std::size_t next;  // where the following read starts
};

// Scans one number from pos, then skips to the line after the point where scanning stopped. For
// "12abc" and "7" on two lines it gives 12, and the next read starts at the 7.
Expected expectedRead(const std::string& s, std::size_t pos) {
  while (pos < s.size() && blank(s[pos])) ++pos;
  if (pos == s.size()) return {ReadOutcome::EndOfInput, 0, pos};
  const std::size_t start = pos;
  if (s[pos] == '+' || s[pos] == '-') ++pos;
  std::size_t mantissaDigits = 0;
  // Tells a written zero from a value that underflows to zero; only mantissa digits count.
  bool nonZero = false;
  const auto takeDigits = [&] {
    for (; pos < s.size() && digit(s[pos]); ++pos) {
      nonZero = nonZero || s[pos] != '0';
      ++mantissaDigits;
    }
  };
  takeDigits();
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    takeDigits();
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not.
  bool number = mantissaDigits > 0;
  if (number && pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    const std::size_t exponentStart = pos;
    while (pos < s.size() && digit(s[pos])) ++pos;
    // An exponent mark without digits spoils the whole number: "1e+" is not read as 1.
    number = pos > exponentStart;
  }
  const std::size_t lf = s.find('\n', pos);
  const std::size_t next = lf == std::string::npos ? s.size() : lf + 1;
  if (!number) return {ReadOutcome::NoNumber, 0, next};
  const std::string text = s.substr(start, pos - start);
  const double value = std::strtod(text.c_str(), nullptr);
  // "1e999" overflows and "1e-999" underflows, so both are refused, while "0e-999" is a valid
  // zero.
  if (std::isinf(value) || (value == 0 && nonZero)) return {ReadOutcome::NoNumber, 0, next};
  return {ReadOutcome::Number, value, next};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Pieces of 1 to 16 bytes make numbers and line ends fall across reads of the source.
  const std::size_t chunk = data[0] % 16 + 1;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  sloperconsole::testkit::StringSource source(bytes, chunk);
  ConsoleInput input(source);
  std::size_t pos = 0;
  // Each read before the end moves pos forward by at least one byte; the limit bounds the work on
  // inputs with many lines.
  for (int reads = 0; reads < 64; ++reads) {
    const Expected e = expectedRead(bytes, pos);
    // Differs for each read (-0.25, -1.25, ...), so a value left from an earlier read cannot pass
    // for an untouched one.
    const double before = -1.0 * static_cast<double>(reads) - 0.25;
    double value = before;
    const ReadOutcome got = readConsoleNumber(input, value);
    check(got == e.outcome, "outcome");
    if (got == ReadOutcome::Number) {
      // Comparing bits also tells -0 from 0, which == would not.
      check(std::memcmp(&value, &e.value, sizeof value) == 0, "value");
    } else {
      check(std::memcmp(&value, &before, sizeof value) == 0, "untouched");
    }
    // Holds after the end of input as well: the reader must not leave the end state set.
    check(!input.atEnd(), "end state cleared");
    if (got == ReadOutcome::EndOfInput) break;
    pos = e.next;
  }
  return 0;
}
