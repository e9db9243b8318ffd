// Windows and frames: creation, attachment of the C++ object, message-map dispatch.

#include <afxwin.h>

#include <utility>

namespace {

// The object whose window is being created on this thread. The window procedure attaches
// it at the window's first message, so that WM_CREATE already reaches the object.
thread_local CWnd* t_wnd_being_created = nullptr;

// The message being handled on this thread, for CWnd::Default(). Kept outside the object:
// a handler may destroy its window, and with it a frame object, before the dispatch ends.
thread_local MSG t_current_message = {};

// The class name CreateEx uses when it is given no class.
constexpr wchar_t kFrameClassName[] = L"AfxFrameOrView";

// Registers the default frame class once per process.
LPCWSTR DefaultFrameClass() {
  // As a function-local static, registration runs on first use only. A failed registration is
  // remembered too, so every later call gets nullptr.
  static const ATOM atom = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512));      // IDI_APPLICATION
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // A system color index plus one is how a system color is passed as the class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kFrameClassName;
    return ::RegisterClassExW(&wc);
  }();
  return atom ? kFrameClassName : nullptr;
}

CWnd* FromHandle(HWND hwnd) {
  // The object pointer lives in GWLP_USERDATA; Attach sets it and Detach clears it. Null means no
  // object is attached.
  return reinterpret_cast<CWnd*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandle(hwnd);
  // A window being created finds no pointer at its first message, so the pending object is
  // attached here. The slot is cleared so that no other window created later on this thread picks
  // up the object.
  if (!wnd && t_wnd_being_created) {
    wnd = std::exchange(t_wnd_being_created, nullptr);
    wnd->Attach(hwnd);
  }
  if (!wnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);

  // Saved and restored so that after a message sent during another's handling returns, Default()
  // acts on the outer message again.
  const MSG saved = t_current_message;
  t_current_message = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
  const LRESULT result = wnd->WindowProc(message, wParam, lParam);
  t_current_message = saved;

  // WM_NCDESTROY is a window's last message. After its handlers run, the object is detached, so
  // later messages for the handle go to DefWindowProcW.
  if (message == WM_NCDESTROY) {
    wnd->Detach();
    // Like the framework: losing the main window ends the message loop.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == wnd) {
      // Cleared before PostNcDestroy, which may delete the frame, so the application never keeps a
      // pointer to a freed object.
      app->m_pMainWnd = nullptr;
      ::PostQuitMessage(0);
    }
    // Last use of wnd: a frame deletes itself here.
    wnd->PostNcDestroy();
  }
  return result;
}

CWnd::~CWnd() {
  if (m_hWnd) {
    const HWND hwnd = m_hWnd;
    // Detaching first means the destruction messages find no object. Neither handlers nor
    // PostNcDestroy then run on an object being destroyed, and no quit is posted for the main
    // window.
    Detach();
    ::DestroyWindow(hwnd);
  }
}

void CWnd::Attach(HWND hwnd) {
  m_hWnd = hwnd;
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void CWnd::Detach() {
  ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
  m_hWnd = nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, HWND hWndParent, HMENU hMenu) {
  // A CWnd wraps one window at a time.
  if (m_hWnd) return FALSE;
  const LPCWSTR class_name = lpszClassName ? lpszClassName : DefaultFrameClass();
  if (!class_name) return FALSE;

  int x = rect.left, y = rect.top;
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Only rect.left is checked. rectDefault {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0} turns all four
  // values into CW_USEDEFAULT, so the system places and sizes the window.
  if (rect.left == CW_USEDEFAULT) {
    x = y = width = height = CW_USEDEFAULT;
  }
  // The window procedure takes this at the first message sent inside CreateWindowExW. It is reset
  // afterwards in case no message reached it.
  t_wnd_being_created = this;
  const HWND hwnd = ::CreateWindowExW(dwExStyle, class_name, lpszWindowName, dwStyle, x, y, width,
                                      height, hWndParent, hMenu, AfxGetInstanceHandle(), nullptr);
  t_wnd_being_created = nullptr;
  // On failure `this` must not be touched: a window refused in WM_NCCREATE or WM_CREATE was
  // attached and destroyed, and a frame deletes itself then (PostNcDestroy).
  return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
  return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

void CWnd::SetWindowTextW(LPCWSTR lpszString) {
  ::SetWindowTextW(m_hWnd, lpszString);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  const DWORD old_style = static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
  const DWORD new_style = (old_style & ~dwRemove) | dwAdd;
  // A change that adds or removes nothing, such as removing a bit that is not set, answers FALSE
  // without touching the window.
  if (new_style == old_style) return FALSE;
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(new_style));
  // Flags such as SWP_FRAMECHANGED passed in nFlags make the new style take effect. The fixed
  // flags keep size, position, z-order and activation unchanged.
  if (nFlags) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
  return ::EnableWindow(m_hWnd, bEnable);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
  return ::KillTimer(m_hWnd, nIDEvent);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Walks the class's own map, then each base map in turn. The first entry for the message wins,
  // so a derived class's entry overrides its base's.
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->base_map ? map->base_map() : nullptr) {
    // Each entry array ends with an entry whose handler is null.
    for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->handler; ++entry) {
      if (entry->message == message) return entry->handler(this, wParam, lParam);
    }
  }
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Replays the message being dispatched on this thread, so a handler can pass it to default
  // processing without having its arguments.
  return DefWindowProc(t_current_message.message, t_current_message.wParam,
                       t_current_message.lParam);
}

int CWnd::OnCreate(LPCREATESTRUCTW) {
  return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnTimer(UINT_PTR) {
  Default();
}
BOOL CWnd::OnQueryEndSession() {
  return static_cast<BOOL>(Default());
}
void CWnd::OnEndSession(BOOL) {
  Default();
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  // The root map holds only the terminating entry and has no base, which ends the walk in
  // WindowProc.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
  return GetThisMessageMap();
}

// ---------------------------------------------------------------------------------------

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

BOOL CFrameWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCWSTR lpszMenuName, DWORD dwExStyle) {
  HMENU menu = nullptr;
  if (lpszMenuName) {
    menu = ::LoadMenuW(AfxGetInstanceHandle(), lpszMenuName);
    // A named menu that cannot be loaded fails creation before any window exists.
    if (!menu) return FALSE;
  }
  const BOOL created = CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect,
                                pParentWnd ? pParentWnd->m_hWnd : nullptr, menu);
  // The menu is destroyed only on failure; on success the window holds it.
  if (!created && menu) ::DestroyMenu(menu);
  return created;
}

void CFrameWnd::PostNcDestroy() {
  // Runs after WM_NCDESTROY and frees the frame. A frame must therefore be created with new and
  // must not be used after its window is destroyed.
  delete this;
}

// clang-format off
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
END_MESSAGE_MAP()
// clang-format on
