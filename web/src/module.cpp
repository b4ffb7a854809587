// The page's WebAssembly module: Calculate and the number library's two
// conversions, for the page's script (page/sloper.js) and the tests. It
// imports nothing: the script writes a text into the field buffer and
// reads the answer from the module's memory.
#include <cstdint>
#include <optional>
#include <string_view>

#include "number_text/float_text.h"
#include "sloperweb/calculate.h"

namespace {

char16_t field[sloperweb::kFieldCapacity];
sloperweb::Answer answer;
// The last text of number_text_write.
number_text::FloatText written;
// The last value of number_text_read: significand, then sign and exponent.
struct {
  std::uint64_t significand;
  std::uint32_t signExponent;
} read;

std::u16string_view fieldText(std::uint32_t length) {
  return {field, length < sloperweb::kFieldCapacity ? length : sloperweb::kFieldCapacity};
}

}  // namespace

#define SLOPER_EXPORT(name) extern "C" __attribute__((used, export_name(name)))

// Where the script writes the entry field's text (UTF-16), and how many
// units it holds.
SLOPER_EXPORT("field") char16_t* fieldBuffer() { return field; }
SLOPER_EXPORT("field_capacity") std::uint32_t fieldCapacity() { return sloperweb::kFieldCapacity; }

// Calculate on the first `length` units of the field buffer, with the
// decimal separator `separator` (a UTF-16 unit): 1 for a number, 0 for a
// text that is none; the texts (sloperweb::calculate) at answer(), their
// length in units at answer_length().
SLOPER_EXPORT("calculate") std::uint32_t calculateField(std::uint32_t length, std::uint32_t separator) {
  sloperweb::calculate(fieldText(length), static_cast<char16_t>(separator), answer);
  return answer.isNumber() ? 1 : 0;
}
SLOPER_EXPORT("answer") const char16_t* answerTexts() { return answer.texts().data(); }
SLOPER_EXPORT("answer_length") std::uint32_t answerLength() { return static_cast<std::uint32_t>(answer.texts().size()); }

// number_text::readFloatText on the field buffer's first `length` units:
// 1 and the value's bits at read_value() (a 64-bit significand, then a
// 32-bit word of sign and exponent), or 0 for no number.
SLOPER_EXPORT("number_text_read") std::uint32_t numberTextRead(std::uint32_t length, std::uint32_t separator) {
  const std::optional<number_text::Extended> value =
      number_text::readFloatText(fieldText(length), static_cast<char16_t>(separator));
  if (!value) return 0;
  read.significand = value->significand;
  read.signExponent = value->signExponent;
  return 1;
}
SLOPER_EXPORT("read_value") const void* readValue() { return &read; }

// number_text::writeFloatText: the text's length, the text at written().
SLOPER_EXPORT("number_text_write") std::uint32_t numberTextWrite(double value, std::uint32_t separator) {
  written = number_text::writeFloatText(value, static_cast<char16_t>(separator));
  return static_cast<std::uint32_t>(written.view().size());
}
SLOPER_EXPORT("written") const char16_t* writtenText() { return written.view().data(); }
