// The console dialogue's screens, written out here independently of the
// program's own text constants, for the tests and the fuzz targets.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sloperconsole::testkit {

// The texts of the dialogue in one encoding; every line end is "\n".
struct DialogueScreens {
  // A line of the report: the label, then the value, then the unit.
  struct ValueLine {
    std::string label;
    std::string unit;
  };

  std::string banner;     // an empty line, then the three box lines
  std::string opening;    // the banner, the description, the empty lines
  std::string prompt;     // no line end
  std::string errorLine;  // with its line end
  std::string question;   // no line end
  // Frequency, total length, upper arm, lower arm, in the report's order.
  std::array<ValueLine, 4> valueLines;

  // The report screen from the banner to the question, with the values as
  // texts. Example: report("7.05", "40.49", "10.12", "30.37") for 7050 kHz.
  std::string report(std::string_view mhz, std::string_view length, std::string_view upperArm,
                     std::string_view lowerArm) const;
};

// The screens in UTF-8, as the user reads them.
const DialogueScreens& screensUtf8();

// The screens as the program holds them: Windows-1251 bytes.
const DialogueScreens& screensHeld();

}  // namespace sloperconsole::testkit
