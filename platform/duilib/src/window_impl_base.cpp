/*
 * Base class for windows whose whole surface, frame and caption included, is drawn from a skin. On
 * WM_CREATE it removes the system caption, binds the paint manager to the handle, builds the
 * control tree from the skin file, registers itself for notifications and pre-message filtering,
 * and then calls the InitWindow hook. HandleMessage routes messages in a fixed order: the virtual
 * On* handlers, then HandleCustomMessage, then the paint manager, then the CWindowWnd default. The
 * non-client handlers make the client area fill the window, and hit testing against the skin's
 * size box and caption rectangle provides resizing and dragging. Clicks on buttons with fixed
 * names close, minimise, maximise or restore the window, and OnSize swaps the maximise and restore
 * buttons to match.
 */
#include "duilib/window_impl_base.h"

#include <windowsx.h>

#include <string>

#include "duilib/control.h"

namespace DuiLib {

WindowImplBase::WindowImplBase() = default;
// ReleaseHandles clears GWLP_USERDATA on each handle that still points at this object, so
// StaticWindowProc hands later messages to DefWindowProc instead of this object.
WindowImplBase::~WindowImplBase() {
  // Messages sent while the paint manager goes must not reach it.
  ReleaseHandles();
}

UINT WindowImplBase::GetClassStyle() const {
  // CS_DBLCLKS makes the system deliver double-click messages to the window.
  return CS_DBLCLKS;
}

// Called at the end of OnCreate, after the skin's controls are attached, so overrides can look
// them up; the default does nothing.
void WindowImplBase::InitWindow() {}

// The default provides no custom control for any class name.
CControlUI* WindowImplBase::CreateControl(LPCTSTR /*pstrClass*/) {
  return nullptr;
}

// Only click notifications are acted on here; every other notification type is ignored.
void WindowImplBase::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK) OnClick(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  // Names are compared exactly, so a skin button named "CloseBtn" does nothing here.
  const CDuiString name = msg.pSender->GetName();
  if (name == _T("closebtn")) {
    // Not IDOK: dismissing a window is not agreeing to it.
    Close(IDCANCEL);
  } else if (name == _T("minbtn")) {
    // Going through WM_SYSCOMMAND lets OnSysCommand see the request before DefWindowProc carries
    // it out.
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == _T("maxbtn")) {
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (name == _T("restorebtn")) {
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  }
}

// The default reports every message as unhandled and returns 0.
LRESULT WindowImplBase::MessageHandler(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                       bool& bHandled) {
  bHandled = false;
  return 0;
}

LRESULT WindowImplBase::OnCreate(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                 BOOL& bHandled) {
  // Marked handled so HandleMessage returns -1 or 0 directly and WM_CREATE goes no further along
  // the chain.
  bHandled = TRUE;
  // The skin draws the whole window, caption included.
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  // The paint manager must be bound to the handle before the builder creates controls into it.
  m_pm.Init(m_hWnd);
  // The resource path is set through a static, so it is shared rather than kept per window, and it
  // must be set before the builder loads GetSkinFile.
  CPaintManagerUI::SetResourcePath(GetSkinFolder());
  CDialogBuilder builder;
  CControlUI* root = builder.Create(GetSkinFile(), nullptr, this, &m_pm);
  if (!root) {
    ::OutputDebugStringW(
        (L"DuiLib: " + std::wstring(builder.GetLastErrorMessage()) + L"\n").c_str());
    // Returning -1 from WM_CREATE makes CreateWindowEx destroy the window and return null.
    return -1;  // creation fails; the half-made window is never shown
  }
  // InitWindow runs only after the root is attached and both hooks are registered, so an override
  // can find controls and receive notifications.
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  m_pm.AddPreMessageFilter(this);
  InitWindow();
  return 0;
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // Left unhandled so WM_CLOSE reaches DefWindowProc, which destroys the window.
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // Left unhandled so the paint manager and DefWindowProc still see WM_DESTROY.
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  // The caption shows the maximise or the restore button, whichever applies.
  if (wParam != SIZE_MINIMIZED) {
    // For example, SIZE_MAXIMIZED hides "maxbtn" and shows "restorebtn", and SIZE_RESTORED does
    // the reverse. A missing button is skipped.
    const bool zoomed = wParam == SIZE_MAXIMIZED;
    if (CControlUI* maximize = m_pm.FindControl(_T("maxbtn"))) maximize->SetVisible(!zoomed);
    if (CControlUI* restore = m_pm.FindControl(_T("restorebtn"))) restore->SetVisible(zoomed);
  }
  // Left unhandled so the paint manager still receives WM_SIZE and can lay out its controls again.
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // Left unhandled so DefWindowProc performs the minimise, maximise or restore.
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  // WM_NCHITTEST gives screen coordinates, which are converted to client coordinates before they
  // are compared with the skin rectangles.
  POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::ScreenToClient(m_hWnd, &pt);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // A maximised window has no resize borders, so only the caption test applies to it.
  if (!::IsZoomed(m_hWnd)) {
    const RECT box = m_pm.GetSizeBox();
    // Size-box values are border widths measured inward from each client edge. With a 4-pixel left
    // and right box on an 800-pixel-wide client, x = 2 is on the left edge and x = 796 or more is
    // on the right edge.
    const bool left = pt.x < client.left + box.left, right = pt.x >= client.right - box.right;
    const bool top = pt.y < client.top + box.top, bottom = pt.y >= client.bottom - box.bottom;
    // Corners are tested before single edges, so a point on two borders resizes diagonally.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }
  // The caption's left and right are insets from the client edges, while its top and bottom are
  // offsets from the client top.
  const RECT caption = m_pm.GetCaptionRect();
  if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right &&
      pt.y >= caption.top && pt.y < caption.bottom) {
    // Controls that take clicks stay clickable inside the caption.
    CControlUI* control = m_pm.FindControl(pt);
    // Returning HTCAPTION lets the system drag the window. A control with any flags set keeps
    // HTCLIENT, so it still gets its clicks.
    if (!control || control->GetControlFlags() == 0) return HTCAPTION;
  }
  return HTCLIENT;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // Handled for both forms of WM_NCCALCSIZE, so DefWindowProc never subtracts a frame from the
  // proposed rectangle.
  bHandled = TRUE;
  return 0;  // the client area is the whole window
}

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // When the window is minimised the message is left unhandled and the default processing applies.
  // Otherwise TRUE allows the activation change without any frame being drawn.
  bHandled = !::IsIconic(m_hWnd);
  return TRUE;  // no frame to repaint
}

LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // Handled so the system never paints a non-client frame.
  bHandled = TRUE;
  return 0;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // An override that sets bHandled to TRUE stops the message before the paint manager sees it.
  bHandled = FALSE;
  return 0;
}

void WindowImplBase::OnFinalMessage(HWND /*hWnd*/) {}

CPaintManagerUI* WindowImplBase::GetPaintManager() {
  // Points at a member, so it is valid only while this object exists.
  return &m_pm;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Each On* handler starts from TRUE and may clear it to pass the message on. Messages without a
  // case start as unhandled.
  BOOL handled = TRUE;
  switch (uMsg) {
    case WM_CREATE:
      result = OnCreate(uMsg, wParam, lParam, handled);
      break;
    case WM_CLOSE:
      result = OnClose(uMsg, wParam, lParam, handled);
      break;
    case WM_DESTROY:
      result = OnDestroy(uMsg, wParam, lParam, handled);
      break;
    case WM_SIZE:
      result = OnSize(uMsg, wParam, lParam, handled);
      break;
    case WM_SYSCOMMAND:
      result = OnSysCommand(uMsg, wParam, lParam, handled);
      break;
    case WM_NCHITTEST:
      result = OnNcHitTest(uMsg, wParam, lParam, handled);
      break;
    case WM_NCCALCSIZE:
      result = OnNcCalcSize(uMsg, wParam, lParam, handled);
      break;
    case WM_NCACTIVATE:
      result = OnNcActivate(uMsg, wParam, lParam, handled);
      break;
    case WM_NCPAINT:
      result = OnNcPaint(uMsg, wParam, lParam, handled);
      break;
    default:
      handled = FALSE;
      break;
  }
  if (handled) return result;
  // HandleCustomMessage starts from unhandled whichever stage ran before, so an override must set
  // TRUE itself to claim a message.
  handled = FALSE;
  result = HandleCustomMessage(uMsg, wParam, lParam, handled);
  if (handled) return result;
  // The paint manager writes its result into result and returns true when it consumed the message.
  if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

}  // namespace DuiLib
