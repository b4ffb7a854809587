// The console dialogue: banner, frequency prompt, report, repeat question.
#pragma once

#include "sloperconsole/console_io.h"

namespace sloperconsole {

// The three effects the dialogue asks of the console.
enum class ConsoleCommand {
  Colours,  // blue letters on a bright white background
  Size,     // 70 columns, 17 lines
  Clear,    // clear the screen, cursor to the top left
};

// What the dialogue needs of the platform besides its two streams.
class ConsolePlatform {
 public:
  virtual ~ConsolePlatform() = default;
  // Selects the user's locale for the translation of texts; failure is
  // ignored.
  virtual void selectLocale() = 0;
  // Runs one console command; failure is ignored.
  virtual void run(ConsoleCommand command) = 0;
  // Waits for one key at the console's own keyboard, without echo and
  // without Enter; returns its character code, or -1 when there is no
  // console. Flushes `shown` once keys no longer echo, so that the question
  // is on the screen before the wait and a key typed at once stays unseen.
  virtual int readKey(ConsoleOutput& shown) = 0;
};

// Runs the whole dialogue and returns the exit status, always 0: cycles of
// opening screen, frequency prompt (repeated until a value of at least
// 1000 kHz arrives), report and repeat question, as long as the answer is
// Y or y. At the end of the input while a frequency is awaited the prompt
// line is finished and the dialogue ends. The output is flushed before
// every return.
int runDialogue(ConsoleInput& input, ConsoleOutput& output, ConsolePlatform& platform);

}  // namespace sloperconsole
