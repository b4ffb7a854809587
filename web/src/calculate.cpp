#include "sloperweb/calculate.h"

#include <optional>

#include "number_text/float_text.h"
#include "sloper/sloper_dimensions.h"

namespace sloperweb {

void Answer::clear(bool isNumber) noexcept {
  size_ = 0;
  isNumber_ = isNumber;
}

void Answer::append(std::u16string_view part) noexcept {
  for (const char16_t c : part) {
    if (size_ < chars_.size() - 1) chars_[size_++] = c;
  }
}

void Answer::endText() noexcept {
  if (size_ < chars_.size()) chars_[size_++] = u'\0';
}

void calculate(std::u16string_view field, char16_t separator, Answer& answer) noexcept {
  field = field.substr(0, kFieldCapacity);
  const std::optional<number_text::Extended> value = number_text::readFloatText(field, separator);
  if (!value) {
    // The window's error box: the conversion's message, and the full stop
    // that the box adds to a message that ends in a letter.
    answer.clear(false);
    answer.append(u"'");
    answer.append(field);
    answer.append(u"' is not a valid floating point value.");
    answer.endText();
    return;
  }
  // extendedToDouble is what the window's long double gives as a double,
  // on every processor (number_text/extended.h).
  const sloper::SloperDimensions dimensions =
      sloper::computeSloperDimensions(number_text::extendedToDouble(*value), sloper::SloperPrecision::Single);
  const number_text::FloatText lengths[] = {
      number_text::writeFloatText(dimensions.totalLength, separator),
      number_text::writeFloatText(dimensions.lowerArm, separator),
      number_text::writeFloatText(dimensions.upperArm, separator),
  };
  const std::u16string_view names[] = {u"L: ", u"A: ", u"B: "};
  const std::u16string_view resistance = u"R = 75 Om.";
  answer.clear(true);
  for (std::size_t i = 0; i < 3; ++i) {
    answer.append(names[i]);
    answer.append(lengths[i].view());
    answer.append(u" m.");
    answer.endText();
  }
  answer.append(resistance);
  answer.endText();
  // The frequency as it was read, its blanks (spaces, all a number may
  // have around it) dropped.
  const std::size_t first = field.find_first_not_of(u' ');
  const std::u16string_view frequency = field.substr(first, field.find_last_not_of(u' ') - first + 1);
  answer.append(u"Частота ");
  answer.append(frequency);
  answer.append(u" кГц: ");
  for (std::size_t i = 0; i < 3; ++i) {
    answer.append(names[i]);
    answer.append(lengths[i].view());
    answer.append(u" m. ");
  }
  answer.append(resistance);
  answer.endText();
}

}  // namespace sloperweb
