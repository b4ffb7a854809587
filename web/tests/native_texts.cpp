// Prints what the native build of the number library and of the page's
// Calculate gives for seeded random texts and values, one case a line, for
// the comparison with the page's module under Node (module_test.mjs):
//   native_texts COUNT SEED
// Each line is tab-separated, the texts in UTF-8 (none holds a TAB or a
// line end; the answer's texts keep their U+0000 ends):
//   t SEPARATOR TEXT READ ANSWER   READ the extended value's bits in
//                                  hexadecimal (significand:signExponent)
//                                  or "-"; ANSWER Calculate's texts
//   w BITS POINT COMMA             writeFloatText of the double with these
//                                  bits (hexadecimal), with "." and ","
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "number_text/float_text.h"
#include "random_number_text.h"
#include "sloperweb/calculate.h"

namespace {

// A tab, then the text in UTF-8 (its units are all below U+D800).
void printText(std::u16string_view text) {
  std::putchar('\t');
  for (const char16_t c : text) {
    if (c < 0x80) {
      std::putchar(static_cast<int>(c));
    } else if (c < 0x800) {
      std::putchar(0xC0 | (c >> 6));
      std::putchar(0x80 | (c & 0x3F));
    } else {
      std::putchar(0xE0 | (c >> 12));
      std::putchar(0x80 | ((c >> 6) & 0x3F));
      std::putchar(0x80 | (c & 0x3F));
    }
  }
}

sloperweb::Answer answer;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s COUNT SEED\n", argv[0]);
    return 2;
  }
  const unsigned long count = std::strtoul(argv[1], nullptr, 10);
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  for (unsigned long i = 0; i < count; ++i) {
    const std::string ascii = number_text::testkit::randomNumberText(random);
    const std::u16string text(ascii.begin(), ascii.end());
    for (const char16_t separator : {u'.', u','}) {
      // The same text with the other separator in the fraction's place.
      std::u16string shown = text;
      if (separator == u',') {
        for (char16_t& c : shown) c = c == u'.' ? u',' : c;
      }
      std::printf("t\t%c", static_cast<char>(separator));
      printText(shown);
      const std::optional<number_text::Extended> value = number_text::readFloatText(shown, separator);
      if (value) {
        std::printf("\t%016" PRIx64 ":%04x", value->significand, static_cast<unsigned>(value->signExponent));
      } else {
        std::printf("\t-");
      }
      sloperweb::calculate(shown, separator, answer);
      printText(answer.texts());
      std::putchar('\n');
    }
    // Any double, from its bits: every exponent and significand alike.
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    std::printf("w\t%016" PRIx64, bits);
    printText(number_text::writeFloatText(x, u'.').view());
    printText(number_text::writeFloatText(x, u',').view());
    std::putchar('\n');
  }
  return 0;
}
