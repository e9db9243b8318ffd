/*
 * Text-entry controls that host a native EDIT child of the paint window. The native window is
 * created lazily once the control has a manager with a window, on DoInit or a later SetPos. It is
 * destroyed when the manager changes or the control dies, and m_sText keeps the text across that
 * life. The native window is shown only while the control has the focus; otherwise PaintText draws
 * the text in the same place. A subclass routes its messages to HandleNativeMessage, which turns
 * focus, clicks, Enter and reflected change and color messages into control state and
 * notifications. CRichEditUI can add a multi-line style.
 */
#include "duilib/edit.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "attribute_parsing.h"
#include "duilib/render_engine.h"
#include "native_reflect.h"

namespace DuiLib {

CEditUI::CEditUI()
    : m_hwndEdit(nullptr),
      m_dwBrushColor(0),
      m_iLimitText(0),
      m_bReadOnly(false),
      m_bPasswordMode(false) {
  // Two pixels of horizontal padding keep the text clear of the left and right edges.
  m_rcTextPadding = RECT{2, 0, 2, 0};
}

CEditUI::~CEditUI() {
  DestroyNativeWindow();
}

LPCTSTR CEditUI::GetClass() const {
  return _T("EditUI");
}

LPVOID CEditUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Edit"))) return this;
  return CLabelUI::GetInterface(pstrName);
}

UINT CEditUI::GetControlFlags() const {
  return IsEnabled() ? UIFLAG_TABSTOP | UIFLAG_SETCURSOR : 0;
}

CDuiString CEditUI::GetText() const {
  // Without a native window the cached text is the only copy; with one, the window holds the live
  // text.
  if (!m_hwndEdit) return m_sText;
  const int length = ::GetWindowTextLengthW(m_hwndEdit);
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  const int copied = ::GetWindowTextW(m_hwndEdit, buffer.data(), length + 1);
  // The copied count is used, not the measured length, in case fewer characters came back.
  return CDuiString(buffer.data(), copied);
}

void CEditUI::SetText(LPCTSTR pstrText) {
  m_sText = pstrText;
  if (m_hwndEdit) ::SetWindowTextW(m_hwndEdit, m_sText);
  Invalidate();
}

void CEditUI::SetLimitText(int iChars) {
  // Negative limits become 0, and a 0 limit is not sent when the native window is created.
  m_iLimitText = std::max(0, iChars);
  if (m_hwndEdit) ::SendMessageW(m_hwndEdit, EM_LIMITTEXT, m_iLimitText, 0);
}

int CEditUI::GetLimitText() const {
  return m_iLimitText;
}

void CEditUI::SetReadOnly(bool bReadOnly) {
  m_bReadOnly = bReadOnly;
  if (m_hwndEdit) ::SendMessageW(m_hwndEdit, EM_SETREADONLY, bReadOnly, 0);
}

bool CEditUI::IsReadOnly() const {
  return m_bReadOnly;
}

void CEditUI::SetPasswordMode(bool bPasswordMode) {
  m_bPasswordMode = bPasswordMode;
  if (m_hwndEdit) {
    ::SendMessageW(m_hwndEdit, EM_SETPASSWORDCHAR, bPasswordMode ? L'*' : 0, 0);
    ::InvalidateRect(m_hwndEdit, nullptr, TRUE);
  }
}

bool CEditUI::IsPasswordMode() const {
  return m_bPasswordMode;
}

void CEditUI::SetSel(long nStartChar, long nEndChar) {
  if (m_hwndEdit) ::SendMessageW(m_hwndEdit, EM_SETSEL, nStartChar, nEndChar);
}

void CEditUI::SetSelAll() {
  SetSel(0, -1);
}

void CEditUI::GetSel(long& nStartChar, long& nEndChar) const {
  DWORD start = 0, end = 0;
  if (m_hwndEdit) {
    ::SendMessageW(m_hwndEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
  }
  nStartChar = static_cast<long>(start);
  nEndChar = static_cast<long>(end);
}

HWND CEditUI::GetNativeWindow() const {
  return m_hwndEdit;
}

// Read only at creation; later changes go through messages such as EM_SETREADONLY and
// EM_SETPASSWORDCHAR.
DWORD CEditUI::GetNativeStyle() const {
  return WS_CHILD | WS_CLIPSIBLINGS | ES_AUTOHSCROLL | (m_bReadOnly ? ES_READONLY : 0) |
         (m_bPasswordMode ? ES_PASSWORD : 0);
}

bool CEditUI::IsMultiLine() const {
  return false;
}

void CEditUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  // A different manager means a different paint window, so the native child is rebuilt; its live
  // text is saved first so it survives.
  if (pManager != m_pManager) {
    if (m_hwndEdit) m_sText = GetText();
    DestroyNativeWindow();
  }
  CLabelUI::SetManager(pManager, pParent, bInit);
}

