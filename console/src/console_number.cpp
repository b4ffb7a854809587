#include "sloperconsole/console_number.h"

#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace sloperconsole {
namespace {

constexpr bool isBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// What a byte can be at the start of a line, for telling at one look
// whether a number may start there.
enum class ByteKind : unsigned char { Other, Blank, Sign, Point, Digit };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
  std::array<ByteKind, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    kinds[static_cast<std::size_t>(c)] = isBlank(c)              ? ByteKind::Blank
                                         : c == '+' || c == '-' ? ByteKind::Sign
                                         : c == '.'             ? ByteKind::Point
                                         : isDigit(c)           ? ByteKind::Digit
                                                                : ByteKind::Other;
  }
  return kinds;
}();

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 2^53: every whole number up to it is a double.
constexpr std::uint64_t kLargestExactWhole = std::uint64_t{1} << 53;

// The whole numbers 10^0..10^15, for moving a power of ten above 10^22
// into the digits.
constexpr std::uint64_t kWholePowersOfTen[] = {
    1,           10,           100,           1000,           10000,           100000,
    1000000,     10000000,     100000000,     1000000000,     10000000000,     100000000000,
    1000000000000, 10000000000000, 100000000000000, 1000000000000000};

// The significant digits of a decimal number of any length in bounded
// space. Past kKeptDigits the digits only matter as "something non-zero
// follows" (the sticky flag): halfway points between doubles have at most
// 767 significant digits, so that is enough for the nearest double.
class DecimalDigits {
 public:
  static constexpr std::size_t kKeptDigits = 800;

  void integerDigit(char d) {
    if (count_ == 0 && d == '0') return;  // leading zero
    if (count_ < kKeptDigits) {
      digits_[count_++] = d;
    } else {
      sticky_ = sticky_ || d != '0';
      ++scale_;  // a dropped integer digit still counts
    }
  }

  void fractionDigit(char d) {
    if (count_ == 0 && d == '0') {
      --scale_;
    } else if (count_ < kKeptDigits) {
      digits_[count_++] = d;
      --scale_;
    } else {
      sticky_ = sticky_ || d != '0';
    }
  }

  bool isZero() const { return count_ == 0; }

  // The value is digits * 10^scale (plus less than one unit when sticky).
  // Converts it with an extra exponent; false when the magnitude is out of
  // range for a non-zero double.
  bool toDouble(std::int64_t exponent, bool negative, double& out) const {
    const std::int64_t leading = scale_ + static_cast<std::int64_t>(count_) - 1 + exponent;
    // Far outside 1e-324..1.8e308 whatever the digits are.
    if (leading > 310 || leading < -330) return false;

    std::array<char, kKeptDigits + 32> text;
    char* p = text.data();
    if (negative) *p++ = '-';
    std::memcpy(p, digits_.data(), count_);
    p += count_;
    std::int64_t scale = scale_ + exponent;
    // At least 17 digits, with zeros added: the same value, but never a
    // whole number up to 2^53, which from_chars may multiply out in
    // floating point, rounded twice where that is the x87 unit (the C++
    // library of 32-bit x86 is built for it). Past 2^53 it works in
    // whole numbers only.
    for (std::size_t n = count_; n < 17; ++n) {
      *p++ = '0';
      --scale;
    }
    if (sticky_) {
      *p++ = '1';
      --scale;
    }
    *p++ = 'e';
    p = std::to_chars(p, text.data() + text.size(), scale).ptr;

    double result = 0;
    const auto [end, ec] = std::from_chars(text.data(), p, result);
    if (ec != std::errc{} || end != p) return false;
    if (std::isinf(result) || result == 0) return false;
    out = result;
    return true;
  }

 private:
  std::array<char, kKeptDigits> digits_;  // only the first count_ are set
  std::size_t count_ = 0;
  std::int64_t scale_ = 0;  // kept within +-2^62 by the line length
  bool sticky_ = false;
};

