// CPaintManagerUI: the control tree it is bound to, lookups by name and by point, option
// groups, and the deferred deletion of removed controls.

#include "paint_manager_impl.h"

namespace DuiLib {
namespace {

// Returns the first control that passes the flag filters; with hit-test flags that is the control
// under the point.
CControlUI* CALLBACK FindAny(CControlUI* control, LPVOID /*data*/) {
  return control;
}

CControlUI* CALLBACK FindByName(CControlUI* control, LPVOID name) {
  return control->GetName() == static_cast<LPCTSTR>(name) ? control : nullptr;
}

CControlUI* CALLBACK CollectAll(CControlUI* control, LPVOID list) {
  // Returning null keeps FindControl walking, so the list gets every control the flags let it
  // reach.
  static_cast<std::vector<CControlUI*>*>(list)->push_back(control);
  return nullptr;
}

}  // namespace

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
  Impl& impl = *m_pImpl;
  // A window handle and a control are both required. The old root is cleared from root_ before
  // reaping, then queued for deletion.
  if (!impl.hwnd_ || !pControl) return false;
  if (impl.root_) {
    CControlUI* old = impl.root_;
    impl.root_ = nullptr;
    ReapObjects(old);
    AddDelayedCleanup(old);
  }
  // Focus, hover and click may point into the old tree, so all three are reset.
  impl.focus_ = impl.hover_ = impl.click_ = nullptr;
  impl.root_ = pControl;
  impl.first_layout_ = true;
  InitControls(pControl, nullptr);
  NeedUpdate();
  return true;
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent) {
  if (!pControl) return false;
  // A null pParent keeps the control's current parent, so rebinding a root doesn't lose it.
  pControl->SetManager(this, pParent ? pParent : pControl->GetParent(), true);
  return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
  if (!pControl) return;
  Impl& impl = *m_pImpl;
  std::vector<CControlUI*> subtree;
  // The subtree is collected first so each control can be purged on its own.
  pControl->FindControl(CollectAll, &subtree, UIFIND_ALL);
  for (CControlUI* control : subtree) {
    if (impl.focus_ == control) impl.focus_ = nullptr;
    if (impl.click_ == control) impl.click_ = nullptr;
    if (impl.hover_ == control) {
      impl.hover_ = nullptr;
      // Clearing the hover control also updates the tooltip so it doesn't refer to a removed
      // control.
      impl.UpdateTooltip(false);
    }
    KillTimer(control);
    auto& pending = impl.async_notifications_;
    pending.erase(
        std::remove_if(pending.begin(), pending.end(),
                       [control](const TNotifyUI& msg) { return msg.pSender == control; }),
        pending.end());
    for (auto group = impl.option_groups_.begin(); group != impl.option_groups_.end();) {
      auto& members = group->second;
      members.erase(std::remove(members.begin(), members.end(), control), members.end());
      // erase returns the next iterator, so removing an emptied group doesn't break the walk.
      group = members.empty() ? impl.option_groups_.erase(group) : std::next(group);
    }
  }
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* pControl) {
  if (!pControl) return;
  Impl& impl = *m_pImpl;
  impl.delayed_cleanup_.push_back(pControl);
  // Deletion happens at once unless a dispatch is in progress; otherwise it waits for a later
  // flush.
  if (impl.dispatch_depth_ == 0) impl.FlushDelayedCleanup();
}

void CPaintManagerUI::Impl::FlushDelayedCleanup() {
  while (!delayed_cleanup_.empty()) {
    std::vector<CControlUI*> doomed;
    // Swapping first leaves the batch unchanged during deletion; any entries added meanwhile go
    // into the emptied member and are taken by the next round.
    doomed.swap(delayed_cleanup_);
    for (CControlUI* control : doomed) delete control;
  }
}

CControlUI* CPaintManagerUI::GetRoot() const {
  return m_pImpl->root_;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  return FindSubControlByPoint(m_pImpl->root_, pt);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
  return FindSubControlByName(m_pImpl->root_, pstrName);
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* pParent, POINT pt) const {
  if (!pParent) return nullptr;
  // Visible-only, hit-tested and top-first, so the topmost visible control under the point wins.
  return pParent->FindControl(FindAny, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const {
  // A null or empty name finds nothing.
  if (!pParent || !pstrName || !*pstrName) return nullptr;
  return pParent->FindControl(FindByName, const_cast<LPTSTR>(pstrName),
                              UIFIND_ALL | UIFIND_ME_FIRST);
}

bool CPaintManagerUI::AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
  if (!pStrGroupName || !*pStrGroupName || !pControl) return false;
  // operator[] creates the group when it is absent; a control already in it is rejected.
  auto& members = m_pImpl->option_groups_[pStrGroupName];
  if (Contains(members, pControl)) return false;
  members.push_back(pControl);
  return true;
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR pStrGroupName) const {
  if (!pStrGroupName) return nullptr;
  const auto found = m_pImpl->option_groups_.find(pStrGroupName);
  return found == m_pImpl->option_groups_.end() ? nullptr : &found->second;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
  if (!pStrGroupName) return;
  auto& groups = m_pImpl->option_groups_;
  const auto found = groups.find(pStrGroupName);
  if (found == groups.end()) return;
  auto& members = found->second;
  members.erase(std::remove(members.begin(), members.end(), pControl), members.end());
  // An emptied group is removed, the same as ReapObjects does.
  if (members.empty()) groups.erase(found);
}

}  // namespace DuiLib
