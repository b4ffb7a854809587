// Every text the console dialogue writes, as Windows-1251 bytes.
#pragma once

#include "sloperconsole/cp1251.h"

namespace sloperconsole::texts {

// The publisher's address shown in the banner: nine characters wide.
inline constexpr auto kAddress = cp1251(u8"localhost");
static_assert(kAddress.size == 9, "the banner box is laid out for nine characters");

inline constexpr auto kBoxEdge = cp1251(u8"\t\t*******************************");

// "\t\t***", nine blanks, the address, seven blanks, "***": 31 characters
// after the TABs, like the other two box lines.
consteval Cp1251Text<40> makeAddressLine() {
  Cp1251Text<40> line;
  const auto put = [&line](std::string_view part) {
    for (char c : part) line.bytes[line.size++] = c;
  };
  put("\t\t***         ");
  put(kAddress.view());
  put("       ***");
  return line;
}
inline constexpr auto kAddressLine = makeAddressLine();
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

}  // namespace sloperconsole::texts
