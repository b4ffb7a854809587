#include "sloperconsole/dialogue.h"

#include "sloper/sloper_dimensions.h"
#include "sloperconsole/console_number.h"
#include "sloperconsole/console_texts.h"

namespace sloperconsole {
namespace {

constexpr double kLowestFrequencyKHz = 1000.0;
constexpr int kKeyCapitalY = 'Y';
constexpr int kKeySmallY = 'y';

void writeLine(ConsoleOutput& out, std::string_view text) {
  out.write(text);
  out.endLine();
}

void writeBanner(ConsoleOutput& out) {
  out.endLine();
  writeLine(out, texts::kBoxEdge);
  writeLine(out, texts::kAddressLine);
  writeLine(out, texts::kTitleLine);
}

void writeOpeningScreen(ConsoleOutput& out) {
  writeBanner(out);
  out.endLine();
  out.endLine();
  writeLine(out, texts::kDescription1);
  writeLine(out, texts::kDescription2);
  writeLine(out, texts::kDescription3);
  writeLine(out, texts::kInputResistance);
  out.endLine();
  out.endLine();
}

void writeValueLine(ConsoleOutput& out, std::string_view label, double value,
                    std::string_view unit) {
  out.write(label);
  out.write(formatConsoleNumber(value));
  out.write(unit);
  out.endLine();
}

void writeReport(ConsoleOutput& out, const sloper::SloperDimensions& d) {
  writeBanner(out);
  out.endLine();
  writeValueLine(out, texts::kFrequencyLabel, d.frequencyMHz, texts::kFrequencyUnit);
  writeValueLine(out, texts::kLengthLabel, d.totalLength, texts::kLengthUnit);
  writeValueLine(out, texts::kUpperArmLabel, d.upperArm, texts::kLengthUnit);
  writeValueLine(out, texts::kLowerArmLabel, d.lowerArm, texts::kLengthUnit);
  out.endLine();
  out.write(texts::kRepeatQuestion);
}

}  // namespace

int runDialogue(ConsoleInput& input, ConsoleOutput& output, ConsolePlatform& platform) {
  platform.selectLocale();
  platform.run(ConsoleCommand::Colours);
  platform.run(ConsoleCommand::Size);

  for (;;) {
    double frequencyKHz = 0;
    writeOpeningScreen(output);
    for (;;) {
      output.write(texts::kPrompt);
      if (readConsoleNumber(input, frequencyKHz) == ReadOutcome::EndOfInput) {
        output.endLine();
        output.flush();
        return 0;
      }
      if (!(frequencyKHz < kLowestFrequencyKHz)) break;
      writeLine(output, texts::kErrorLine);
    }

    platform.run(ConsoleCommand::Clear);
    writeReport(output, sloper::computeSloperDimensions(
                            frequencyKHz, sloper::SloperPrecision::Hundredths));
    const int key = platform.readKey(output);
    platform.run(ConsoleCommand::Clear);
    if (key != kKeyCapitalY && key != kKeySmallY) {
      output.flush();
      return 0;
    }
  }
}

}  // namespace sloperconsole
