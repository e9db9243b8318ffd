// CPaintManagerUI: laying the tree out and painting it, double-buffered, and the window
// messages of painting and sizing.

#include <algorithm>
#include <cstdint>

#include <vector>

#include "native_reflect.h"
#include "paint_manager_impl.h"

namespace DuiLib {

void CPaintManagerUI::NeedUpdate() {
  // The layout itself waits for the next paint or layered render, which runs UpdateLayout while
  // this flag is set.
  m_pImpl->update_needed_ = true;
  Invalidate();
}

bool CPaintManagerUI::IsUpdateNeeded() const {
  return m_pImpl->update_needed_;
}

void CPaintManagerUI::Invalidate() {
  // A layered window gets no useful paint requests, so any change, whole or partial, schedules a
  // full layered redraw.
  if (m_pImpl->layered_) {
    m_pImpl->ScheduleLayeredPaint();
  } else if (m_pImpl->hwnd_) {
    ::InvalidateRect(m_pImpl->hwnd_, nullptr, FALSE);
  }
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
  if (m_pImpl->layered_) {
    m_pImpl->ScheduleLayeredPaint();
  } else if (m_pImpl->hwnd_) {
    ::InvalidateRect(m_pImpl->hwnd_, &rcItem, FALSE);
  }
}

void CPaintManagerUI::SetLayered(bool bLayered) {
  Impl& impl = *m_pImpl;
  if (!impl.hwnd_ || impl.layered_ == bLayered) return;
  impl.layered_ = bLayered;
  const LONG_PTR style = ::GetWindowLongPtrW(impl.hwnd_, GWL_EXSTYLE);
  ::SetWindowLongPtrW(impl.hwnd_, GWL_EXSTYLE,
                      bLayered ? style | WS_EX_LAYERED : style & ~WS_EX_LAYERED);
  // Only the second picture is freed; offscreen_ is still the buffer for normal painting.
  if (!bLayered) impl.layered_white_.Free();
  Invalidate();
}

bool CPaintManagerUI::IsLayered() const {
  return m_pImpl->layered_;
}

UINT LayeredPaintMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"DuiLib.LayeredPaint");
  return message;
}

void CPaintManagerUI::Impl::ScheduleLayeredPaint() {
  // Coalesced: one posted request at a time, and RenderLayered clears the flag before drawing so
  // later changes can post again.
  if (!hwnd_ || layered_paint_posted_) return;
  layered_paint_posted_ = ::PostMessageW(hwnd_, LayeredPaintMessage(), 0, 0) != FALSE;
}

