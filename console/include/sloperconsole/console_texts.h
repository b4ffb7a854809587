// Every text the console dialogue writes, as Windows-1251 bytes: the lines
// one by one, and the fixed texts the dialogue writes whole, made of them.
#pragma once

#include <array>
#include <cstddef>

#include "sloperconsole/console_io.h"
#include "sloperconsole/cp1251.h"

namespace sloperconsole::texts {

// The publisher's address shown in the banner: nine characters wide.
inline constexpr auto kAddress = cp1251(u8"localhost");
static_assert(kAddress.size == 9, "the banner box is laid out for nine characters");

inline constexpr auto kBoxEdge = cp1251(u8"\t\t*******************************");

// "\t\t***", nine blanks, the address, seven blanks, "***": 31 characters
// after the TABs, like the other two box lines.
inline constexpr auto kAddressLine = join(cp1251(u8"\t\t***         "), kAddress,
                                          cp1251(u8"       ***"));
inline constexpr auto kTitleLine = cp1251(u8"\t\t*** ВОЛНОВАЯ АНТЕННА SLOPER ***");
inline constexpr auto kDescription1 = cp1251(u8"\tРасчет волновой антенны Sloper.");
inline constexpr auto kDescription2 =
    cp1251(u8"\tТакая антенна требует несколько большую площадь");
inline constexpr auto kDescription3 =
    cp1251(u8"\tдля установки, но это оправдывается ее работой.");
inline constexpr auto kInputResistance = cp1251(u8"\tR входное = 75 Ом.");
inline constexpr auto kPrompt = cp1251(u8"\tВведите расчетную частоту (кГц): ");
inline constexpr auto kErrorLine =
    cp1251(u8"\tНе правильный ввод! Введите частоту в кГц...");
inline constexpr auto kFrequencyLabel = cp1251(u8"\tРабочая частота:\t\t");
inline constexpr auto kFrequencyUnit = cp1251(u8" МГц");
inline constexpr auto kLengthLabel = cp1251(u8"\tОбщая длина полотна антенны:\t");
inline constexpr auto kUpperArmLabel = cp1251(u8"\tКороткое плечо (верхнее):\t");
inline constexpr auto kLowerArmLabel = cp1251(u8"\tДлинное плечо (нижнее):\t\t");
inline constexpr auto kLengthUnit = cp1251(u8" метров");
inline constexpr auto kRepeatQuestion = cp1251(u8"\tВыполнить расчет еще раз (Y/n) ? ");

inline constexpr auto kLineEnd = cp1251(u8"\n");

// An empty line, then the three lines of the box.
inline constexpr auto kBanner =
    join(kLineEnd, kBoxEdge, kLineEnd, kAddressLine, kLineEnd, kTitleLine, kLineEnd);

// The held bytes of the fixed texts.
inline constexpr auto kOpeningBytes =
    join(kBanner, kLineEnd, kLineEnd, kDescription1, kLineEnd, kDescription2, kLineEnd,
         kDescription3, kLineEnd, kInputResistance, kLineEnd, kLineEnd, kLineEnd, kPrompt);
inline constexpr auto kRejectionBytes = join(kErrorLine, kLineEnd, kPrompt);
inline constexpr auto kReportStartBytes = join(kBanner, kLineEnd, kFrequencyLabel);
inline constexpr auto kAfterFrequencyBytes = join(kFrequencyUnit, kLineEnd, kLengthLabel);
inline constexpr auto kAfterLengthBytes = join(kLengthUnit, kLineEnd, kUpperArmLabel);
inline constexpr auto kAfterUpperArmBytes = join(kLengthUnit, kLineEnd, kLowerArmLabel);
inline constexpr auto kReportEndBytes = join(kLengthUnit, kLineEnd, kLineEnd, kRepeatQuestion);

// The fixed texts: everything the dialogue writes but the report's four
// numbers and the line end at the end of the input.
// The opening screen: the banner, the description, then the prompt.
inline constexpr FixedText kOpening{0, kOpeningBytes};
// After a line without a usable frequency: the error line, then the prompt.
inline constexpr FixedText kRejection{1, kRejectionBytes};
// The report's frames around its four values: the banner and the first
// label; a unit, its line end and the next label (three times); the last
// unit, its line end, an empty line and the repeat question.
inline constexpr FixedText kReportStart{2, kReportStartBytes};
inline constexpr FixedText kAfterFrequency{3, kAfterFrequencyBytes};
inline constexpr FixedText kAfterLength{4, kAfterLengthBytes};
inline constexpr FixedText kAfterUpperArm{5, kAfterUpperArmBytes};
inline constexpr FixedText kReportEnd{6, kReportEndBytes};

// All of them, each at its index: what an output prepares.
inline constexpr std::array<FixedText, 7> kFixedTexts = {
    kOpening, kRejection, kReportStart, kAfterFrequency, kAfterLength, kAfterUpperArm, kReportEnd};

consteval bool eachAtItsIndex() {
  for (std::size_t i = 0; i < kFixedTexts.size(); ++i) {
    if (kFixedTexts[i].index != i) return false;
  }
  return true;
}
static_assert(eachAtItsIndex(), "a fixed text's index is its place in kFixedTexts");

}  // namespace sloperconsole::texts
