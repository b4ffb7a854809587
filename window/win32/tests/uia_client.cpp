// A UI Automation client, as a Windows screen reader is one: it finds a
// top-level window by its title and prints what UI Automation offers of it
// and of every element inside it, one element a line, in UTF-8:
//
//   depth TAB control type TAB name TAB left,top,width,height TAB description TAB value
//
// depth 0 is the window itself, the others follow depth first; the control
// type is UI Automation's programmatic name ("Button", "Text", "Edit",
// "Window", ...); the box is in screen pixels. The description (the full
// description property) and the value (the Value pattern's current value)
// are "=" and the text, "-" when the element has none, or "!" and the
// HRESULT (!0x80004001) when UI Automation could not read it. A last line
// tells the element that has the keyboard focus:
//
//   focus TAB control type TAB name TAB left,top,width,height
//
// Tabs, line breaks and backslashes inside a text are printed as \t, \n, \\.
//
//   uia_client TITLE [SECONDS]
//   uia_client --notifications TITLE [SECONDS]
//
// The second form listens instead, as a screen reader waits for what to
// say: it asks for the notification events of the window and everything
// in it (IUIAutomation5::AddNotificationEventHandler), prints "listening"
// once they are asked for, then each one as it arrives, until SECONDS after
// its start (the wait for the window included):
//
//   notification TAB kind TAB processing TAB text
//
// (kind and processing as numbers: NotificationKind_Other is 4,
// NotificationProcessing_All 2, NotificationProcessing_ImportantAll 0).
//
// When this UI Automation offers no notification events it prints instead
//
//   unavailable TAB what failed TAB HRESULT
//
// ("unavailable TAB AddNotificationEventHandler TAB 0x80004001" under Wine 10)
// and ends with status 4 (which Wine does not always pass on: 0 was seen).
//
// It reads through the COM client IUIAutomation (CLSID_CUIAutomation; for
// the notifications IUIAutomation5 of CLSID_CUIAutomation8), from
// another process than the window's: the window's own UI Automation provider
// answers through WM_GETOBJECT. It waits up to SECONDS (10 when not given,
// 1 to 600) for the window, and ends with status 3 when the whole run has
// taken twice SECONDS. Status 0: printed; 1: no such window in time, or UI
// Automation failed (what failed on the standard error); 2: wrong arguments;
// 4: this UI Automation offers no notification events.
// Example: uia_client "Антенна SLOPER" 20  prints first
//   0 TAB Window TAB Антенна SLOPER TAB LEFT,TOP,WIDTH,HEIGHT TAB = TAB !0x80004001
// (an empty description; under Wine 10, which has no Value pattern for a
// client, no value).
#include <windows.h>
#include <ole2.h>
#include <uiautomation.h>

#include <cwchar>
#include <initializer_list>
#include <string>