void CPaintManagerUI::Impl::RenderLayered() {
  layered_paint_posted_ = false;
  if (!hwnd_ || !layered_) return;
  if (update_needed_) UpdateLayout();
  RECT client, window;
  ::GetClientRect(hwnd_, &client);
  ::GetWindowRect(hwnd_, &window);
  if (::IsRectEmpty(&client)) return;
  // The client rect starts at 0,0, so right and bottom are its width and height.
  const int cx = client.right, cy = client.bottom;
  HDC black = offscreen_.Get(cx, cy);
  HDC white = layered_white_.Get(cx, cy);
  if (!black || !white) return;
  // GDI leaves alpha alone, so the tree is painted twice: over black a pixel comes out
  // as its colour times its coverage (premultiplied), over white that plus the
  // uncovered rest; the difference gives the coverage.
  Paint(black, client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  Paint(white, client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::GdiFlush();
  uint32_t* over_black = offscreen_.bits();
  const uint32_t* over_white = layered_white_.bits();
  for (size_t i = 0, count = static_cast<size_t>(cx) * cy; i < count; ++i) {
    const uint32_t b = over_black[i], w = over_white[i];
    // Sums white minus black over blue, green and red (shifts 0, 8 and 16): how much background
    // shows through, from 0 to 3 x 255.
    int uncovered = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      uncovered += static_cast<int>((w >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    }
    // Examples: opaque red reads the same over both, uncovered 0, alpha 255; an empty pixel reads
    // 0 against 255 per channel, uncovered 765, alpha 0; grey 128 at half coverage reads 64 over
    // black and 191 over white, uncovered 381, alpha 255 - 127 = 128.
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(255 - uncovered / 3, 0, 255));
    uint32_t pixel = alpha << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
      // Each colour is capped at alpha, since a premultiplied channel can never exceed its alpha.
      pixel |= std::min((b >> shift) & 0xFF, alpha) << shift;
    }
    over_black[i] = pixel;
  }
  // The picture is placed at the window's top-left corner on the screen.
  POINT origin = {window.left, window.top};
  POINT source = {0, 0};
  SIZE size = {cx, cy};
  // A constant alpha of 255 leaves the per-pixel alpha as the only transparency.
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::UpdateLayeredWindow(hwnd_, nullptr, &origin, &size, black, &source, 0, &blend, ULW_ALPHA);
}

void CPaintManagerUI::Impl::UpdateLayout() {
  if (!root_ || !hwnd_) return;
  RECT client;
  ::GetClientRect(hwnd_, &client);
  if (::IsRectEmpty(&client)) return;  // minimised or not sized yet: later
  // Cleared only when a layout really runs, so one put off by an empty client stays pending.
  update_needed_ = false;
  root_->SetPos(client, false);
  HideCoveredNativeChildren();
  owner_->Invalidate();
  // Sent once per bound window, after its first layout; Init and Detach set the flag again.
  if (first_layout_ && root_) {
    first_layout_ = false;
    owner_->SendNotify(root_, DUI_MSGTYPE_WINDOWINIT);
  }
}

void CPaintManagerUI::Impl::HideCoveredNativeChildren() {
  // Collected first and hidden after the walk, so hiding children and moving the focus do not
  // disturb the enumeration of child windows.
  std::vector<HWND> covered;
  for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    auto* control = static_cast<CControlUI*>(::GetPropW(child, kHostedControlProperty));
    if (!control || !::IsWindowVisible(child)) continue;
    RECT rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rc), 2);
    // For example, a child at (10,20)-(110,60) in client coordinates is tested at (60,40); it
    // counts as covered when the topmost control there is not its host.
    const POINT middle = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    CControlUI* top = owner_->FindControl(middle);
    if (top && top != control) covered.push_back(child);
  }
  for (HWND child : covered) {
    // The child may be gone by now, and again after the focus change, so each step checks it
    // first.
    if (!::IsWindow(child)) continue;
    if (focus_ && focus_ == ::GetPropW(child, kHostedControlProperty)) owner_->SetFocus(nullptr);
    if (::IsWindow(child)) ::ShowWindow(child, SW_HIDE);
  }
}

void CPaintManagerUI::Impl::Paint(HDC dc, const RECT& paint, HBRUSH background) {
  ::FillRect(dc, &paint, background);
  // Without a tree only the background is painted.
  if (!root_) return;
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, paint.left, paint.top, paint.right, paint.bottom);
  // The clip keeps drawing inside the requested part while the tree is painted from its root's own
  // position.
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
      if (layered_) {
        ::ValidateRect(hwnd_, nullptr);
        RenderLayered();
        return true;
      }
      if (update_needed_) UpdateLayout();
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      if (dc && !::IsRectEmpty(&ps.rcPaint)) {
        RECT client;
        ::GetClientRect(hwnd_, &client);
        // Painted off screen first, so the window never shows a half-drawn tree.
        HDC offscreen = offscreen_.Get(std::max(1L, client.right), std::max(1L, client.bottom));
        // The buffer covers the whole client and is kept between paints; only the dirty rect is
        // painted and copied, at the same coordinates.
        Paint(offscreen, ps.rcPaint, ::GetSysColorBrush(COLOR_WINDOW));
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
      // Painted straight into the given DC over the whole client, without the buffer.
      Paint(reinterpret_cast<HDC>(wparam), client, ::GetSysColorBrush(COLOR_WINDOW));
      return true;
    }
    case WM_SIZE:
      // A minimised window keeps its old layout, and without a tree there is nothing to lay out.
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
        // Offsets are relative to the monitor: with a 40-pixel task bar at the top,
        // ptMaxPosition.y is 40 and ptMaxSize.y is 40 less than the monitor's height.
        info->ptMaxPosition.y = monitor.rcWork.top - monitor.rcMonitor.top;
        info->ptMaxSize.x = monitor.rcWork.right - monitor.rcWork.left;
        info->ptMaxSize.y = monitor.rcWork.bottom - monitor.rcWork.top;
      }
      // A zero or negative limit leaves the system's own track size.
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
