#pragma once
// The private state of CPaintManagerUI and its message handlers, shared by the files
// that implement the paint manager one concern each: the window and message routing
// (paint_manager.cpp), resources (paint_manager_resources.cpp), the control tree
// (control_registry.cpp), layout and painting (painting.cpp), mouse and keyboard input
// (input_dispatch.cpp), timers (timers.cpp), tooltips (tooltips.cpp), notifications and
// message filters (notifications.cpp).

#include <windows.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "duilib/control.h"
#include "duilib/paint_manager.h"
#include "font_table.h"
#include "image_cache.h"
#include "offscreen_buffer.h"
#include "win/scoped_gdi.h"

namespace DuiLib {

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Adds `item` unless it is null or listed already; false then.
template <typename T>
bool AddOnce(std::vector<T*>& list, T* item) {
  if (!item || Contains(list, item)) return false;
  list.push_back(item);
  return true;
}

// Removes `item`; false when it was not listed.
template <typename T>
bool RemoveFrom(std::vector<T*>& list, const T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

struct CPaintManagerUI::Impl {
  explicit Impl(CPaintManagerUI* owner);

  // Marks the handling of one message or notification: removed controls are deleted
  // only once the outermost handling is over, so no handler up the stack loses its
  // control under it.
  class DispatchScope {
   public:
    explicit DispatchScope(Impl& impl) : impl_(impl) { ++impl_.dispatch_depth_; }
    ~DispatchScope() {
      if (--impl_.dispatch_depth_ == 0) impl_.FlushDelayedCleanup();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    Impl& impl_;
  };

  // --- Control tree (control_registry.cpp) ---------------------------------------------
  // Deletes the controls removed while no event was being handled.
  void FlushDelayedCleanup();

  // --- Layout and painting (painting.cpp) --------------------------------------------
  void UpdateLayout();
  // A native child shows over everything the window paints: one whose control now has
  // another control over it (an overlay panel) is hidden, and its control loses the
  // focus, so nothing is typed into an edit no one sees.
  void HideCoveredNativeChildren();
  // Paints the part `paint` of the tree over `background`.
  void Paint(HDC dc, const RECT& paint, HBRUSH background);
  // Layered windows get no paint requests that count: changes post a request to draw
  // the whole picture again, and RenderLayered hands it to UpdateLayeredWindow.
  void ScheduleLayeredPaint();
  void RenderLayered();
  // WM_ERASEBKGND, WM_PAINT, WM_PRINTCLIENT, WM_SIZE, WM_GETMINMAXINFO.
  bool OnPaintOrSizeMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

  // --- Input (input_dispatch.cpp) ----------------------------------------------------
  void SendEvent(CControlUI* control, int type, WPARAM wparam = 0, LPARAM lparam = 0);
  void SetHotControl(CControlUI* control);
  // WM_MOUSEMOVE, WM_MOUSEWHEEL, WM_SETCURSOR.
  bool OnMouseMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  // The left button's down, double click and up, the right button's down.
  bool OnButtonMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  // WM_KEYDOWN, WM_KEYUP, WM_CHAR: to the focused control.
  bool OnKeyboardMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  // WM_COMMAND and WM_CTLCOLOR* of hosted native children, handed back to them.
  bool OnNativeChildMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

  // --- Timers (timers.cpp) -----------------------------------------------------------
  bool OnTimerMessage(WPARAM wparam, LPARAM lparam, LRESULT& result);

  // --- Tooltips (tooltips.cpp) -------------------------------------------------------
  // Shows the hot control's tooltip at the mouse, or hides the tooltip.
  void UpdateTooltip(bool show);
  // WM_MOUSEHOVER and WM_MOUSELEAVE.
  bool OnHoverMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

  // --- Notifications and filters (notifications.cpp) --------------------------------
  void FlushAsyncNotifications();
  // Offers the message to each filter of `filters` still registered when its turn comes.
  static bool RunFilters(const std::vector<IMessageFilterUI*>& filters, UINT message, WPARAM wparam,
                         LPARAM lparam, LRESULT& result);

  // --- The window (paint_manager.cpp) ------------------------------------------------
  // Forgets the window: its timers, tooltip, pending work, listeners and tree.
  void Detach();

  CPaintManagerUI* const owner_;
  HWND hwnd_ = nullptr;
  win::ScopedMemoryDc measure_dc_;
  HWND tooltip_ = nullptr;  // a popup of hwnd_, destroyed with it
  bool tooltip_added_ = false;

  CControlUI* root_ = nullptr;
  CControlUI* focus_ = nullptr;
  CControlUI* hover_ = nullptr;
  CControlUI* click_ = nullptr;
  POINT mouse_ = {-1, -1};
  bool mouse_tracking_ = false;
  bool update_needed_ = false;
  bool first_layout_ = true;

  int dispatch_depth_ = 0;
  std::vector<CControlUI*> delayed_cleanup_;
  std::deque<TNotifyUI> async_notifications_;
  bool async_posted_ = false;

  struct Timer {
    CControlUI* control;
    UINT local_id;
    UINT_PTR window_id;
  };
  std::vector<Timer> timers_;
  UINT_PTR next_timer_id_ = 0x1000;
  std::vector<INotifyUI*> notifiers_;
  std::vector<IMessageFilterUI*> pre_filters_;
  std::vector<IMessageFilterUI*> filters_;
  std::map<std::wstring, std::vector<CControlUI*>> option_groups_;

  FontTable fonts_;
  ImageCache images_;
  std::map<std::wstring, std::wstring> default_attributes_;
  CPaintManagerUI* parent_resource_ = nullptr;

  RECT caption_ = {};
  RECT sizebox_ = {};
  SIZE min_info_ = {};
  SIZE max_info_ = {};
  DWORD default_font_color_ = 0xFF000000;
  DWORD default_disabled_color_ = 0xFFA7A6AA;

  OffscreenBuffer offscreen_;
  bool layered_ = false;
  bool layered_paint_posted_ = false;
  OffscreenBuffer layered_white_;  // the second picture of a layered paint
};

// The message that a paint window is posted to deliver queued notifications.
UINT AsyncWorkMessage();
// The message that a layered paint window is posted to draw itself again.
UINT LayeredPaintMessage();

}  // namespace DuiLib