namespace {

struct ControlType {
  CONTROLTYPEID id;
  const char* name;
};

// UI Automation's control types and their programmatic names.
constexpr ControlType controlTypes[] = {
    {UIA_ButtonControlTypeId, "Button"},       {UIA_CalendarControlTypeId, "Calendar"},
    {UIA_CheckBoxControlTypeId, "CheckBox"},   {UIA_ComboBoxControlTypeId, "ComboBox"},
    {UIA_EditControlTypeId, "Edit"},           {UIA_HyperlinkControlTypeId, "Hyperlink"},
    {UIA_ImageControlTypeId, "Image"},         {UIA_ListItemControlTypeId, "ListItem"},
    {UIA_ListControlTypeId, "List"},           {UIA_MenuControlTypeId, "Menu"},
    {UIA_MenuBarControlTypeId, "MenuBar"},     {UIA_MenuItemControlTypeId, "MenuItem"},
    {UIA_ProgressBarControlTypeId, "ProgressBar"}, {UIA_RadioButtonControlTypeId, "RadioButton"},
    {UIA_ScrollBarControlTypeId, "ScrollBar"}, {UIA_SliderControlTypeId, "Slider"},
    {UIA_SpinnerControlTypeId, "Spinner"},     {UIA_StatusBarControlTypeId, "StatusBar"},
    {UIA_TabControlTypeId, "Tab"},             {UIA_TabItemControlTypeId, "TabItem"},
    {UIA_TextControlTypeId, "Text"},           {UIA_ToolBarControlTypeId, "ToolBar"},
    {UIA_ToolTipControlTypeId, "ToolTip"},     {UIA_TreeControlTypeId, "Tree"},
    {UIA_TreeItemControlTypeId, "TreeItem"},   {UIA_CustomControlTypeId, "Custom"},
    {UIA_GroupControlTypeId, "Group"},         {UIA_ThumbControlTypeId, "Thumb"},
    {UIA_DataGridControlTypeId, "DataGrid"},   {UIA_DataItemControlTypeId, "DataItem"},
    {UIA_DocumentControlTypeId, "Document"},   {UIA_SplitButtonControlTypeId, "SplitButton"},
    {UIA_WindowControlTypeId, "Window"},       {UIA_PaneControlTypeId, "Pane"},
    {UIA_HeaderControlTypeId, "Header"},       {UIA_HeaderItemControlTypeId, "HeaderItem"},
    {UIA_TableControlTypeId, "Table"},         {UIA_TitleBarControlTypeId, "TitleBar"},
    {UIA_SeparatorControlTypeId, "Separator"},
};

// Deepest level printed: a guard against a provider whose tree loops.
constexpr int maxDepth = 16;

HANDLE out;

void write(const std::string& text) {
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void fail(const char* what, HRESULT result) {
  char line[160];
  wsprintfA(line, "uia_client: %s failed (0x%08lx)\n", what, static_cast<unsigned long>(result));
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, lstrlenA(line), &written, nullptr);
}

std::string utf8(const wchar_t* text, UINT length) {
  std::string bytes;
  for (UINT i = 0; i < length; ++i) {
    wchar_t c = text[i];
    if (c == L'\t' || c == L'\n' || c == L'\\') {
      bytes += c == L'\t' ? "\\t" : c == L'\n' ? "\\n" : "\\\\";
      continue;
    }
    char encoded[8];
    // A surrogate pair is converted whole.
    int units = (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) ? 2 : 1;
    int n = WideCharToMultiByte(CP_UTF8, 0, text + i, units, encoded, sizeof encoded, nullptr, nullptr);
    bytes.append(encoded, n > 0 ? n : 0);
    i += units - 1;
  }
  return bytes;
}

const char* controlTypeName(CONTROLTYPEID id) {
  for (const auto& type : controlTypes) {
    if (type.id == id) return type.name;
  }
  return "?";
}

std::string utf8(BSTR text) { return text ? utf8(text, SysStringLen(text)) : std::string(); }

std::string hresultText(HRESULT result) {
  char text[16];
  wsprintfA(text, "0x%08lx", static_cast<unsigned long>(result));
  return text;
}

// A text field of the element's line: "=" and the text, "-" for none,
// "!" and the HRESULT when it could not be read.
std::string field(HRESULT result, BSTR text, bool present) {
  if (FAILED(result)) return "!" + hresultText(result);
  return present ? "=" + utf8(text) : "-";
}

// The full description: what a screen reader adds to the name.
std::string description(IUIAutomationElement* element) {
  VARIANT value;
  VariantInit(&value);
  // Wine's client has GetCurrentPropertyValueEx but no GetCurrentPropertyValue.
  HRESULT result = element->GetCurrentPropertyValueEx(UIA_FullDescriptionPropertyId, TRUE, &value);
  // A property the provider does not support comes as an IUnknown, not a text.
  std::string text = field(result, V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr,
                           SUCCEEDED(result) && V_VT(&value) == VT_BSTR);
  VariantClear(&value);
  return text;
}

// The Value pattern's current value: an entry field's text.
std::string value(IUIAutomationElement* element) {
  IUIAutomationValuePattern* pattern = nullptr;
  HRESULT result = element->GetCurrentPatternAs(UIA_ValuePatternId, IID_IUIAutomationValuePattern,
                                                reinterpret_cast<void**>(&pattern));
  if (FAILED(result) || pattern == nullptr) return field(result, nullptr, false);
  BSTR text = nullptr;
  result = pattern->get_CurrentValue(&text);
  std::string line = field(result, text, true);
  SysFreeString(text);
  pattern->Release();
  return line;
}

// The element's line without its depth: control type, name and box; false
// when one of them could not be read.
bool describe(IUIAutomationElement* element, std::string& line) {
  CONTROLTYPEID type = 0;
  BSTR name = nullptr;
  RECT box{};
  HRESULT result = element->get_CurrentControlType(&type);
  if (SUCCEEDED(result)) result = element->get_CurrentName(&name);
  if (SUCCEEDED(result)) result = element->get_CurrentBoundingRectangle(&box);
  if (FAILED(result)) {
    fail("reading an element's control type, name and bounding rectangle", result);
  } else {
    line = std::string(controlTypeName(type)) + "\t" + utf8(name) + "\t" + std::to_string(box.left) + "," +
           std::to_string(box.top) + "," + std::to_string(box.right - box.left) + "," +
           std::to_string(box.bottom - box.top);
  }
  SysFreeString(name);
  return SUCCEEDED(result);
}

bool printElement(IUIAutomationElement* element, int depth) {
  std::string line;
  if (!describe(element, line)) return false;
  write(std::to_string(depth) + "\t" + line + "\t" + description(element) + "\t" + value(element) + "\n");
  return true;
}

// The element and, depth first in the walker's order, all below it.
bool printTree(IUIAutomationTreeWalker* walker, IUIAutomationElement* element, int depth) {
  if (!printElement(element, depth)) return false;
  if (depth == maxDepth) return true;
  IUIAutomationElement* child = nullptr;
  HRESULT result = walker->GetFirstChildElement(element, &child);
  while (SUCCEEDED(result) && child != nullptr) {
    bool printed = printTree(walker, child, depth + 1);
    IUIAutomationElement* next = nullptr;
    result = printed ? walker->GetNextSiblingElement(child, &next) : E_FAIL;
    child->Release();
    if (!printed) return false;
    child = next;
  }
  if (FAILED(result)) fail("walking the tree", result);
  return SUCCEEDED(result);
}

// The window titled `title`, waited for up to `seconds`; null (and the
// failure told) when there is none in time.
HWND findWindow(const wchar_t* title, DWORD seconds) {
  HWND window = nullptr;
  for (DWORD waited = 0; (window = FindWindowW(nullptr, title)) == nullptr && waited < seconds * 1000;
       waited += 50) {
    Sleep(50);
  }
  if (window == nullptr) fail("finding the window", HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  return window;
}

int readWindow(const wchar_t* title, DWORD seconds) {
  HWND window = findWindow(title, seconds);
  if (window == nullptr) return 1;
  IUIAutomation* automation = nullptr;
  HRESULT result = CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                    reinterpret_cast<void**>(&automation));
  if (FAILED(result)) {
    fail("CoCreateInstance(CLSID_CUIAutomation)", result);
    return 1;
  }
  IUIAutomationElement* root = nullptr;
  IUIAutomationCondition* everything = nullptr;
  IUIAutomationTreeWalker* walker = nullptr;
  IUIAutomationElement* focused = nullptr;
  bool printed = false;
  // Wine's client has no ready-made views (RawViewWalker): a walker over
  // every element is the raw view.
  if (FAILED(result = automation->ElementFromHandle(window, &root)) || root == nullptr) {
    fail("ElementFromHandle", FAILED(result) ? result : E_POINTER);
  } else if (FAILED(result = automation->CreateTrueCondition(&everything))) {
    fail("CreateTrueCondition", result);
  } else if (FAILED(result = automation->CreateTreeWalker(everything, &walker))) {
    fail("CreateTreeWalker", result);
  } else if (printTree(walker, root, 0)) {
    std::string line;
    if (FAILED(result = automation->GetFocusedElement(&focused)) || focused == nullptr) {
      fail("GetFocusedElement", FAILED(result) ? result : E_POINTER);
    } else if (describe(focused, line)) {
      write("focus\t" + line + "\n");
      printed = true;
    }
  }
  for (IUnknown* object : std::initializer_list<IUnknown*>{focused, walker, everything, root}) {
    if (object) object->Release();
  }
  automation->Release();
  return printed ? 0 : 1;
}

// Prints each notification event as it arrives, on a thread of UI
// Automation's own. It lives as long as the listening, so it counts no
// references.
class NotificationPrinter : public IUIAutomationNotificationEventHandler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IUIAutomationNotificationEventHandler) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement*, NotificationKind kind,
                                                    NotificationProcessing processing, BSTR text,
                                                    BSTR) override {
    write("notification\t" + std::to_string(kind) + "\t" + std::to_string(processing) + "\t" + utf8(text) +
          "\n");
    return S_OK;
  }
};

