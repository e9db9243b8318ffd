/*
 * Builds and runs the wizard's single top-level window. Create registers the class and creates the
 * window with this object as its creation parameter. It then adds every control of all three pages
 * as a hidden child, each tagged with a page bit mask. ShowPage shows only the controls whose mask
 * holds the page's bit, so changing page hides and shows controls rather than rebuilding them.
 * WindowProc finds the object through the window's user data and turns button clicks and the close
 * box into WizardWindowEvents calls. When the window is destroyed, WindowProc clears hwnd_ and the
 * control list, after which the setters do nothing.
 */
#include "wizard_window.h"

#include <commctrl.h>

#include <string>

namespace parvel {
namespace {

constexpr wchar_t kWindowClass[] = L"ParvelWizardWindow";
constexpr wchar_t kTitle[] = L"Lumeno Setup";
// The client-area size; AdjustWindowRectEx turns it into the outer size, including the caption and
// border.
constexpr int kClientWidth = 480;
constexpr int kClientHeight = 250;

enum ControlId : int {
  // Install and Cancel take IDOK and IDCANCEL, the ids the dialog manager uses for Enter and
  // Escape; the rest count up from 100, so kFinishButton is 108.
  kInstallButton = IDOK,
  kCancelButton = IDCANCEL,
  kFolderEdit = 100,
  kAutorunCheck,
  kEntryKind1Check,
  kEntryKind4Check,
  kProgressBar,
  kStatusText,
  kFileText,
  kStartNowCheck,
  kFinishButton,
};

// One bit per page: kOptions gives 1, kProgress 2 and kFinish 4, so the Cancel button's mask of
// options plus progress is 3.
constexpr unsigned Bit(Page page) {
  return 1u << static_cast<unsigned>(page);
}
constexpr unsigned kOptionsPage = Bit(Page::kOptions);
constexpr unsigned kProgressPage = Bit(Page::kProgress);
constexpr unsigned kFinishPage = Bit(Page::kFinish);

HINSTANCE ThisModule() {
  // Asking by the address of a function in this module yields the module that holds this code, not
  // the process's executable, and leaves its reference count untouched, so nothing needs
  // releasing.
  HMODULE module = nullptr;
  ::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

bool IsChecked(HWND window, int id) {
  return ::IsDlgButtonChecked(window, id) == BST_CHECKED;
}

}  // namespace

bool WizardWindow::Create(const WizardChoices& initial, bool upgrade) {
  // A second Create while a window exists fails instead of making another one.
  if (hwnd_) return false;
  const INITCOMMONCONTROLSEX common = {sizeof(common), ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&common);

  const HINSTANCE module = ThisModule();
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &WizardWindow::WindowProc;
  window_class.hInstance = module;
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // System colour brushes are given as the colour index plus one.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  // Another engine of this process may hold the class already.
  if (!::RegisterClassExW(&window_class) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return false;

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  // WindowProc stores hwnd_ during WM_NCCREATE, before this call returns, so the AddControl calls
  // below already have a parent.
  if (!::CreateWindowExW(0, kWindowClass, kTitle, style, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         module, this))
    return false;

  // Auto check boxes toggle themselves on click; IsChecked reads their state when needed.
  constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
  // Id -1 marks labels that the code never addresses.
  AddControl(L"STATIC",
             upgrade ? L"Update Lumeno in this folder:" : L"Install Lumeno into this folder:", 0,
             -1, kOptionsPage, 16, 16, 448, 20);
  AddControl(L"EDIT", initial.folder.c_str(), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kFolderEdit,
             kOptionsPage, 16, 40, 448, 24);
  AddControl(L"BUTTON", L"Start Lumeno when Windows starts", kCheck, kAutorunCheck, kOptionsPage,
             16, 80, 448, 22);
  AddControl(L"BUTTON", L"Create a desktop shortcut", kCheck, kEntryKind1Check, kOptionsPage, 16,
             106, 448, 22);
  AddControl(L"BUTTON", L"Create a Quick Launch shortcut", kCheck, kEntryKind4Check, kOptionsPage,
             16, 132, 448, 22);
  AddControl(L"STATIC", L"Installing Lumeno...", 0, kStatusText, kProgressPage, 16, 16, 448, 20);
  // This class is available because of the InitCommonControlsEx call above.
  AddControl(PROGRESS_CLASSW, L"", 0, kProgressBar, kProgressPage, 16, 48, 448, 20);
  AddControl(L"STATIC", L"", SS_PATHELLIPSIS, kFileText, kProgressPage, 16, 78, 448, 20);
  AddControl(L"STATIC", L"Lumeno has been installed.", 0, -1, kFinishPage, 16, 16, 448, 20);
  AddControl(L"BUTTON", L"Start Lumeno now", kCheck, kStartNowCheck, kFinishPage, 16, 48, 448, 22);
  AddControl(L"BUTTON", upgrade ? L"Update" : L"Install", BS_DEFPUSHBUTTON | WS_TABSTOP,
             kInstallButton, kOptionsPage, 272, 206, 90, 28);
  AddControl(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, kCancelButton,
             kOptionsPage | kProgressPage, 374, 206, 90, 28);
  AddControl(L"BUTTON", L"Finish", BS_DEFPUSHBUTTON | WS_TABSTOP, kFinishButton, kFinishPage, 374,
             206, 90, 28);

  ::CheckDlgButton(hwnd_, kAutorunCheck, initial.autorun ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(hwnd_, kEntryKind1Check, initial.entry_kind1 ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(hwnd_, kEntryKind4Check, initial.entry_kind4 ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(hwnd_, kStartNowCheck, BST_CHECKED);
  ::SendDlgItemMessageW(hwnd_, kProgressBar, PBM_SETRANGE32, 0, 100);

  // All controls were created without WS_VISIBLE; this shows only the options page and focuses
  // Install.
  ShowPage(Page::kOptions);
  ::ShowWindow(hwnd_, SW_SHOWNORMAL);
  ::UpdateWindow(hwnd_);
  return true;
}

void WizardWindow::Destroy() {
  // DestroyWindow leads to WM_NCDESTROY, whose handler clears hwnd_ and controls_, so a later
  // Destroy, including the one in the destructor, returns here.
  if (!hwnd_) return;
  ::DestroyWindow(hwnd_);
  // Fails harmlessly while another engine's window still uses the class.
  ::UnregisterClassW(kWindowClass, ThisModule());
}

HWND WizardWindow::AddControl(const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
                              unsigned pages, int x, int y, int width, int height) {
  const HWND control =
      ::CreateWindowExW(0, window_class, text, WS_CHILD | style, x, y, width, height, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), nullptr);
  // A control that fails to be created is left out of controls_ and is never shown.
  if (!control) return nullptr;
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  controls_.push_back({control, pages});
  return control;
}

WizardChoices WizardWindow::ReadChoices() const {
  WizardChoices choices;
  // Without a window, default-constructed choices are returned.
  if (!hwnd_) return choices;
  // Folder text longer than MAX_PATH - 1 characters is cut short by GetDlgItemTextW.
  wchar_t folder[MAX_PATH] = {};
  ::GetDlgItemTextW(hwnd_, kFolderEdit, folder, MAX_PATH);
  choices.folder = WithTrailingBackslash(folder);
  choices.autorun = IsChecked(hwnd_, kAutorunCheck);
  choices.entry_kind1 = IsChecked(hwnd_, kEntryKind1Check);
  choices.entry_kind4 = IsChecked(hwnd_, kEntryKind4Check);
  return choices;
}

void WizardWindow::ShowPage(Page page) {
  // page_ is recorded even without a window, and OnCommand later relies on it.
  page_ = page;
  if (!hwnd_) return;
  for (const Control& control : controls_)
    ::ShowWindow(control.hwnd, (control.pages & Bit(page)) ? SW_SHOW : SW_HIDE);
  // Focus goes to each page's main button: Install, Cancel or Finish.
  const int focus = page == Page::kOptions    ? kInstallButton
                    : page == Page::kProgress ? kCancelButton
                                              : kFinishButton;
  ::SetFocus(::GetDlgItem(hwnd_, focus));
}

void WizardWindow::SetProgress(int percent) {
  // The position falls within the 0 to 100 range set in Create, which matches the engine's clamp.
  if (hwnd_) ::SendDlgItemMessageW(hwnd_, kProgressBar, PBM_SETPOS, percent, 0);
}

void WizardWindow::SetCurrentFile(const wchar_t* name, ULONGLONG size) {
  if (!hwnd_) return;
  // For example, name data.bin and size 2048 show "Extracting data.bin (2048 bytes)"; a null name
  // leaves the name empty.
  const std::wstring text = std::wstring(L"Extracting ") + (name ? name : L"") + L" (" +
                            std::to_wstring(size) + L" bytes)";
  ::SetDlgItemTextW(hwnd_, kFileText, text.c_str());
}

void WizardWindow::SetStatus(const wchar_t* text, bool allow_cancel) {
  if (!hwnd_) return;
  ::SetDlgItemTextW(hwnd_, kStatusText, text);
  ::EnableWindow(::GetDlgItem(hwnd_, kCancelButton), allow_cancel);
}

void WizardWindow::Activate() {
  if (!hwnd_) return;
  // A minimized window is restored first, because SW_SHOW alone leaves it minimized.
  if (::IsIconic(hwnd_)) ::ShowWindow(hwnd_, SW_RESTORE);
  ::ShowWindow(hwnd_, SW_SHOW);
  ::BringWindowToTop(hwnd_);
  ::SetForegroundWindow(hwnd_);
}

void WizardWindow::ShowMessage(const wchar_t* text) {
  ::MessageBoxW(hwnd_, text, kTitle, MB_OK | MB_ICONWARNING);
}

BOOL WizardWindow::PreTranslate(MSG* message) {
  // Only messages for the wizard or its child controls reach IsDialogMessageW; FALSE lets the host
  // dispatch everything else itself.
  if (!hwnd_ || !message || (message->hwnd != hwnd_ && !::IsChild(hwnd_, message->hwnd)))
    return FALSE;
  return ::IsDialogMessageW(hwnd_, message);
}

void WizardWindow::OnCommand(int id) {
  switch (id) {
    // The Install id can also arrive while the finish page shows, where it acts as Finish with the
    // start-now box.
    case kInstallButton:  // also Enter
      if (page_ == Page::kOptions) events_->OnInstallRequested();
      // OnInstallRequested can move page_ to kProgress but never to kFinish, so one click cannot
      // trigger both tests.
      if (page_ == Page::kFinish) events_->OnFinishRequested(IsChecked(hwnd_, kStartNowCheck));
      break;
    case kFinishButton:
      events_->OnFinishRequested(IsChecked(hwnd_, kStartNowCheck));
      break;
    case kCancelButton:  // also Escape
      events_->OnCancelRequested();
      break;
    default:
      break;
  }
}

LRESULT CALLBACK WizardWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE is the first message that carries lpCreateParams; any earlier message finds no
  // object and goes to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<WizardWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<WizardWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND:
      // Only clicks are acted on; other notifications, such as edit changes, are absorbed.
      if (HIWORD(wparam) == BN_CLICKED) self->OnCommand(LOWORD(wparam));
      return 0;
    case WM_CLOSE:
      // Returning 0 keeps DefWindowProcW from destroying the window; the engine decides whether to
      // cancel, close or ignore the click.
      self->events_->OnCancelRequested();
      return 0;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
      self->controls_.clear();
      break;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace parvel
