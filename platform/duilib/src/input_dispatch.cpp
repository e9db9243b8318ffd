// CPaintManagerUI: mouse and keyboard messages turned into control events, the hot,
// pushed and focused controls, mouse capture, and the messages of hosted native children.

#include <windows.h>

#include <windowsx.h>

#include "native_reflect.h"
#include "paint_manager_impl.h"

namespace DuiLib {

// Builds one event from the last known mouse position and the current Ctrl and Shift state; chKey
// is wparam cut to a TCHAR, meaningful only for key and char messages.
void CPaintManagerUI::Impl::SendEvent(CControlUI* control, int type, WPARAM wparam, LPARAM lparam) {
  TEventUI event = {};
  event.Type = type;
  event.pSender = control;
  event.dwTimestamp = ::GetTickCount();
  event.ptMouse = mouse_;
  event.chKey = static_cast<TCHAR>(wparam);
  event.wKeyState = static_cast<WORD>((::GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0) |
                                      (::GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0));
  event.wParam = wparam;
  event.lParam = lparam;
  control->Event(event);
}

CControlUI* CPaintManagerUI::GetFocus() const {
  return m_pImpl->focus_;
}

// Focusing the control that already has focus only makes sure the window or one of its children
// holds the keyboard; otherwise the old control loses focus before the new one is checked and
// given it.
void CPaintManagerUI::SetFocus(CControlUI* pControl, bool bFocusWnd) {
  Impl& impl = *m_pImpl;
  if (pControl && pControl == impl.focus_) {
    // Focused already: the keyboard may stay with a native child the control hosts.
    HWND keyboard = ::GetFocus();
    if (bFocusWnd && impl.hwnd_ && keyboard != impl.hwnd_ && !::IsChild(impl.hwnd_, keyboard)) {
      ::SetFocus(impl.hwnd_);
    }
    return;
  }
  if (bFocusWnd && impl.hwnd_ && ::GetFocus() != impl.hwnd_) ::SetFocus(impl.hwnd_);
  if (pControl == impl.focus_) return;
  CControlUI* old = impl.focus_;
  // Cleared before KILLFOCUS goes out, so a handler calling GetFocus sees no focused control and a
  // SetFocus from inside that handler takes effect.
  impl.focus_ = nullptr;
  if (old) impl.SendEvent(old, UIEVENT_KILLFOCUS);
  // The old control's handler may have focused another one meanwhile.
  if (pControl && pControl->GetManager() == this && pControl->IsVisible() &&
      pControl->IsEnabled() && !impl.focus_) {
    impl.focus_ = pControl;
    impl.SendEvent(pControl, UIEVENT_SETFOCUS);
  }
}

CControlUI* CPaintManagerUI::GetHotControl() const {
  return m_pImpl->hover_;
}

void CPaintManagerUI::Impl::SetHotControl(CControlUI* control) {
  if (control == hover_) return;
  CControlUI* old = hover_;
  hover_ = control;
  if (old) SendEvent(old, UIEVENT_MOUSELEAVE);
  // The MOUSELEAVE handler may have set another hot control; MOUSEENTER goes out only if this one
  // is still hot.
  if (control && hover_ == control) SendEvent(control, UIEVENT_MOUSEENTER);
}

void CPaintManagerUI::SetCapture() {
  if (m_pImpl->hwnd_) ::SetCapture(m_pImpl->hwnd_);
}

void CPaintManagerUI::ReleaseCapture() {
  if (IsCaptured()) ::ReleaseCapture();
}

bool CPaintManagerUI::IsCaptured() const {
  return m_pImpl->hwnd_ && ::GetCapture() == m_pImpl->hwnd_;
}

bool CPaintManagerUI::Impl::OnMouseMessage(UINT message, WPARAM wparam, LPARAM lparam,
                                           LRESULT& result) {
  switch (message) {
    case WM_MOUSEMOVE: {
      mouse_ = POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      // mouse_tracking_ records whether the leave-and-hover request succeeded, so the request is
      // repeated on later moves only after a failure or after the flag is reset.
      if (!mouse_tracking_) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, hwnd_, HOVER_DEFAULT};
        mouse_tracking_ = ::TrackMouseEvent(&track) != FALSE;
      }
      CControlUI* target = owner_->FindControl(mouse_);
      if (target != hover_) {
        UpdateTooltip(false);
        SetHotControl(target);
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER, hwnd_, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);  // hover again over the new control
      }
      // A pressed control follows the mouse until the button is released.
      CControlUI* receiver = click_ ? click_ : hover_;
      if (receiver) SendEvent(receiver, UIEVENT_MOUSEMOVE, wparam, lparam);
      result = 0;
      return true;
    }
    case WM_MOUSEWHEEL: {
      POINT pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};  // screen coordinates
      ::ScreenToClient(hwnd_, &pt);
      mouse_ = pt;
      CControlUI* target = owner_->FindControl(pt);
      // With no control under the point the wheel message is left to the window.
      if (!target) return false;
      SendEvent(target, UIEVENT_SCROLLWHEEL, wparam, lparam);
      result = 0;
      return true;
    }
    case WM_SETCURSOR: {
      // Only the client area is handled; on borders and the caption the system chooses the cursor.
      if (LOWORD(lparam) != HTCLIENT) return false;
      POINT pt;
      ::GetCursorPos(&pt);
      ::ScreenToClient(hwnd_, &pt);
      CControlUI* target = owner_->FindControl(pt);
      // Only controls flagged UIFLAG_SETCURSOR pick their own cursor; every other point gets the
      // arrow, and result TRUE reports the cursor as set.
      if (target && (target->GetControlFlags() & UIFLAG_SETCURSOR)) {
        SendEvent(target, UIEVENT_SETCURSOR, wparam, lparam);
      } else {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      }
      result = TRUE;
      return true;
    }
    default:
      return false;
  }
}

