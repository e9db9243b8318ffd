// CPaintManagerUI: the tooltip of the hot control, shown when the mouse rests on it and
// hidden when the mouse moves on, leaves the window or presses a button.

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include "paint_manager_impl.h"

namespace DuiLib {

void CPaintManagerUI::Impl::UpdateTooltip(bool show) {
  TOOLINFOW info = {};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  info.hwnd = hwnd_;
  info.uId = 1;
  if (!show) {
    if (tooltip_ && tooltip_added_) {
      ::SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    }
    return;
  }
  if (!hover_ || !hwnd_) return;
  const CDuiString text = hover_->GetToolTip();
  if (text.IsEmpty()) return;
  if (!tooltip_) {
    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return;
    ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  info.rect = hover_->GetPos();
  info.lpszText = const_cast<LPWSTR>(text.GetData());
  if (!tooltip_added_) {
    tooltip_added_ = ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  } else {
    ::SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  }
  POINT at = mouse_;
  ::ClientToScreen(hwnd_, &at);
  ::SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x + 12, at.y + 20));
  ::SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

bool CPaintManagerUI::Impl::OnHoverMessage(UINT message, WPARAM wparam, LPARAM lparam,
                                           LRESULT& result) {
  if (message == WM_MOUSEHOVER) {
    mouse_ = POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    if (hover_) {
      UpdateTooltip(true);
      // Showing the tooltip dispatches messages that may clear the hot control.
      if (hover_) SendEvent(hover_, UIEVENT_MOUSEHOVER, wparam, lparam);
    }
  } else {  // WM_MOUSELEAVE
    mouse_tracking_ = false;
    UpdateTooltip(false);
    if (!click_) SetHotControl(nullptr);  // a pressed control stays hot until release
  }
  result = 0;
  return true;
}

}  // namespace DuiLib
