// The web page's Calculate, over the two libraries: what the window's
// Button1Click writes into its labels and announces, or the text of its
// error box, for the entry field's text. No platform: the page's module
// (module.cpp) hands the texts to the page's script.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace sloperweb {

// The entry field's longest text, in UTF-16 code units: the window's limit
// (Edit1's maxLength in window/Unit1.ui, which the page's build checks
// against this).
inline constexpr std::size_t kFieldCapacity = 32767;

// The texts of one Calculate, one after another in a buffer of their own,
// each followed by U+0000.
class Answer {
 public:
  // The longest answer: the error text or the announcement, each the
  // field's whole text and fewer than 256 units of their own.
  static constexpr std::size_t kCapacity = kFieldCapacity + 256;

  bool isNumber() const noexcept { return isNumber_; }
  // The texts, each ended by U+0000. Example for " 7050" under ',':
  // u"L: 40,49 m.\0A: 30,37 m.\0B: 10,12 m.\0R = 75 Om.\0Частота 7050 кГц: L: 40,49 m. A: 30,37 m. B: 10,12 m. R = 75 Om.\0".
  std::u16string_view texts() const noexcept { return {chars_.data(), size_}; }

 private:
  friend void calculate(std::u16string_view, char16_t, Answer&) noexcept;
  void clear(bool isNumber) noexcept;
  void append(std::u16string_view part) noexcept;
  void endText() noexcept;

  std::array<char16_t, kCapacity> chars_{};
  std::size_t size_ = 0;
  bool isNumber_ = false;
};

// Calculate on the entry field's text `field` (at most kFieldCapacity
// units: the rest is not read) with the decimal separator `separator`:
// the text read as a number (number_text::readFloatText), the dimensions
// in single precision (sloper::computeSloperDimensions, Single), each
// length shown with four digits (number_text::writeFloatText).
//
// A number gives five texts: Label3's "L: <L> m.", Label4's "A: <A> m.",
// Label6's "B: <B> m.", Label7's "R = 75 Om.", then the announcement
// "Частота <field without blanks around it> кГц: " and the four, one blank
// between each. Any other text gives one: the error box's
// "'<field>' is not a valid floating point value.", the field as it stood.
// Example: "7050" with ',' gives "L: 40,49 m.", "A: 30,37 m.",
// "B: 10,12 m.", "R = 75 Om." and "Частота 7050 кГц: L: 40,49 m. A: 30,37 m.
// B: 10,12 m. R = 75 Om."; "abc" gives "'abc' is not a valid floating point
// value.".
void calculate(std::u16string_view field, char16_t separator, Answer& answer) noexcept;

}  // namespace sloperweb
