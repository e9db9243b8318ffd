// CPaintManagerUI: notifications to the sender and the notifiers, now or queued for the
// window's message loop, and the filters that see the window's messages first.

#include "paint_manager_impl.h"

namespace DuiLib {

// Registered on the first call and kept in the static, so every paint manager of the process posts
// and recognises the same message id.
UINT AsyncWorkMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"DuiLib.AsyncWork");
  return message;
}

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) {
  return AddOnce(m_pImpl->notifiers_, pNotifier);
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) {
  return RemoveFrom(m_pImpl->notifiers_, pNotifier);
}

void CPaintManagerUI::NotifyListeners(TNotifyUI& msg) {
  // The loop walks a copy, so Notify may add or remove notifiers without breaking it; a notifier
  // added during the loop first hears the next notification.
  const std::vector<INotifyUI*> notifiers(m_pImpl->notifiers_);
  for (INotifyUI* notifier : notifiers) {
    // A notifier may remove others (or the window may go away) meanwhile.
    if (Contains(m_pImpl->notifiers_, notifier)) notifier->Notify(msg);
  }
}

void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool bAsync) {
  Impl& impl = *m_pImpl;
  // Stamped at sending, so a queued notification carries the mouse position and tick count of when
  // it was sent, not when it is delivered.
  Msg.ptMouse = impl.mouse_;
  Msg.dwTimestamp = ::GetTickCount();
  if (bAsync) {
    // With no window nothing can be posted, so the notification is dropped.
    if (!impl.hwnd_) return;
    impl.async_notifications_.push_back(Msg);
    // At most one work message is in flight; the flag is set only when the post succeeded, so
    // after a failed post the next asynchronous send tries again.
    if (!impl.async_posted_) {
      impl.async_posted_ = ::PostMessageW(impl.hwnd_, AsyncWorkMessage(), 0, 0) != FALSE;
    }
    return;
  }
  // Controls removed by the sender or a notifier are deleted only after all of them have returned.
  Impl::DispatchScope scope(impl);
  if (Msg.pSender && Msg.pSender->OnNotify) Msg.pSender->OnNotify(&Msg);
  NotifyListeners(Msg);
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam,
                                 LPARAM lParam, bool bAsync) {
  TNotifyUI msg = {};
  msg.sType = pstrMessage;
  msg.pSender = pControl;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, bAsync);
}

void CPaintManagerUI::Impl::FlushAsyncNotifications() {
  // Cleared first: notifications queued by handlers during this loop are delivered by the same
  // loop, and the message they post later finds the queue empty.
  async_posted_ = false;
  // Stops once a handler has detached the window, since Detach clears both the queue and hwnd_.
  while (!async_notifications_.empty() && hwnd_) {
    TNotifyUI msg = async_notifications_.front();
    async_notifications_.pop_front();
    if (msg.pSender && msg.pSender->OnNotify) msg.pSender->OnNotify(&msg);
    owner_->NotifyListeners(msg);
  }
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) {
  return AddOnce(m_pImpl->pre_filters_, pFilter);
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
  return RemoveFrom(m_pImpl->pre_filters_, pFilter);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
  return AddOnce(m_pImpl->filters_, pFilter);
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
  return RemoveFrom(m_pImpl->filters_, pFilter);
}

bool CPaintManagerUI::Impl::RunFilters(const std::vector<IMessageFilterUI*>& filters, UINT message,
                                       WPARAM wparam, LPARAM lparam, LRESULT& result) {
  const std::vector<IMessageFilterUI*> snapshot(filters);
  for (IMessageFilterUI* filter : snapshot) {
    // A filter may remove others meanwhile.
    if (!Contains(filters, filter)) continue;
    // Each filter starts unhandled; the first one that sets it wins, its result is returned and
    // later filters never see the message.
    bool handled = false;
    const LRESULT filter_result = filter->MessageHandler(message, wparam, lparam, handled);
    if (handled) {
      result = filter_result;
      return true;
    }
  }
  return false;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  Impl::DispatchScope scope(*m_pImpl);
  return Impl::RunFilters(m_pImpl->pre_filters_, uMsg, wParam, lParam, lRes);
}

}  // namespace DuiLib
