/*
 * Binds a C++ object to a Win32 window. The object registers its class with StaticWindowProc and
 * passes itself as the creation parameter, and WM_NCCREATE stores that pointer in GWLP_USERDATA so
 * later messages reach the virtual HandleMessage. An object can create a new window while an older
 * one exists; the older handle is then detached, unless a modal loop is running for it. ShowModal
 * runs a nested message loop with the owner disabled and collects the WM_CLOSE wParam as its
 * result. Its cleanup is split between WM_DESTROY in StaticWindowProc and the code after the loop.
 * On WM_NCDESTROY the pointer is cleared and OnFinalMessage is the last call the object receives
 * for that handle.
 */
#include "duilib/window_wnd.h"

#include "duilib/paint_manager.h"

namespace DuiLib {
namespace {

HINSTANCE ClassInstance() {
  // The same instance is used for registering and for creating, so CreateWindowEx finds the class.
  // The executable's module is used when the paint manager has none.
  if (HINSTANCE instance = CPaintManagerUI::GetInstance()) return instance;
  return ::GetModuleHandleW(nullptr);
}

}  // namespace

CWindowWnd::CWindowWnd()
    : m_hWnd(nullptr), m_pModalResult(nullptr), m_hWndModal(nullptr), m_hWndModalOwner(nullptr) {}

CWindowWnd::~CWindowWnd() {
  ReleaseHandles();
}

void CWindowWnd::ReleaseHandles() {
  for (HWND hwnd : {m_hWnd, m_hWndModal}) {
    // Clears a handle only while it still points at this object, so a handle already detached or
    // rebound is left untouched.
    if (hwnd && ::GetWindowLongPtrW(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
  }
}

HWND CWindowWnd::GetHWND() const {
  return m_hWnd;
}
CWindowWnd::operator HWND() const {
  return m_hWnd;
}

UINT CWindowWnd::GetClassStyle() const {
  // A class style applies only at the first registration of a class name; later values from
  // GetClassStyle for that name have no effect.
  return 0;
}

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.style = GetClassStyle();
  window_class.lpfnWndProc = StaticWindowProc;
  window_class.hInstance = ClassInstance();
  window_class.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  window_class.lpszClassName = GetWindowClassName();
  // A class that is already registered counts as success, so every Create can call this.
  return ::RegisterClassExW(&window_class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle,
                        const RECT rc, HMENU hMenu) {
  // For example, the rectangle {10, 20, 310, 220} becomes x 10, y 20, width 300, height 200.
  return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left,
                rc.bottom - rc.top, hMenu);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x,
                        int y, int cx, int cy, HMENU hMenu) {
  if (!RegisterWindowClass()) return nullptr;
  // Passing this as the creation parameter is what StaticWindowProc reads back on WM_NCCREATE. A
  // null title becomes an empty one.
  return ::CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName ? pstrName : L"", dwStyle, x,
                           y, cx, cy, hwndParent, hMenu, ClassInstance(), this);
}

HWND CWindowWnd::CreateDuiWindow(HWND hwndParent, LPCTSTR pstrWindowName, DWORD dwStyle,
                                 DWORD dwExStyle) {
  // Created at 0,0 with zero width and height.
  return Create(hwndParent, pstrWindowName, dwStyle, dwExStyle, 0, 0, 0, 0, nullptr);
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (!::IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal() {
  // The handle and the result are kept in locals because the object can be gone once the window is
  // destroyed; m_pModalResult points at this stack variable only while the loop runs.
  HWND hwnd = m_hWnd;
  if (!::IsWindow(hwnd)) return 0;
  UINT result = 0;
  m_pModalResult = &result;
  m_hWndModal = hwnd;
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  // The owner is disabled only if it was enabled, and only then is it remembered, so it is
  // re-enabled exactly when this call disabled it.
  if (owner && ::IsWindowEnabled(owner)) {
    m_hWndModalOwner = owner;
    ::EnableWindow(owner, FALSE);
  }
  // `this` may be gone once the window is: only locals are used after the loop.
  MSG msg = {};
  bool quit = false;
  while (::IsWindow(hwnd)) {
    // A return of 0 means WM_QUIT and -1 means an error; both end the loop.
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // The paint manager sees each message first, and a message it consumes is neither translated
    // nor dispatched.
    if (!CPaintManagerUI::TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  if (::IsWindow(hwnd)) {
    // Left by WM_QUIT: the window stays, the loop is no longer modal.
    if (hwnd != m_hWnd) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);  // superseded meanwhile
    // WM_DESTROY clears these fields when the window goes, so they are cleared here only in the
    // WM_QUIT case, when the window still exists.
    m_pModalResult = nullptr;
    m_hWndModal = nullptr;
    if (m_hWndModalOwner) ::EnableWindow(m_hWndModalOwner, TRUE);
    m_hWndModalOwner = nullptr;
  }
  // Uses the local owner, because the object may already be gone.
  if (owner) ::SetActiveWindow(owner);
  // The WM_QUIT taken off the queue is posted again with its exit code, so the enclosing message
  // loop ends as well.
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));
  return result;
}

void CWindowWnd::Close(UINT nRet) {
  // The message is posted, so the call returns before the window closes. nRet becomes the WM_CLOSE
  // wParam, which a modal loop returns; for example, Close(IDCANCEL) makes ShowModal return
  // IDCANCEL once the default handling destroys the window.
  if (::IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, WM_CLOSE, nRet, 0);
}

void CWindowWnd::CenterWindow() {
  if (!::IsWindow(m_hWnd)) return;
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  RECT center = work;
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  // The window is centred on its owner, or failing that its parent, only while that window is
  // visible and not minimised; otherwise it is centred on the work area of the nearest monitor.
  if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &center);
  const int width = window.right - window.left, height = window.bottom - window.top;
  int x = (center.left + center.right - width) / 2;
  int y = (center.top + center.bottom - height) / 2;
  // Keep the window on the work area.
  if (x + width > work.right) x = work.right - width;
  if (y + height > work.bottom) y = work.bottom - height;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  // A child window is positioned in its parent's client coordinates, so the screen point is
  // converted first.
  if (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CHILD) {
    POINT origin = {x, y};
    ::ScreenToClient(::GetParent(m_hWnd), &origin);
    x = origin.x;
    y = origin.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
  if (!::IsWindow(m_hWnd)) return;
  RECT client, window;
  ::GetClientRect(m_hWnd, &client);
  ::GetWindowRect(m_hWnd, &window);
  // The frame is what the window has now, which also holds for frameless skins.
  const int frame_x = (window.right - window.left) - client.right;
  // For example, a 816x639 window with an 800x600 client has a frame of 16 by 39, so
  // ResizeClient(1024, -1) makes the window 1040x639. A value of -1 keeps the current client
  // dimension.
  const int frame_y = (window.bottom - window.top) - client.bottom;
  const int width = (cx == -1 ? client.right : cx) + frame_x;
  const int height = (cy == -1 ? client.bottom : cy) + frame_y;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // PostMessageW's BOOL success flag is returned as the LRESULT.
  return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The default handling passes every message to DefWindowProc.
  return ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND /*hWnd*/) {}

LRESULT CALLBACK CWindowWnd::StaticWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* window = nullptr;
  if (uMsg == WM_NCCREATE) {
    // WM_NCCREATE is the first message that carries the object pointer. A message that arrives
    // before it finds no user data and gets default handling.
    window = static_cast<CWindowWnd*>(reinterpret_cast<LPCREATESTRUCTW>(lParam)->lpCreateParams);
    // A superseded handle lets go of the object at once, so it can outlive it; only the
    // one a modal loop runs for keeps it until it is destroyed.
    HWND previous = window->m_hWnd;
    if (previous && previous != window->m_hWndModal &&
        ::GetWindowLongPtrW(previous, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(window)) {
      ::SetWindowLongPtrW(previous, GWLP_USERDATA, 0);
    }
    // From here on, m_hWnd names the new handle, and the previous handle's messages take the
    // branch for superseded handles below.
    window->m_hWnd = hWnd;
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  } else {
    window = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  }
  // A handle that was detached, or that belongs to no object, falls back to default handling.
  if (!window) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);

  // The modal loop belongs to one handle, which may have been superseded meanwhile.
  if (hWnd == window->m_hWndModal) {
    // Each WM_CLOSE overwrites the stored result, so the last one before destruction decides what
    // ShowModal returns.
    if (uMsg == WM_CLOSE && window->m_pModalResult) {
      *window->m_pModalResult = static_cast<UINT>(wParam);
    } else if (uMsg == WM_DESTROY) {
      // Before the window goes, so that activation returns to the owner.
      if (window->m_hWndModalOwner) ::EnableWindow(window->m_hWndModalOwner, TRUE);
      // Cleared while the object is still reachable, so ShowModal, which finds the window gone,
      // never touches these fields and no pointer to its stack variable remains.
      window->m_hWndModalOwner = nullptr;
      window->m_pModalResult = nullptr;
      window->m_hWndModal = nullptr;
    }
  }
  if (hWnd != window->m_hWnd) {
    // The superseded handle of a modal loop: default handling but for the loop's
    // bookkeeping above; it lets go of the object when it goes.
    if (uMsg == WM_NCDESTROY) ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }
  // HandleMessage sees WM_NCDESTROY first. The pointer and m_hWnd are then cleared, and
  // OnFinalMessage comes last, so nothing reads the object for this handle after it.
  if (uMsg == WM_NCDESTROY) {
    const LRESULT result = window->HandleMessage(uMsg, wParam, lParam);
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    window->m_hWnd = nullptr;
    window->OnFinalMessage(hWnd);
    return result;
  }
  return window->HandleMessage(uMsg, wParam, lParam);
}

}  // namespace DuiLib
