/*
 * Asks for a frequency until one of at least 1000 kHz arrives, shows the dimensions computed from
 * it, then lets a single key choose between another round and the end. Both exits flush the output
 * and return 0.
 */
#include "sloperconsole/dialogue.h"

#include "sloper/sloper_dimensions.h"
#include "sloperconsole/console_number.h"
#include "sloperconsole/console_texts.h"

namespace sloperconsole {
namespace {

constexpr double kLowestFrequencyKHz = 1000.0;
constexpr int kKeyCapitalY = 'Y';
constexpr int kKeySmallY = 'y';

// The report: its frames ready-made, the four values as they come.
void writeReport(ConsoleOutput& out, const sloper::SloperDimensions& d) {
  out.writeFixed(texts::kReportStart);
  out.write(formatConsoleNumber(d.frequencyMHz));
  out.writeFixed(texts::kAfterFrequency);
  out.write(formatConsoleNumber(d.totalLength));
  out.writeFixed(texts::kAfterLength);
  out.write(formatConsoleNumber(d.upperArm));
  out.writeFixed(texts::kAfterUpperArm);
  out.write(formatConsoleNumber(d.lowerArm));
  out.writeFixed(texts::kReportEnd);
}

}  // namespace

int runDialogue(ConsoleInput& input, ConsoleOutput& output, ConsolePlatform& platform) {
  // Must precede the first text, because bytes are translated to the chosen charset as they are
  // written.
  platform.selectLocale();
  platform.run(ConsoleCommand::Colours);
  platform.run(ConsoleCommand::Size);

  for (;;) {
    // Starting each round at 0 means a read that leaves the value alone is rejected, not answered
    // with the previous round's frequency.
    double frequencyKHz = 0;
    output.writeFixed(texts::kOpening);  // ends with the prompt
    for (;;) {
      if (readConsoleNumber(input, frequencyKHz) == ReadOutcome::EndOfInput) {
        output.endLine();
        output.flush();
        return 0;
      }
      if (!(frequencyKHz < kLowestFrequencyKHz)) break;
      output.writeFixed(texts::kRejection);  // the error line, then the prompt again
    }

    platform.run(ConsoleCommand::Clear);
    writeReport(output, sloper::computeSloperDimensions(
                            frequencyKHz, sloper::SloperPrecision::Hundredths));
    // The output is handed over so that the question can be flushed before the wait; a result of
    // -1 ends the dialogue.
    const int key = platform.readKey(output);
    platform.run(ConsoleCommand::Clear);
    if (key != kKeyCapitalY && key != kKeySmallY) {
      output.flush();
      return 0;
    }
  }
}

}  // namespace sloperconsole
