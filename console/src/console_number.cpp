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

bool isBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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

#if FLT_EVAL_METHOD == 0
    // Up to 15 digits are an exact integer, and 10^0..10^22 are exact
    // doubles: one product or quotient of the two, rounded once to nearest,
    // is the nearest double itself. (Not where doubles are evaluated with
    // more precision and rounded twice.)
    const std::int64_t exactScale = scale_ + exponent;
    if (!sticky_ && count_ <= 15 && exactScale >= -22 && exactScale <= 22) {
      std::uint64_t mantissa = 0;
      for (std::size_t i = 0; i < count_; ++i) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(digits_[i] - '0');
      }
      const double whole = static_cast<double>(mantissa);
      const double result = exactScale < 0 ? whole / kExactPowersOfTen[-exactScale]
                                           : whole * kExactPowersOfTen[exactScale];
      out = negative ? -result : result;
      return true;
    }
#endif

    std::array<char, kKeptDigits + 32> text;
    char* p = text.data();
    if (negative) *p++ = '-';
    std::memcpy(p, digits_.data(), count_);
    p += count_;
    std::int64_t scale = scale_ + exponent;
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

// Whether the next line that holds more than blanks, when it is at hand,
// starts with no run of the number form: its first byte after the blanks,
// or after a sign, is neither a digit nor a full stop before a digit. The
// blanks at hand are taken either way (as scanNumber would take them);
// false when it cannot be told from the bytes at hand.
bool holdsNoNumber(ConsoleInput& in) {
  const std::string_view at = in.atHand();
  std::size_t i = 0;
  while (i < at.size() && isBlank(static_cast<unsigned char>(at[i]))) ++i;
  in.skip(i);
  std::size_t j = i;
  if (j < at.size() && (at[j] == '+' || at[j] == '-')) ++j;
  if (j < at.size() && at[j] == '.') ++j;
  return j < at.size() && !isDigit(at[j]);
}

}  // namespace

ReadOutcome readConsoleNumber(ConsoleInput& input, double& value) {
  // A line that cannot hold a number is rejected at once, and the rest of
  // it discarded with a block search.
  if (holdsNoNumber(input)) {
    input.clearEnd();
    input.discardLine();
    input.clearEnd();
    return ReadOutcome::NoNumber;
  }
  const ReadOutcome outcome = scanNumber(input, value);
  // The input ended before anything was typed: nothing is left to discard,
  // and asking the source again would wait for another line.
  if (outcome == ReadOutcome::EndOfInput) {
    input.clearEnd();
    return outcome;
  }
  input.clearEnd();
  input.discardLine();
  input.clearEnd();
  return outcome;
}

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