void CEditUI::DoInit() {
  CreateNativeWindow();
}

void CEditUI::CreateNativeWindow() {
  // Returns at once when a window exists or the manager has no paint window yet; SetPos tries
  // again on each layout.
  if (m_hwndEdit || !m_pManager || !m_pManager->GetPaintWindow()) return;
  m_hwndEdit = ::CreateWindowExW(0, L"EDIT", m_sText, GetNativeStyle(), 0, 0, 0, 0,
                                 m_pManager->GetPaintWindow(), nullptr, ::GetModuleHandleW(nullptr),
                                 nullptr);
  if (!m_hwndEdit) return;
  ::SetPropW(m_hwndEdit, kHostedControlProperty, static_cast<CControlUI*>(this));
  ::SetWindowSubclass(m_hwndEdit, NativeProc, 1, reinterpret_cast<DWORD_PTR>(this));
  ::SendMessageW(m_hwndEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_pManager->GetFont(m_iFont)),
                 FALSE);
  // Settings made before creation are replayed here; the style already carried read-only and
  // password.
  if (m_iLimitText) ::SendMessageW(m_hwndEdit, EM_LIMITTEXT, m_iLimitText, 0);
  ::EnableWindow(m_hwndEdit, IsEnabled());
  PlaceNativeWindow();
}

void CEditUI::DestroyNativeWindow() {
  if (!m_hwndEdit) return;
  HWND hwnd = m_hwndEdit;
  // The member is cleared and the subclass removed before DestroyWindow, so the destroy messages
  // never reach HandleNativeMessage; text is not saved here, so callers that need it read it
  // first.
  m_hwndEdit = nullptr;
  ::RemoveWindowSubclass(hwnd, NativeProc, 1);
  ::RemovePropW(hwnd, kHostedControlProperty);
  ::DestroyWindow(hwnd);
}

