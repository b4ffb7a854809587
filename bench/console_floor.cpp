// A minimal program that reads the lines of a rejection run and writes the
// same bytes as the console program would through a pipe: the opening
// screen and prompt, then an error line and a prompt for each line until
// the line "7050", then the report; at the end of the input, a line end.
// No number reading, no terminal. With no input at all it is the floor for
// the start-up figures.
#include <unistd.h>

#include <iostream>
#include <string>

#include "sloperconsole/console_texts.h"

namespace {

std::string crlf(std::string_view held) {
  std::string out;
  for (char c : held) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void put(const std::string& bytes) { (void)!::write(1, bytes.data(), bytes.size()); }

}  // namespace

int main() {
  namespace t = sloperconsole::texts;
  const std::string nl = "\r\n";
  const std::string banner = nl + std::string(t::kBoxEdge) + nl + std::string(t::kAddressLine) + nl +
                             std::string(t::kTitleLine) + nl;
  put(banner + nl + nl + std::string(t::kDescription1) + nl + std::string(t::kDescription2) + nl +
      std::string(t::kDescription3) + nl + std::string(t::kInputResistance) + nl + nl + nl);
  const std::string prompt(t::kPrompt);
  const std::string error = std::string(t::kErrorLine) + nl;
  put(prompt);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "7050") {
      put(banner + nl + crlf(std::string(t::kFrequencyLabel) + "7.05" + std::string(t::kFrequencyUnit) + "\n" +
                             std::string(t::kLengthLabel) + "40.49" + std::string(t::kLengthUnit) + "\n" +
                             std::string(t::kUpperArmLabel) + "10.12" + std::string(t::kLengthUnit) + "\n" +
                             std::string(t::kLowerArmLabel) + "30.37" + std::string(t::kLengthUnit) + "\n\n") +
          std::string(t::kRepeatQuestion));
      return 0;
    }
    put(error);  // a line end flushes, as in the real program
    put(prompt);
  }
  put(nl);  // the input ended: the prompt's line is finished
  return 0;
}
