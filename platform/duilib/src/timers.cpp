// CPaintManagerUI: control timers. Each control numbers its timers itself; the window
// timer behind each gets an id of its own, so equal numbers of two controls never meet.

#include "paint_manager_impl.h"

namespace DuiLib {

bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse) {
  Impl& impl = *m_pImpl;
  if (!impl.hwnd_ || !pControl) return false;
  for (const Impl::Timer& timer : impl.timers_) {
    if (timer.control == pControl && timer.local_id == nTimerID) {
      // An existing pair reuses its window id, so the timer restarts with the new interval rather
      // than a second one being added.
      return ::SetTimer(impl.hwnd_, timer.window_id, uElapse, nullptr) != 0;  // restarts it
    }
  }
  // Window ids come from a per-manager counter, so each timer gets a fresh one.
  const UINT_PTR window_id = impl.next_timer_id_++;
  if (!::SetTimer(impl.hwnd_, window_id, uElapse, nullptr)) return false;
  // Recorded only after the window timer was created.
  impl.timers_.push_back(Impl::Timer{pControl, nTimerID, window_id});
  return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID) {
  Impl& impl = *m_pImpl;
  for (auto timer = impl.timers_.begin(); timer != impl.timers_.end(); ++timer) {
    if (timer->control == pControl && timer->local_id == nTimerID) {
      if (impl.hwnd_) ::KillTimer(impl.hwnd_, timer->window_id);
      impl.timers_.erase(timer);
      // Returns right after erase, so the invalidated iterator is never advanced.
      return true;
    }
  }
  return false;
}

void CPaintManagerUI::KillTimer(CControlUI* pControl) {
  Impl& impl = *m_pImpl;
  for (auto timer = impl.timers_.begin(); timer != impl.timers_.end();) {
    if (timer->control == pControl) {
      if (impl.hwnd_) ::KillTimer(impl.hwnd_, timer->window_id);
      // erase returns the next element, which keeps the loop valid while removing.
      timer = impl.timers_.erase(timer);
    } else {
      ++timer;
    }
  }
}

void CPaintManagerUI::RemoveAllTimers() {
  Impl& impl = *m_pImpl;
  if (impl.hwnd_) {
    for (const Impl::Timer& timer : impl.timers_) ::KillTimer(impl.hwnd_, timer.window_id);
  }
  // Entries are dropped even without a window, where there is no timer to kill.
  impl.timers_.clear();
}

bool CPaintManagerUI::Impl::OnTimerMessage(WPARAM wparam, LPARAM lparam, LRESULT& result) {
  for (const Timer& timer : timers_) {
    if (timer.window_id == wparam) {
      // The control receives its own timer number, not the window id.
      SendEvent(timer.control, UIEVENT_TIMER, timer.local_id, lparam);
      result = 0;
      return true;
    }
  }
  return false;  // not one of ours
}

}  // namespace DuiLib
