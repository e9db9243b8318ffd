// CPaintManagerUI: laying the tree out and painting it, double-buffered, and the window
// messages of painting and sizing.

#include <algorithm>

#include "paint_manager_impl.h"

namespace DuiLib {

void CPaintManagerUI::NeedUpdate() {
  m_pImpl->update_needed_ = true;
  if (m_pImpl->hwnd_) ::InvalidateRect(m_pImpl->hwnd_, nullptr, FALSE);
}

bool CPaintManagerUI::IsUpdateNeeded() const {
  return m_pImpl->update_needed_;
}

void CPaintManagerUI::Invalidate() {
  if (m_pImpl->hwnd_) ::InvalidateRect(m_pImpl->hwnd_, nullptr, FALSE);
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
  if (m_pImpl->hwnd_) ::InvalidateRect(m_pImpl->hwnd_, &rcItem, FALSE);
}

void CPaintManagerUI::Impl::UpdateLayout() {
  if (!root_ || !hwnd_) return;
  RECT client;
  ::GetClientRect(hwnd_, &client);
  if (::IsRectEmpty(&client)) return;  // minimised or not sized yet: later
  update_needed_ = false;
  root_->SetPos(client, false);
  ::InvalidateRect(hwnd_, nullptr, FALSE);
  if (first_layout_ && root_) {
    first_layout_ = false;
    owner_->SendNotify(root_, DUI_MSGTYPE_WINDOWINIT);
  }
}

void CPaintManagerUI::Impl::Paint(HDC dc, const RECT& paint) {
  ::FillRect(dc, &paint, ::GetSysColorBrush(COLOR_WINDOW));
  if (!root_) return;
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, paint.left, paint.top, paint.right, paint.bottom);
  root_->DoPaint(dc, root_->GetPos(), nullptr);
  ::RestoreDC(dc, saved);
}

bool CPaintManagerUI::Impl::OnPaintOrSizeMessage(UINT message, WPARAM wparam, LPARAM lparam,
                                                 LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_ERASEBKGND:
      result = 1;  // everything is painted in WM_PAINT
      return true;
    case WM_PAINT: {
      if (update_needed_) UpdateLayout();
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      if (dc && !::IsRectEmpty(&ps.rcPaint)) {
        RECT client;
        ::GetClientRect(hwnd_, &client);
        // Painted off screen first, so the window never shows a half-drawn tree.
        HDC offscreen = offscreen_.Get(std::max(1L, client.right), std::max(1L, client.bottom));
        Paint(offscreen, ps.rcPaint);
        ::BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                 ps.rcPaint.bottom - ps.rcPaint.top, offscreen, ps.rcPaint.left, ps.rcPaint.top,
                 SRCCOPY);
      }
      ::EndPaint(hwnd_, &ps);
      return true;
    }
    case WM_PRINTCLIENT: {
      if (update_needed_) UpdateLayout();
      RECT client;
      ::GetClientRect(hwnd_, &client);
      Paint(reinterpret_cast<HDC>(wparam), client);
      return true;
    }
    case WM_SIZE:
      if (root_ && wparam != SIZE_MINIMIZED) {
        update_needed_ = true;
        UpdateLayout();
      }
      return true;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      MONITORINFO monitor = {};
      monitor.cbSize = sizeof(monitor);
      if (::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // Maximised, a frameless skin covers the work area, not the task bar.
        info->ptMaxPosition.x = monitor.rcWork.left - monitor.rcMonitor.left;
        info->ptMaxPosition.y = monitor.rcWork.top - monitor.rcMonitor.top;
        info->ptMaxSize.x = monitor.rcWork.right - monitor.rcWork.left;
        info->ptMaxSize.y = monitor.rcWork.bottom - monitor.rcWork.top;
      }
      if (min_info_.cx > 0) info->ptMinTrackSize.x = min_info_.cx;
      if (min_info_.cy > 0) info->ptMinTrackSize.y = min_info_.cy;
      if (max_info_.cx > 0) info->ptMaxTrackSize.x = max_info_.cx;
      if (max_info_.cy > 0) info->ptMaxTrackSize.y = max_info_.cy;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace DuiLib