void CEditUI::PlaceNativeWindow() {
  if (!m_hwndEdit) return;
  // The native window fills the item minus border and padding on each side.
  RECT rc = m_rcItem;
  const int border = m_nBorderSize;
  rc.left += m_rcTextPadding.left + border;
  rc.right -= m_rcTextPadding.right + border;
  rc.top += m_rcTextPadding.top + border;
  rc.bottom -= m_rcTextPadding.bottom + border;
  if (!IsMultiLine()) {
    // A single line sits in the middle of the control.
    TEXTMETRICW metrics = {};
    HDC dc = m_pManager->GetPaintDC();
    {
      win::ScopedSelectObject font(dc, m_pManager->GetFont(m_iFont));
      ::GetTextMetricsW(dc, &metrics);
    }
    // Example: an inner height of 30 with a 16-pixel font gives a line of 18, moving top down by
    // (30 - 18) / 2 = 6. Shorter areas keep their full height.
    const int line = metrics.tmHeight + 2;
    if (rc.bottom - rc.top > line) {
      rc.top += (rc.bottom - rc.top - line) / 2;
      rc.bottom = rc.top + line;
    }
  }
  // Tiny controls are clamped to an empty rectangle rather than a negative size.
  rc.right = std::max(rc.left, rc.right);
  rc.bottom = std::max(rc.top, rc.bottom);
  // Relayouts mostly leave the edit where it is; moving a native window is not free.
  RECT now;
  ::GetWindowRect(m_hwndEdit, &now);
  ::MapWindowPoints(nullptr, ::GetParent(m_hwndEdit), reinterpret_cast<POINT*>(&now), 2);
  // Shown only while the edit has the focus: otherwise the control paints its text, so
  // whatever the window draws over it (an overlay panel) covers it.
  const bool visible = IsVisible() && m_bFocused;
  const bool shown = (::GetWindowLongPtrW(m_hwndEdit, GWL_STYLE) & WS_VISIBLE) != 0;
  if (::EqualRect(&now, &rc) && shown == visible) return;
  ::SetWindowPos(m_hwndEdit, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CLabelUI::SetPos(rc, bNeedInvalidate);
  // Creation is retried on each layout in case the manager had no paint window at DoInit.
  if (!m_hwndEdit) CreateNativeWindow();
  PlaceNativeWindow();
}

void CEditUI::SetVisible(bool bVisible) {
  CLabelUI::SetVisible(bVisible);
  // Only hiding is done here; showing waits for the focus through PlaceNativeWindow.
  if (m_hwndEdit && !IsVisible()) ::ShowWindow(m_hwndEdit, SW_HIDE);
}

void CEditUI::SetInternVisible(bool bVisible) {
  CLabelUI::SetInternVisible(bVisible);
  if (m_hwndEdit && !IsVisible()) ::ShowWindow(m_hwndEdit, SW_HIDE);
}

void CEditUI::SetEnabled(bool bEnable) {
  CLabelUI::SetEnabled(bEnable);
  if (m_hwndEdit) ::EnableWindow(m_hwndEdit, IsEnabled());
}

void CEditUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
      CLabelUI::DoEvent(event);
      if (m_hwndEdit) {
        // PlaceNativeWindow decides visibility from m_bFocused, so it runs after the base handler
        // and before the native window takes the keyboard focus.
        PlaceNativeWindow();
        if (::GetFocus() != m_hwndEdit) ::SetFocus(m_hwndEdit);
      }
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SETFOCUS);
      return;
    case UIEVENT_KILLFOCUS:
      CLabelUI::DoEvent(event);
      // Losing the focus hides the native window again, after the base handler has run, so
      // PaintText takes over.
      if (m_hwndEdit) PlaceNativeWindow();
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_KILLFOCUS);
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      // A press on the padding around the native control still gives it the focus.
      if (IsEnabled()) SetFocus();
      return;
    case UIEVENT_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
      return;
    default:
      CLabelUI::DoEvent(event);
  }
}

void CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (EqualsNoCase(pstrName, _T("maxchar"))) {
    SetLimitText(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("readonly"))) {
    SetReadOnly(ParseBool(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("password"))) {
    SetPasswordMode(ParseBool(pstrValue));
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

void CEditUI::PaintText(HDC hDC) {
  // While the native control is shown it paints the text itself.
  if (m_hwndEdit && ::IsWindowVisible(m_hwndEdit)) return;
  // GetText reads the native window when one exists, so the drawn text matches what that window
  // would show.
  CDuiString text = GetText();
  if (text.IsEmpty()) return;
  // Password mode draws one '*' per character, as the native password character does.
  if (m_bPasswordMode) text = std::wstring(text.GetLength(), L'*').c_str();
  RECT rc = m_rcItem;
  rc.left += m_rcTextPadding.left + m_nBorderSize;
  rc.top += m_rcTextPadding.top + m_nBorderSize;
  rc.right -= m_rcTextPadding.right + m_nBorderSize;
  rc.bottom -= m_rcTextPadding.bottom + m_nBorderSize;
  if (m_hwndEdit) {
    // The native control's own margins, so the text does not move when it shows.
    const LRESULT margins = ::SendMessageW(m_hwndEdit, EM_GETMARGINS, 0, 0);
    // LOWORD is the left margin and HIWORD the right.
    rc.left += LOWORD(margins);
    rc.right -= HIWORD(margins);
  }
  // Where the native control shows its text: from the left, one line in the middle or
  // wrapped lines from the top; typed '&' is no mnemonic.
  UINT style = (m_uTextStyle & ~(DT_CENTER | DT_RIGHT)) | DT_NOPREFIX;
  if (IsMultiLine()) {
    style = (style & ~(DT_SINGLELINE | DT_VCENTER | DT_BOTTOM)) | DT_WORDBREAK | DT_EDITCONTROL;
  } else {
    style |= DT_SINGLELINE | DT_VCENTER;
  }
  CRenderEngine::DrawText(hDC, m_pManager, rc, text, CurrentTextColor(), m_iFont, style);
}

LRESULT CEditUI::HandleNativeMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                     bool& bHandled) {
  // Cases that return keep the message handled; those that break reach the reset below and go on
  // to the default procedure.
  bHandled = true;
  switch (uMsg) {
    case WM_KEYDOWN:
      // Enter in a single-line edit becomes a return notification and never reaches the native
      // control.
      if (wParam == VK_RETURN && !IsMultiLine()) {
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L'\r' && !IsMultiLine()) return 0;  // no beep for the handled Enter
      break;
    case WM_SETFOCUS: {
      // The native control handles the focus first; the manager is then told only if it disagrees,
      // so a focus change the manager started does not echo back.
      const LRESULT result = ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
      if (m_pManager && m_pManager->GetFocus() != this) m_pManager->SetFocus(this, false);
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
      if (m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr, false);
      return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      const LRESULT result = ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
      if (m_pManager) {
        // Casting to short keeps negative client coordinates when the mouse is captured outside
        // the window.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::MapWindowPoints(hWnd, m_pManager->GetPaintWindow(), &pt, 1);
        TEventUI event = {};
        event.Type = uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_BUTTONUP;
        event.pSender = this;
        event.dwTimestamp = ::GetTickCount();
        event.ptMouse = pt;
        event.wParam = wParam;
        event.lParam = lParam;
        // Only the listeners: the native control has handled the press itself.
        OnEvent(&event);
      }
      return result;
    }
    // Reflected messages arrive offset by kReflectedMessageBase; EN_CHANGE refreshes m_sText
    // before listeners are told.
    case kReflectedMessageBase + WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE) {
        m_sText = GetText();
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
      }
      return 0;
    case kReflectedMessageBase + WM_CTLCOLOREDIT:
    case kReflectedMessageBase + WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // A back color with a zero top byte is replaced by 0xFFFFFFFF for the native control.
      const DWORD back = (m_dwBackColor >> 24) ? m_dwBackColor : 0xFFFFFFFF;
      ::SetTextColor(dc, ToColorRef(CurrentTextColor()));
      ::SetBkColor(dc, ToColorRef(back));
      // One brush is cached and rebuilt only when the color changes; the returned handle must stay
      // valid after this call, so it is held in m_hBkBrush rather than freed here.
      if (!m_hBkBrush || m_dwBrushColor != back) {
        m_hBkBrush.reset(::CreateSolidBrush(ToColorRef(back)));
        m_dwBrushColor = back;
      }
      return reinterpret_cast<LRESULT>(m_hBkBrush.get());
    }
    case WM_NCDESTROY:
      // The paint window is going away with its children.
      m_sText = GetText();
      ::RemoveWindowSubclass(hWnd, NativeProc, 1);
      ::RemovePropW(hWnd, kHostedControlProperty);
      // Cleared so later calls see no window and fall back to m_sText, saved just above.
      m_hwndEdit = nullptr;
      // break lets the default procedure finish the destruction.
      break;
    default:
      break;
  }
  bHandled = false;
  return 0;
}

LRESULT CALLBACK CEditUI::NativeProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR /*uIdSubclass*/, DWORD_PTR dwRefData) {
  bool handled = false;
  // dwRefData is the this pointer given to SetWindowSubclass.
  const LRESULT result = reinterpret_cast<CEditUI*>(dwRefData)->HandleNativeMessage(
      hWnd, uMsg, wParam, lParam, handled);
  return handled ? result : ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

CRichEditUI::CRichEditUI() : m_bMultiLine(false) {}

LPCTSTR CRichEditUI::GetClass() const {
  return _T("RichEditUI");
}

LPVOID CRichEditUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("RichEdit"))) return this;
  return CEditUI::GetInterface(pstrName);
}

void CRichEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (EqualsNoCase(pstrName, _T("multiline"))) {
    m_bMultiLine = ParseBool(pstrValue);  // read when the native control is created
  } else {
    CEditUI::SetAttribute(pstrName, pstrValue);
  }
}

DWORD CRichEditUI::GetNativeStyle() const {
  DWORD style = CEditUI::GetNativeStyle();
  // ES_WANTRETURN keeps Enter as a newline; IsMultiLine also turns off the Enter notification and
  // the swallowed Enter character.
  if (m_bMultiLine) style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
  return style;
}

// Layout, painting and Enter handling use this to pick the multi-line path.
bool CRichEditUI::IsMultiLine() const {
  return m_bMultiLine;
}

}  // namespace DuiLib