// Magnitudes of exponents beyond this make any mantissa overflow or vanish.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

// Skips blanks, takes the longest run of the number form and converts it;
// the rest of the line is left for the caller to discard.
ReadOutcome scanNumber(ConsoleInput& in, double& value) {
  int c = in.peek();
  while (isBlank(c)) {
    in.advance();
    c = in.peek();
  }
  if (c < 0) return ReadOutcome::EndOfInput;

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    in.advance();
    c = in.peek();
  }

  DecimalDigits digits;
  bool sawDigit = false;
  for (; isDigit(c); c = in.peek()) {
    digits.integerDigit(static_cast<char>(c));
    sawDigit = true;
    in.advance();
  }
  if (c == '.') {
    in.advance();
    for (c = in.peek(); isDigit(c); c = in.peek()) {
      digits.fractionDigit(static_cast<char>(c));
      sawDigit = true;
      in.advance();
    }
  }
  if (!sawDigit) return ReadOutcome::NoNumber;

  std::int64_t exponent = 0;
  if (c == 'e' || c == 'E') {
    in.advance();
    c = in.peek();
    bool negativeExponent = false;
    if (c == '+' || c == '-') {
      negativeExponent = c == '-';
      in.advance();
      c = in.peek();
    }
    if (!isDigit(c)) return ReadOutcome::NoNumber;
    for (; isDigit(c); c = in.peek()) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (c - '0');
      in.advance();
    }
    if (negativeExponent) exponent = -exponent;
  }

  if (digits.isZero()) {
    value = negative ? -0.0 : 0.0;
    return ReadOutcome::Number;
  }
  double result = 0;
  if (!digits.toDouble(exponent, negative, result)) return ReadOutcome::NoNumber;
  value = result;
  return ReadOutcome::Number;
}

// The end of every read: the rest of the line is discarded, and no end
// state outlives the read.
ReadOutcome finishLine(ConsoleInput& input, ReadOutcome outcome) {
  input.clearEnd();
  input.discardLine();
  input.clearEnd();
  return outcome;
}

// The ends of a read that readLine hands over to, as its last step, so
// that its own common paths need no registers saved. Out of line on
// purpose.
[[gnu::noinline]] ReadOutcome rejectLine(ConsoleInput& input) {
  return finishLine(input, ReadOutcome::NoNumber);
}

[[gnu::noinline]] ReadOutcome finishNumberLine(ConsoleInput& input) {
  return finishLine(input, ReadOutcome::Number);
}

// A read by scanNumber alone, from wherever the input stands.
[[gnu::noinline]] ReadOutcome readByScanning(ConsoleInput& input, double& value) {
  const ReadOutcome outcome = scanNumber(input, value);
  // The input ended before anything was typed: nothing is left to discard,
  // and asking the source again would wait for another line.
  if (outcome == ReadOutcome::EndOfInput) {
    input.clearEnd();
    return outcome;
  }
  return finishLine(input, outcome);
}

template <bool kShortcut>
ReadOutcome readLine(ConsoleInput& in, double& value);

// With nothing at hand, the source is asked first (the tied output
// flushed), as scanNumber would ask it.
template <bool kShortcut>
[[gnu::noinline]] ReadOutcome readAfterWaiting(ConsoleInput& in, double& value) {
  if (in.peek() < 0) return readByScanning(in, value);
  return readLine<kShortcut>(in, value);
}