bool CPaintManagerUI::Impl::OnButtonMessage(UINT message, WPARAM wparam, LPARAM lparam,
                                            LRESULT& result) {
  // Button messages carry client coordinates, stored first so every event sent below carries this
  // point.
  mouse_ = POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      UpdateTooltip(false);
      CControlUI* target = owner_->FindControl(mouse_);
      // A click on empty space clears the focus and leaves the message to the window.
      if (!target) {
        owner_->SetFocus(nullptr);
        return false;
      }
      // click_ is set and the mouse captured before the focus changes, so later moves and the
      // button-up reach this control even outside the window.
      click_ = target;
      ::SetCapture(hwnd_);
      // Only tab-stop controls take the focus; clicking any other control clears it.
      owner_->SetFocus((target->GetControlFlags() & UIFLAG_TABSTOP) ? target : nullptr);
      // Losing or taking the focus may have removed the target meanwhile.
      if (click_ == target) {
        SendEvent(target, message == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, wparam,
                  lparam);
      }
      result = 0;
      return true;
    }
    case WM_LBUTTONUP: {
      // click_ is cleared and capture released before BUTTONUP is sent, so the handler sees the
      // press as over; an up with no press recorded here is left to the window.
      CControlUI* target = click_;
      click_ = nullptr;
      if (::GetCapture() == hwnd_) ::ReleaseCapture();
      if (!target) return false;
      SendEvent(target, UIEVENT_BUTTONUP, wparam, lparam);
      result = 0;
      return true;
    }
    case WM_RBUTTONDOWN:
      if (CControlUI* target = owner_->FindControl(mouse_)) {
        // A right press goes to the control under the mouse without capture or any focus change.
        SendEvent(target, UIEVENT_RBUTTONDOWN, wparam, lparam);
      }
      return false;  // the window handles it too
    default:
      return false;
  }
}

bool CPaintManagerUI::Impl::OnKeyboardMessage(UINT message, WPARAM wparam, LPARAM lparam,
                                              LRESULT& result) {
  // Keys go only to the focused control; with none, the window handles them.
  if (!focus_) return false;
  // Any message other than WM_KEYDOWN or WM_KEYUP passed here becomes UIEVENT_CHAR.
  const int type = message == WM_KEYDOWN ? UIEVENT_KEYDOWN
                   : message == WM_KEYUP ? UIEVENT_KEYUP
                                         : UIEVENT_CHAR;
  SendEvent(focus_, type, wparam, lparam);
  result = 0;
  return true;
}

bool CPaintManagerUI::Impl::OnNativeChildMessage(UINT message, WPARAM wparam, LPARAM lparam,
                                                 LRESULT& result) {
  // lparam is taken as a child window's handle; only children marked with kHostedControlProperty
  // get the message back, as kReflectedMessageBase plus the message, and the child's answer
  // becomes the result.
  HWND child = reinterpret_cast<HWND>(lparam);
  if (!child || !::GetPropW(child, kHostedControlProperty)) return false;
  result = ::SendMessageW(child, kReflectedMessageBase + message, wparam, lparam);
  return true;
}

}  // namespace DuiLib
