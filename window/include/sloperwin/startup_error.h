// What the window program shows when Qt cannot start on Windows.
#pragma once

namespace sloperwin {

// A program without a console has nowhere to write what stops it before
// its window is up (a missing platform plugin, say): from this call on,
// Qt's fatal message is shown in one system message box titled "Error",
// with an error sign and one OK button, and after OK the program ends with
// status 0. While the application object is being made
// (QCoreApplication::startingUp()), no other message box may appear: where
// Qt cannot start, it shows a box of its own, titled with the program's
// name, before it sends the same text as its fatal message.
//
// Call before making the QApplication; calling again changes nothing.
// Messages of other kinds go on to the handler that was installed before
// the first call. Windows only. Example: with Qt's argument -platform
// no-such-platform the user sees one box, "Error", then the program ends
// with status 0.
void showFatalMessagesInOneBox();

}  // namespace sloperwin