// Reads the next line: from the bytes at hand where that is quick and
// certain, else by scanNumber. At hand are told at once a line whose first
// byte after the blanks (and a sign) cannot begin a number, and a run of
// the number form that ends before the bytes at hand do, with at most 19
// digits that make a short decimal (see detail::shortDecimalToDouble).
// Without the shortcut (kShortcut false) every number goes to scanNumber.
template <bool kShortcut>
ReadOutcome readLine(ConsoleInput& in, double& value) {
  const std::string_view at = in.atHand();
  if (at.empty()) return readAfterWaiting<kShortcut>(in, value);
  const char* p = at.data();
  const char* const end = p + at.size();
  ByteKind kind = kByteKinds[static_cast<unsigned char>(*p)];
  if (kind == ByteKind::Other) return rejectLine(in);
  if (kind == ByteKind::Blank) {
    // The blanks at hand are taken in any case, as scanNumber takes them.
    do {
      ++p;
    } while (p != end && isBlank(static_cast<unsigned char>(*p)));
    in.skip(static_cast<std::size_t>(p - at.data()));
    if (p == end) return readByScanning(in, value);
    kind = kByteKinds[static_cast<unsigned char>(*p)];
  }
  const char* const start = p;
  bool negative = false;
  if (kind == ByteKind::Sign) {
    negative = *p == '-';
    if (++p == end) return readByScanning(in, value);
    kind = kByteKinds[static_cast<unsigned char>(*p)];
  }
  if (kind != ByteKind::Digit) {
    if (kind != ByteKind::Point) return rejectLine(in);
    if (p + 1 == end) return readByScanning(in, value);
    if (!isDigit(p[1])) return rejectLine(in);
  }
  if (!kShortcut) return readByScanning(in, value);

  // At least one mantissa digit follows. The digits as one whole number:
  // up to 19 of them cannot wrap around 2^64, more go to scanNumber.
  std::uint64_t digits = 0;
  const char* const wholePart = p;
  for (; p != end; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (d > 9) break;
    digits = digits * 10 + d;
  }
  std::int64_t scale = 0;
  std::ptrdiff_t count = p - wholePart;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    for (; p != end; ++p) {
      const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
      if (d > 9) break;
      digits = digits * 10 + d;
    }
    scale = fraction - p;
    count -= scale;
  }
  if (count > 19) return readByScanning(in, value);
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) {
      negativeExponent = *p == '-';
      ++p;
    }
    if (p == end || !isDigit(*p)) return readByScanning(in, value);
    std::int64_t exponent = 0;
    for (; p != end && isDigit(*p); ++p) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (*p - '0');
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  // The run might go on in bytes not yet read.
  if (p == end) return readByScanning(in, value);

  if (digits == 0) {
    value = negative ? -0.0 : 0.0;
  } else if (!detail::shortDecimalToDouble(digits, scale, negative, value)) {
    return readByScanning(in, value);
  }
  // Mostly the line ends with the number: no search for its end then.
  if (*p != '\n') {
    in.skip(static_cast<std::size_t>(p - start));
    return finishNumberLine(in);
  }
  in.skip(static_cast<std::size_t>(p + 1 - start));
  in.clearEnd();
  return ReadOutcome::Number;
}

}  // namespace

ReadOutcome readConsoleNumber(ConsoleInput& input, double& value) {
  return readLine<true>(input, value);
}

namespace detail {

bool shortDecimalToDouble(std::uint64_t digits, std::int64_t exponent, bool negative,
                          double& out) {
#if FLT_EVAL_METHOD == 0
  // Each of digits and 10^|exponent| is a double exactly, so the one
  // product or quotient, rounded once to nearest, is the nearest double to
  // the decimal itself. Where a double is evaluated with more precision
  // first (x87), it would be rounded twice: there this never applies.
  if (digits > kLargestExactWhole || exponent < -22) return false;
  if (exponent > 22) {
    // Above 10^22 the powers of ten are no longer doubles; the part of the
    // power above 10^22 goes into the digits, while they stay exact.
    if (exponent > 22 + 15) return false;
    const std::uint64_t moved = kWholePowersOfTen[exponent - 22];
    if (digits > kLargestExactWhole / moved) return false;
    digits *= moved;
    exponent = 22;
  }
  // Signed, which converts in one step where unsigned may take more.
  const double whole = static_cast<double>(static_cast<std::int64_t>(digits));
  const double result = exponent < 0 ? whole / kExactPowersOfTen[-exponent]
                                     : whole * kExactPowersOfTen[exponent];
  out = negative ? -result : result;
  return true;
#else
  (void)digits;
  (void)exponent;
  (void)negative;
  (void)out;
  return false;
#endif
}

ReadOutcome readConsoleNumberExactly(ConsoleInput& input, double& value) {
  return readLine<false>(input, value);
}

}  // namespace detail

