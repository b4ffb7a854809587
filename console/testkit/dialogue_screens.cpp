/*
 * Builds the expected screens once per encoding and assembles report screens from them. The UTF-8
 * set is the source; the held set is a converted copy, so wording is edited in one place.
 */
#include "dialogue_screens.h"

#include "expected_text.h"

namespace sloperconsole::testkit {
namespace {

DialogueScreens makeUtf8() {
  DialogueScreens s;
  s.banner =
      "\n"
      "\t\t*******************************\n"
      "\t\t***         localhost       ***\n"
      "\t\t*** ВОЛНОВАЯ АНТЕННА SLOPER ***\n";
  s.opening = s.banner +
              "\n\n"
              "\tРасчет волновой антенны Sloper.\n"
              "\tТакая антенна требует несколько большую площадь\n"
              "\tдля установки, но это оправдывается ее работой.\n"
              "\tR входное = 75 Ом.\n"
              "\n\n";
  s.prompt = "\tВведите расчетную частоту (кГц): ";
  s.errorLine = "\tНе правильный ввод! Введите частоту в кГц...\n";
  s.question = "\tВыполнить расчет еще раз (Y/n) ? ";
  s.valueLines = {{
      {"\tРабочая частота:\t\t", " МГц"},
      {"\tОбщая длина полотна антенны:\t", " метров"},
      {"\tКороткое плечо (верхнее):\t", " метров"},
      {"\tДлинное плечо (нижнее):\t\t", " метров"},
  }};
  return s;
}

DialogueScreens makeHeld() {
  DialogueScreens s = screensUtf8();
  // A string member added to DialogueScreens must be listed here too, or it stays UTF-8 in the
  // held set.
  for (std::string* text : {&s.banner, &s.opening, &s.prompt, &s.errorLine, &s.question}) {
    *text = toWindows1251(*text);
  }
  for (DialogueScreens::ValueLine& line : s.valueLines) {
    line.label = toWindows1251(line.label);
    line.unit = toWindows1251(line.unit);
  }
  return s;
}

}  // namespace

// The values are inserted as given, so they must already be in this set's encoding; plain digits
// and a point are the same in both.
std::string DialogueScreens::report(std::string_view mhz, std::string_view length,
                                    std::string_view upperArm, std::string_view lowerArm) const {
  const std::string_view values[] = {mhz, length, upperArm, lowerArm};
  // The banner already ends its last line, so this adds the empty line below it.
  std::string text = banner + "\n";
  for (std::size_t i = 0; i < valueLines.size(); ++i) {
    text += valueLines[i].label;
    text += values[i];
    text += valueLines[i].unit + "\n";
  }
  return text + "\n" + question;
}

const DialogueScreens& screensUtf8() {
  static const DialogueScreens screens = makeUtf8();
  return screens;
}

// Built on the first call, which also builds the UTF-8 set if needed; a conversion that throws is
// tried again on the next call.
const DialogueScreens& screensHeld() {
  static const DialogueScreens screens = makeHeld();
  return screens;
}

}  // namespace sloperconsole::testkit
