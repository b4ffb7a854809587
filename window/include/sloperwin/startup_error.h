// What the window program shows when Qt cannot start on Windows.
#pragma once

namespace sloperwin {

// Lets no message box but the program's own, titled "Error", appear while
// the application object is being made (QCoreApplication::startingUp()),
// so that a start-up error is shown in that one box. Where Qt cannot start
// (no platform plugin, say), it shows a box of its own, titled with the
// program's name, before it sends the same text as a fatal message, which
// the program's fatal-message handler shows in its box and ends with
// status 0.
//
// Call once before making the QApplication; later calls do nothing. Other
// windows than the system's dialog boxes are never held back, nor is any
// box once the application object stands. Windows only. Example: with
// Qt's argument -platform no-such-platform the user sees one box, "Error",
// then the program ends with status 0.
void holdQtOwnBoxesWhileStarting();

}  // namespace sloperwin
