// The program's main routine, on the application object.
#pragma once

#include "sloperwin/application.h"
#include "sloperwin/exceptions.h"

namespace sloperwin {

// Initialize, CreateForm for the main window of class Form (reference
// `mainForm`), then Run, under two handlers: an Exception is shown in the
// error box; anything else is shown as an error box with an empty text.
// Either way the routine ends there. Always returns 0, the exit code.
// Needs the global Application (see runApplication).
template <class Form>
int runMainRoutine(Form*& mainForm) {
  try {
    Application->Initialize();
    Application->CreateForm(mainForm);
    Application->Run();
    // GCOVR_EXCL_BR_START: the choice of handler is made on exception paths, which gcov cannot count
  } catch (const Exception& error) {
    Application->ShowException(error);
  } catch (...) {
    Application->ShowException(Exception(QString()));
  }
  // GCOVR_EXCL_BR_STOP
  return 0;
}

}  // namespace sloperwin