// Listens to the window's notification events until `seconds` after the
// start (`started`, GetTickCount's).
int listen(const wchar_t* title, DWORD seconds, DWORD started) {
  HWND window = findWindow(title, seconds);
  if (window == nullptr) return 1;
  IUIAutomation5* automation = nullptr;
  HRESULT result = CoCreateInstance(CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation5,
                                    reinterpret_cast<void**>(&automation));
  if (result == E_NOINTERFACE) {
    write("unavailable\tIUIAutomation5\t" + hresultText(result) + "\n");
    return 4;
  }
  if (FAILED(result)) {
    fail("CoCreateInstance(CLSID_CUIAutomation8)", result);
    return 1;
  }
  NotificationPrinter printer;
  IUIAutomationElement* root = nullptr;
  int status = 1;
  if (FAILED(result = automation->ElementFromHandle(window, &root)) || root == nullptr) {
    fail("ElementFromHandle", FAILED(result) ? result : E_POINTER);
  } else if (FAILED(result = automation->AddNotificationEventHandler(root, TreeScope_Subtree, nullptr, &printer))) {
    write("unavailable\tAddNotificationEventHandler\t" + hresultText(result) + "\n");
    status = 4;
  } else {
    write("listening\n");
    for (;;) {
      const LONG left = static_cast<LONG>(started + seconds * 1000 - GetTickCount());
      if (left <= 0) break;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    automation->RemoveAllEventHandlers();
    status = 0;
  }
  if (root) root->Release();
  automation->Release();
  return status;
}

DWORD WINAPI watchdog(void* seconds) {
  Sleep(2 * static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(seconds)) * 1000);
  ExitProcess(3);
}

}  // namespace

