// A UI Automation client, as a Windows screen reader is one: it finds a
// top-level window by its title and prints what UI Automation offers of it
// and of every element inside it, one element a line, in UTF-8:
//
//   depth TAB control type TAB name TAB left,top,width,height
//
// depth 0 is the window itself, the others follow depth first; the control
// type is UI Automation's programmatic name ("Button", "Text", "Edit",
// "Window", ...); the box is in screen pixels. A last line tells the element
// that has the keyboard focus:
//
//   focus TAB control type TAB name TAB left,top,width,height
//
// Tabs, line breaks and backslashes inside a name are printed as \t, \n, \\.
//
//   uia_client TITLE [SECONDS]
//
// It reads through the COM client IUIAutomation (CLSID_CUIAutomation), from
// another process than the window's: the window's own UI Automation provider
// answers through WM_GETOBJECT. It waits up to SECONDS (10 when not given,
// 1 to 600) for the window, and ends with status 3 when the whole run has
// taken twice SECONDS. Status 0: printed; 1: no such window in time, or UI
// Automation failed (what failed on the standard error); 2: wrong arguments.
// Example: uia_client "Антенна SLOPER" 20  prints first
//   0 TAB Window TAB Антенна SLOPER TAB LEFT,TOP,WIDTH,HEIGHT
// (the element's box on the screen, in pixels).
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
  write(std::to_string(depth) + "\t" + line + "\n");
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

int readWindow(const wchar_t* title, DWORD seconds) {
  HWND window = nullptr;
  for (DWORD waited = 0; (window = FindWindowW(nullptr, title)) == nullptr && waited < seconds * 1000;
       waited += 50) {
    Sleep(50);
  }
  if (window == nullptr) {
    fail("finding the window", HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    return 1;
  }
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

DWORD WINAPI watchdog(void* seconds) {
  Sleep(2 * static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(seconds)) * 1000);
  ExitProcess(3);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 2 || count > 3) {
    fail("reading the arguments (uia_client TITLE [SECONDS])", E_INVALIDARG);
    return 2;
  }
  long seconds = count == 3 ? std::wcstol(arguments[2], nullptr, 10) : 10;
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
  int status = readWindow(arguments[1], static_cast<DWORD>(seconds));
  CoUninitialize();
  return status;
}
