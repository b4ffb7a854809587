#include "sloperwin/startup_error.h"

#include <QCoreApplication>

#include <windows.h>

#include <cwchar>

namespace sloperwin {
namespace {

HHOOK dialogHook = nullptr;

// Refuses to make a system dialog box (a message box is one) other than the
// program's error box while the application object is being made;
// MessageBoxW then returns at once.
LRESULT CALLBACK refuseQtBoxesWhileStarting(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && QCoreApplication::startingUp()) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    wchar_t className[16] = {};
    GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16);
    const wchar_t* title = create->lpcs->lpszName;
    const bool programsBox = title != nullptr && std::wcscmp(title, L"Error") == 0;
    if (std::wcscmp(className, L"#32770") == 0 && !programsBox) return 1;
  }
  return CallNextHookEx(dialogHook, code, wParam, lParam);
}

}  // namespace

void holdQtOwnBoxesWhileStarting() {
  if (dialogHook != nullptr) return;
  dialogHook = SetWindowsHookExW(WH_CBT, refuseQtBoxesWhileStarting, nullptr, GetCurrentThreadId());
}

}  // namespace sloperwin
