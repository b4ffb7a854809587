// Seeded random number texts for the tests, the fuzz targets' seeds and
// the cross-build comparison. Only integer arithmetic on the generator's
// output is used, so a seed gives the same texts on every processor.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace number_text::testkit {

// A random text of the text-to-number form of float_text.h, now and then
// not quite: an optional leading or trailing space and sign, digits around
// the ties of the 64-bit significand, long runs of zeros that bring the
// large powers of ten into play, a fraction, and an exponent (E or e,
// optional sign) mostly below the 500 limit, sometimes near 4932.
// ASCII only, so that it reads as UTF-16 by widening each byte.
// Example texts: "-18446744073709551617.25e-3", " 7000000.E4950", "".
inline std::string randomNumberText(std::mt19937_64& random) {
  std::string text;
  const auto digits = [&](std::uint64_t count) {
    for (std::uint64_t k = 0; k < count; ++k) text += static_cast<char>('0' + random() % 10);
  };
  const auto zeros = [&](std::uint64_t count) { text.append(static_cast<std::size_t>(count), '0'); };
  if (random() % 8 == 0) text += ' ';
  if (random() % 3 == 0) text += random() % 2 == 0 ? '-' : '+';
  switch (random() % 4) {
    case 0: digits(random() % 25); break;
    case 1: digits(15 + random() % 30); break;
    case 2: digits(1 + random() % 3); zeros(random() % 5000); break;
    default: text += "18446744073709551"; digits(3 + random() % 4); break;
  }
  if (random() % 2 == 0) {
    text += '.';
    if (random() % 4 == 0) zeros(random() % 5000);
    digits(random() % 30);
  }
  if (random() % 2 == 0) {
    text += random() % 2 == 0 ? 'E' : 'e';
    if (random() % 2 == 0) text += random() % 2 == 0 ? '-' : '+';
    const std::uint64_t exponent = random() % 5 == 0 ? 4900 + random() % 60 : random() % 520;
    text += std::to_string(static_cast<unsigned long long>(exponent));
  }
  if (random() % 8 == 0) text += ' ';
  return text;
}

}  // namespace number_text::testkit