int main() {
  const DWORD started = GetTickCount();
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const bool listening = arguments != nullptr && count >= 2 && std::wcscmp(arguments[1], L"--notifications") == 0;
  const int first = listening ? 2 : 1;  // TITLE's place
  if (arguments == nullptr || count < first + 1 || count > first + 2) {
    fail("reading the arguments (uia_client [--notifications] TITLE [SECONDS])", E_INVALIDARG);
    return 2;
  }
  long seconds = count == first + 2 ? std::wcstol(arguments[first + 1], nullptr, 10) : 10;
  if (seconds < 1 || seconds > 600) {
    fail("reading SECONDS (1 to 600)", E_INVALIDARG);
    return 2;
  }
  out = GetStdHandle(STD_OUTPUT_HANDLE);
  CreateThread(nullptr, 0, watchdog, reinterpret_cast<void*>(static_cast<ULONG_PTR>(seconds)), 0, nullptr);
  // A screen reader's thread is a single-threaded apartment with a message loop;
  // calls out of one that wait for an answer keep pumping messages.
  HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(result)) {
    fail("CoInitializeEx", result);
    return 1;
  }
  int status = listening ? listen(arguments[first], static_cast<DWORD>(seconds), started)
                         : readWindow(arguments[first], static_cast<DWORD>(seconds));
  CoUninitialize();
  return status;
}
