// The application object, the window base class and the platform start-up
// around the program's main routine, on top of Qt Widgets.
//
// Start-up map, from the process entry to a command, and what each link adds
// to a plain Qt program:
//   main (main.cpp)         only hands the main routine to runApplication.
//   runApplication          masks floating-point exceptions, reads the
//                           regional FormatSettings, creates the QApplication
//                           inside TApplication (desktop name, the loop
//                           ends with the main window, not the last window).
//   runMainRoutine          Initialize, CreateForm, Run; shows what escapes
//                           start-up in the error box (main_routine.h).
//   CreateForm              records the window class; nothing is built yet.
//   Run                     builds TForm1 (setupUi from Unit1.ui, which binds
//                           on_Button1_clicked by name), shows it where the
//                           description places it, runs QApplication::exec.
//   on_Button1_clicked      the Qt slot of Button1's clicked signal.
//   dispatchHandler         catches what the handler throws and hands it to
//                           HandleException (error box), instead of letting
//                           it cross Qt's frames.
//   Button1Click (Unit1)    the calculate command itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "sloperwin/exceptions.h"

class QApplication;

namespace sloperwin {

using TObject = QObject;
using TComponent = QObject;

class TApplication;

// A top-level window with the program's icon. The main window's closing
// ends the event loop.
class TForm : public QWidget {
  Q_OBJECT

 public:
  // `Owner` is the application object that destroys the window.
  explicit TForm(TComponent* Owner);
  ~TForm() override;

  // Shows the window at the place its description gives (the dynamic
  // properties "Left" and "Top"), without giving any control the focus.
  void Show();
  // Closes the window; for the main window this ends the event loop.
  void Close();

 protected:
  // Runs an event handler where Qt calls into the program. An error it
  // raises is handed to the application object here, because Qt's own
  // frames between the event loop and this call are not built to let
  // exceptions pass.
  template <class Handler>
  void dispatchHandler(Handler&& handler) noexcept;

  void closeEvent(QCloseEvent* event) override;
};

// The application object: records the windows to create, creates them and
// runs the event loop, and shows errors in the error box.
class TApplication : public QObject {
  Q_OBJECT

 public:
  // Creates the Qt application from the command line (which the program
  // itself never reads) and makes this object the global Application. The
  // program's icon is each window's own (TForm, the error box).
  TApplication(int& argc, char** argv);
  // Destroys the windows, then the Qt application; clears Application.
  ~TApplication() override;

  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The platform's own optional initialisation: nothing to do here.
  void Initialize();

  // Records a request for a window of class Form; it is created at the
  // start of Run, with this object as owner, and `reference` is set then.
  // The first window created becomes the main window.
  template <class Form>
  void CreateForm(Form*& reference);

  // Creates the recorded windows, shows the main window and runs the event
  // loop until the main window closes. An error while the windows are
  // created leaves Run before the loop starts. Returns at once when there
  // is no main window.
  void Run();

  // Ends the event loop (or keeps it from starting).
  void Terminate();
  bool Terminated() const noexcept { return terminated_; }

  // Handles an error that escaped an event: EAbort is dropped; any other
  // Exception is shown by ShowException; anything else is shown as an
  // error of its own that names what was caught.
  void HandleException(std::exception_ptr error);

  // Shows `error` in the error box (showErrorBox, error_box.h) over the
  // main window when it is visible, and returns when the box has been
  // dismissed. An error that arrives while a box is open is written to the
  // standard error stream instead of opening a second box.
  void ShowException(const Exception& error);

  TForm* MainForm() const noexcept { return mainForm_; }

 private:
  struct FormRequest {
    std::function<TForm*(TApplication*)> create;
    std::function<void()> forget;  // clears the caller's reference
  };
  struct OwnedForm {
    QPointer<TForm> form;
    std::function<void()> forget;
  };

  std::unique_ptr<QApplication> qtApplication_;
  std::vector<FormRequest> requests_;
  std::vector<OwnedForm> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool showingError_ = false;
};

// The global application object; null outside runApplication.
extern TApplication* Application;

// Starts the platform around the program's main routine: masks every
// floating-point exception, reads FormatSettings from the user's regional
// settings, creates Application, runs `mainRoutine` and destroys
// Application. Returns what the main routine returns.
// The destruction is bounded: when it has not returned within the bound
// of setStuckCleanUp (Qt's Wayland client can wait for its own event
// threads forever as it disconnects, on a busy machine), the process is
// ended from another thread with the main routine's result, by default
// through endStuckProcess.
int runApplication(int& argc, char** argv, const std::function<int()>& mainRoutine);

// What runApplication does when Qt's clean-up after the main routine is
// stuck: how long it waits (the windows are gone by then, and nothing of
// the program's own is left to do), and the function, called on a thread
// of its own while the main thread is still inside Qt, that ends the
// process with the main routine's result. `end` must not return.
struct StuckCleanUp {
  std::chrono::milliseconds bound;
  void (*end)(int status);
};
inline constexpr std::chrono::seconds programCleanUpBound{10};

// Makes `stuck` runApplication's way for the rest of the process, and
// returns the one before; by default {programCleanUpBound, endStuckProcess}.
// A test program's main sets the test kit's, which ends with the tests'
// result. Call it before runApplication, not beside it on another thread.
StuckCleanUp setStuckCleanUp(StuckCleanUp stuck) noexcept;

// The program's way: writes one line to the standard error stream, runs
// the leak check in builds with the address sanitizer (a leak of the
// program's own still fails such a run), flushes the C streams and ends
// the process at once with `status` (for the program, always 0), without
// the exit handlers and static destructors that the stuck thread's Qt may
// still be using. Example: endStuckProcess(0) ends the process with 0.
[[noreturn]] void endStuckProcess(int status);

// Runs `work` on this thread; when it has not returned `bound` after it
// began, calls `whenStuck` once, on another thread, and then still waits
// for `work`. `whenStuck` either ends the process or makes `work` return.
// Returns once `work` has returned (and `whenStuck`, if called, too).
// Example: runBounded(10s, destroyQt, [] { endStuckProcess(0); }).
void runBounded(std::chrono::milliseconds bound, const std::function<void()>& work,
                const std::function<void()>& whenStuck);

// Masks every floating-point exception of this thread, so that division by
// zero, overflow and invalid operations give infinities and NaN instead of
// traps. Returns false when the masks could not be set, which happens only
// with software arithmetic, where nothing traps (glibc's feholdexcept on
// ARM without a floating-point unit).
bool maskFloatingPointExceptions() noexcept;

template <class Handler>
void TForm::dispatchHandler(Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    if (Application != nullptr) Application->HandleException(std::current_exception());
  }
}

template <class Form>
void TApplication::CreateForm(Form*& reference) {
  requests_.push_back(FormRequest{
      [&reference](TApplication* owner) -> TForm* {
        reference = nullptr;
        reference = new Form(owner);  // GCOVR_EXCL_BR_LINE: a throwing constructor's path, which gcov cannot count
        return reference;
      },
      [&reference] { reference = nullptr; }});
}

}  // namespace sloperwin
