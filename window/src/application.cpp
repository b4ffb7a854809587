#include "sloperwin/application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>

#include <cfenv>
#ifdef _WIN32
#include <float.h>
#endif
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#include "sloperwin/startup_error.h"
#endif

// Builds with the address sanitizer, whose leak check runs at exit.
#if defined(__SANITIZE_ADDRESS__)
#define SLOPERWIN_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLOPERWIN_LEAK_CHECK 1
#endif
#endif
#if defined(SLOPERWIN_LEAK_CHECK) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif
#ifdef SLOPERWIN_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif
#ifdef SLOPER_COVERAGE
extern "C" void __gcov_dump(void);
#endif

#include "sloperwin/controls.h"
#include "sloperwin/error_box.h"
#include "sloperwin/format_settings.h"
#include "sloperwin/resources.h"

namespace sloperwin {

TApplication* Application = nullptr;

namespace {

// The Qt application whose event dispatch catches what escapes one event,
// so that the loop goes on after it.
class EventLoopApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      if (Application != nullptr) Application->HandleException(std::current_exception());
      return false;
    }
  }
};

#if defined(SLOPERWIN_LEAK_CHECK) && defined(__linux__)
// The leak check runs at exit, after the Qt application is gone. A library
// that the platform unloads with it (Mesa's driver, which Qt's EGL
// integration loads and closes) would leave what it holds in its own data
// unreferenced, its frames without a module name, and the suppressions by
// library name without a match. Every library loaded when this is called
// stays mapped until the process ends.
void keepLibrariesForLeakCheck() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* list) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          static_cast<std::vector<std::string>*>(list)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  // Outside the walk, which holds the loader's lock. The handles are never
  // closed: that is the point.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void keepLibrariesForLeakCheck() {}
#endif

}  // namespace

TForm::TForm(TComponent* Owner) {
  Q_UNUSED(Owner);  // the application object keeps its windows in its own list
  installAccessibleFactory();
  // The window style's font: the toolkit's interface face at 12 pixels.
  QFont styleFont = font();
#ifdef Q_OS_WIN
  // Windows' interface face, else the first installed of the faces Windows
  // had before it (Wine has Tahoma): Wine answers a face it lacks, and the
  // default one, with a serif face.
  const QStringList installed = QFontDatabase::families();
  for (const char* face : {"Segoe UI", "Tahoma", "Microsoft Sans Serif", "Arial"}) {
    if (installed.contains(QLatin1String(face))) {
      styleFont.setFamily(QLatin1String(face));
      break;
    }
  }
#endif
  styleFont.setPixelSize(12);
  setFont(styleFont);
  // The icon is each window's, not the application's: Qt hands an
  // application's icon to the window system once more as it creates a
  // window that has none of its own, under X the six renderings' 344 KiB.
  setWindowIcon(programIcon());
}

TForm::~TForm() = default;

void TForm::Show() {
  const QVariant left = property("Left");
  const QVariant top = property("Top");
  if (left.isValid() && top.isValid()) move(left.toInt(), top.toInt());
  // Qt gives the focus to the first control of the Tab chain when a window
  // becomes active unless the window already holds it itself.
  if (focusWidget() == nullptr) setFocus(Qt::OtherFocusReason);
  show();
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

TApplication::TApplication(int& argc, char** argv)
    : qtApplication_(std::make_unique<EventLoopApplication>(argc, argv)) {
  initProgramResources();
  // The loop ends when the main window closes, not when the last window
  // (perhaps an error box) does.
  QApplication::setQuitOnLastWindowClosed(false);
  QGuiApplication::setDesktopFileName(QStringLiteral(SLOPER_APP_ID));
  QCoreApplication::setApplicationVersion(QStringLiteral(SLOPER_VERSION));
  Application = this;
}

TApplication::~TApplication() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    delete it->form.data();
    it->forget();
  }
  forms_.clear();
  mainForm_ = nullptr;
  if (Application == this) Application = nullptr;
  keepLibrariesForLeakCheck();
  qtApplication_.reset();
}

