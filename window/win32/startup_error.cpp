#include "sloperwin/startup_error.h"

#include <QCoreApplication>
#include <QString>

#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace sloperwin {
namespace {

bool installed = false;
QtMessageHandler nextHandler = nullptr;
HHOOK dialogHook = nullptr;
bool showingOwnBox = false;

// Refuses to make a system dialog box (a message box is one) while the
// application object is being made, unless it is the program's own box;
// MessageBoxW then returns at once.
LRESULT CALLBACK refuseOtherBoxesWhileStarting(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && !showingOwnBox && QCoreApplication::startingUp()) {
    wchar_t className[16] = {};
    GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16);
    if (std::wcscmp(className, L"#32770") == 0) return 1;
  }
  return CallNextHookEx(dialogHook, code, wParam, lParam);
}

void showFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (nextHandler != nullptr) nextHandler(type, context, message);
    return;
  }
  showingOwnBox = true;
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(message.utf16()), L"Error",
              MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
  std::_Exit(0);
}

}  // namespace

void showFatalMessagesInOneBox() {
  if (installed) return;
  installed = true;
  nextHandler = qInstallMessageHandler(showFatalMessage);
  dialogHook = SetWindowsHookExW(WH_CBT, refuseOtherBoxesWhileStarting, nullptr, GetCurrentThreadId());
}

}  // namespace sloperwin
