// A UI Automation client, as a Windows screen reader is one: it finds a
// top-level window by its title and prints what UI Automation offers of it
// and of every element inside it, one element a line, in UTF-8:
//
//   depth TAB control type TAB automation id TAB name TAB left,top,width,height TAB focus
//
// depth 0 is the window itself; the control type is UI Automation's
// programmatic name ("Button", "Text", "Edit", "Window", ...); focus is
// "focused" for the element with the keyboard focus, else "-". Tabs and line
// breaks inside a name are printed as \t and \n.
//
//   uia_client TITLE [SECONDS]
//
// It reads through the COM client IUIAutomation (CLSID_CUIAutomation), from
// another process than the window's: the window's own UI Automation provider
// answers through WM_GETOBJECT. It waits up to SECONDS (10 when not given,
// 1 to 600) for the window; the whole run, the reading included, is bounded by
// the same limit counted again, after which it ends with status 3.
// Status 0: printed; 1: no such window in time, or UI Automation failed
// (what failed on the standard error); 2: wrong arguments.
// Example: uia_client "Антенна SLOPER" 20  prints first
//   0 TAB Window TAB TForm1 TAB Антенна SLOPER TAB 682,292,276,408 TAB -
#include <windows.h>
#include <ole2.h>
#include <uiautomation.h>

#include <cwchar>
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

std::string utf8(BSTR text) { return text ? utf8(text, SysStringLen(text)) : std::string(); }

const char* controlTypeName(CONTROLTYPEID id) {
  for (const auto& type : controlTypes) {
    if (type.id == id) return type.name;
  }
  return "?";
}

// One element's line; false when a property could not be read.
bool printElement(IUIAutomationElement* element, int depth) {
  CONTROLTYPEID type = 0;
  BSTR automationId = nullptr;
  BSTR name = nullptr;
  RECT box{};
  BOOL focused = FALSE;
  HRESULT result = element->get_CurrentControlType(&type);
  if (SUCCEEDED(result)) result = element->get_CurrentAutomationId(&automationId);
  if (SUCCEEDED(result)) result = element->get_CurrentName(&name);
  if (SUCCEEDED(result)) result = element->get_CurrentBoundingRectangle(&box);
  if (SUCCEEDED(result)) result = element->get_CurrentHasKeyboardFocus(&focused);
  if (FAILED(result)) {
    fail("reading an element's properties", result);
    SysFreeString(automationId);
    SysFreeString(name);
    return false;
  }
  char numbers[96];
  wsprintfA(numbers, "%ld,%ld,%ld,%ld", box.left, box.top, box.right - box.left, box.bottom - box.top);
  write(std::to_string(depth) + "\t" + controlTypeName(type) + "\t" + utf8(automationId) + "\t" +
        utf8(name) + "\t" + numbers + "\t" + (focused ? "focused" : "-") + "\n");
  SysFreeString(automationId);
  SysFreeString(name);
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
  IUIAutomationTreeWalker* walker = nullptr;
  result = automation->ElementFromHandle(window, &root);
  if (FAILED(result) || root == nullptr) {
    fail("ElementFromHandle", FAILED(result) ? result : E_POINTER);
  } else if (FAILED(result = automation->get_RawViewWalker(&walker))) {
    fail("get_RawViewWalker", result);
  }
  bool printed = walker != nullptr && printTree(walker, root, 0);
  if (walker) walker->Release();
  if (root) root->Release();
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