namespace {

// Six significant digits of a positive finite magnitude, rounded half up on
// its exact value, and the power of ten of the first of them.
struct SixDigits {
  std::array<char, 6> digits;
  int exponent;
};

int parseExponent(const char* first, const char* last) {
  int e = 0;
  std::from_chars(first[0] == '+' ? first + 1 : first, last, e);
  return e;
}

SixDigits roundToSixDigits(double magnitude) {
  // to_chars rounds the exact binary value correctly, ties to even. The two
  // roundings differ only on an exact tie: a value whose exact decimal
  // expansion is seven significant digits ending in 5.
  std::array<char, 32> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                         std::chars_format::scientific, 5);
  // "d.ddddde[+-]x..."
  SixDigits out{};
  out.digits[0] = buf[0];
  for (int i = 1; i < 6; ++i) out.digits[i] = buf[i + 1];
  out.exponent = parseExponent(buf.data() + 8, r.ptr);

  std::array<char, 32> seven;
  r = std::to_chars(seven.data(), seven.data() + seven.size(), magnitude,
                    std::chars_format::scientific, 6);
  if (seven[7] != '5') return out;
  // A possible tie: look at the exact expansion. 767 digits after the
  // point hold every digit of any double.
  std::array<char, 800> exact;
  r = std::to_chars(exact.data(), exact.data() + exact.size(), magnitude,
                    std::chars_format::scientific, 770);
  const char* e = exact.data() + 2;
  while (*e != 'e') ++e;
  for (const char* p = exact.data() + 8; p != e; ++p) {
    if (*p != '0') return out;  // not a tie: to_chars rounded it right
  }
  // A tie: round the six leading digits of the exact value up.
  for (int i = 0; i < 6; ++i) out.digits[i] = i == 0 ? exact[0] : exact[i + 1];
  out.exponent = parseExponent(e + 1, r.ptr);
  int i = 5;
  while (i >= 0 && out.digits[i] == '9') out.digits[i--] = '0';
  if (i < 0) {
    out.digits[0] = '1';
    ++out.exponent;
  } else {
    ++out.digits[i];
  }
  return out;
}

}  // namespace

std::string formatConsoleNumber(double value) {
  if (value == 0) return "0";
  if (std::isnan(value)) return "nan";
  std::string text;
  if (std::signbit(value)) text += '-';
  if (std::isinf(value)) return text + "inf";

  const SixDigits six = roundToSixDigits(std::fabs(value));
  int significant = 6;
  while (significant > 1 && six.digits[significant - 1] == '0') --significant;
  const std::string_view digits(six.digits.data(), static_cast<std::size_t>(significant));
  const int x = six.exponent;

  if (x < -4 || x >= 6) {
    text += digits[0];
    if (digits.size() > 1) {
      text += '.';
      text += digits.substr(1);
    }
    text += x < 0 ? "e-" : "e+";
    const int magnitude = std::abs(x);
    text += static_cast<char>('0' + magnitude / 100);
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
  }
  if (x < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-x - 1), '0');
    text += digits;
    return text;
  }
  const std::size_t integerDigits = static_cast<std::size_t>(x) + 1;
  if (digits.size() <= integerDigits) {
    text += digits;
    text.append(integerDigits - digits.size(), '0');
  } else {
    text += digits.substr(0, integerDigits);
    text += '.';
    text += digits.substr(integerDigits);
  }
  return text;
}

}  // namespace sloperconsole