void TApplication::Initialize() {}

void TApplication::Run() {
  std::vector<FormRequest> requests;
  requests.swap(requests_);
  for (FormRequest& request : requests) {
    TForm* form = request.create(this);
    forms_.push_back(OwnedForm{form, std::move(request.forget)});  // GCOVR_EXCL_BR_LINE: a throwing allocation's path
    if (mainForm_ == nullptr) mainForm_ = form;
  }
  if (mainForm_ == nullptr) return;
  mainForm_->Show();
  if (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::exit(0);
}

void TApplication::HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // silent by design
  } catch (const Exception& exception) {
    ShowException(exception);
  } catch (const std::exception& exception) {
    ShowException(Exception(QStringLiteral("Unexpected error: ") +
                            QString::fromLocal8Bit(exception.what())));
  } catch (...) {
    ShowException(Exception(QStringLiteral("Unexpected error of an unknown kind")));
  }
}

void TApplication::ShowException(const Exception& error) {
  if (showingError_) {
    std::fprintf(stderr, "Error while an error box is open: %s\n",
                 errorBoxText(error).toLocal8Bit().constData());
    return;
  }
  showingError_ = true;
  showErrorBox(error, mainForm_ != nullptr && mainForm_->isVisible() ? mainForm_ : nullptr);
  showingError_ = false;
}

bool maskFloatingPointExceptions() noexcept {
#ifdef _WIN32
  // MinGW-w64's feholdexcept (version 12, Debian 13) clears the flags but
  // leaves the traps as they were; the C run-time's own call masks them in
  // both the x87 and the SSE unit.
  _clearfp();
  unsigned int previous = 0;
  return _controlfp_s(&previous, _MCW_EM, _MCW_EM) == 0;
#else
  std::fenv_t environment;
  return std::feholdexcept(&environment) == 0;
#endif
}

namespace {
StuckCleanUp stuckCleanUp{programCleanUpBound, endStuckProcess};
}  // namespace

StuckCleanUp setStuckCleanUp(StuckCleanUp stuck) noexcept { return std::exchange(stuckCleanUp, stuck); }

void endStuckProcess(int status) {
  std::fputs("sloperwin: Qt's clean-up did not end in time; the program ends now\n", stderr);
#ifdef SLOPERWIN_LEAK_CHECK
  __lsan_do_leak_check();
#endif
  std::fflush(nullptr);
#ifdef SLOPER_COVERAGE
  __gcov_dump();  // the counts of a process that ends here, which _Exit would lose
#endif
  std::_Exit(status);  // GCOVR_EXCL_LINE: after the counts are written
}

namespace {
// What runBounded's two threads share.
struct BoundedWork {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
};

void watchBoundedWork(BoundedWork& work, std::chrono::milliseconds bound, const std::function<void()>& whenStuck) {
  std::unique_lock<std::mutex> lock(work.mutex);
  if (work.finished.wait_for(lock, bound, [&work] { return work.done; })) return;
  lock.unlock();
  whenStuck();
}
}  // namespace

void runBounded(std::chrono::milliseconds bound, const std::function<void()>& work,
                const std::function<void()>& whenStuck) {
  BoundedWork shared;
  std::thread watch(watchBoundedWork, std::ref(shared), bound, std::cref(whenStuck));
  work();
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.done = true;
  }
  shared.finished.notify_one();
  watch.join();
}

int runApplication(int& argc, char** argv, const std::function<int()>& mainRoutine) {
  // It fails only where no operation can trap: with software arithmetic
  // (glibc on ARM without a floating-point unit).
  maskFloatingPointExceptions();
  FormatSettings = readRegionalFormatSettings();
#ifdef Q_OS_WIN
  showFatalMessagesInOneBox();
#endif
  std::optional<TApplication> application(std::in_place, argc, argv);
  const int status = mainRoutine();
  const StuckCleanUp stuck = stuckCleanUp;
  runBounded(stuck.bound, [&application] { application.reset(); }, [stuck, status] { stuck.end(status); });
  return status;
}

}  // namespace sloperwin
