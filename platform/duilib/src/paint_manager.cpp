// CPaintManagerUI: construction, the process-wide settings, the window it is bound to,
// and the routing of that window's messages to the handlers of each group.

#include "duilib/paint_manager.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "paint_manager_impl.h"
#include "resource_store.h"

namespace DuiLib {
namespace {

// Every paint manager of the process, so that MessageLoop can find the one a message
// belongs to. UI thread only.
std::vector<CPaintManagerUI*>& LiveManagers() {
  static std::vector<CPaintManagerUI*> managers;
  return managers;
}

}  // namespace

CPaintManagerUI::Impl::Impl(CPaintManagerUI* owner)
    : owner_(owner), measure_dc_(::CreateCompatibleDC(nullptr)) {}

CPaintManagerUI::CPaintManagerUI() : m_pImpl(new Impl(this)) {
  // Listed for its whole life so that TranslateMessage can find it; the destructor takes it out.
  LiveManagers().push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
  auto& managers = LiveManagers();
  // Unlisted first, so TranslateMessage stops routing to this manager before its state is torn
  // down.
  managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
  Impl& impl = *m_pImpl;
  RemoveAllTimers();
  // The root goes through the same list as removed controls, so the flush below deletes it.
  if (impl.root_) impl.delayed_cleanup_.push_back(impl.root_);
  impl.root_ = nullptr;
  // Depth forced to zero so that the flush runs now, even when the manager is destroyed inside a
  // handler.
  impl.dispatch_depth_ = 0;
  impl.FlushDelayedCleanup();
  if (impl.tooltip_ && ::IsWindow(impl.tooltip_)) ::DestroyWindow(impl.tooltip_);
  delete m_pImpl;
}

// --- Process-wide settings ---------------------------------------------------------

HINSTANCE CPaintManagerUI::GetInstance() {
  return ResourceStore::Instance().instance();
}
void CPaintManagerUI::SetInstance(HINSTANCE hInst) {
  ResourceStore::Instance().set_instance(hInst);
}

CDuiString CPaintManagerUI::GetInstancePath() {
  return CDuiString(ResourceStore::Instance().InstancePath().c_str());
}

void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath) {
  ResourceStore::Instance().set_folder(pStrPath ? pStrPath : L"");
}

CDuiString CPaintManagerUI::GetResourcePath() {
  return CDuiString(ResourceStore::Instance().folder().c_str());
}

void CPaintManagerUI::SetResourceZip(LPCTSTR pstrZip, bool bCachedResourceZip, LPCTSTR password) {
  ResourceStore::Instance().SetZip(pstrZip ? pstrZip : L"", bCachedResourceZip,
                                   password ? password : L"");
}

CDuiString CPaintManagerUI::GetResourceZip() {
  return CDuiString(ResourceStore::Instance().zip_path().c_str());
}

void CPaintManagerUI::MessageLoop() {
  MSG msg;
  // Runs until GetMessage returns 0 for WM_QUIT or -1 on error; a message that a pre-filter
  // handled is neither translated nor dispatched.
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

bool CPaintManagerUI::TranslateMessage(const LPMSG pMsg) {
  // A copy, since a pre-filter may destroy managers; those gone since the copy are skipped.
  const std::vector<CPaintManagerUI*> managers(LiveManagers());
  for (CPaintManagerUI* manager : managers) {
    if (!Contains(LiveManagers(), manager)) continue;
    HWND hwnd = manager->m_pImpl->hwnd_;
    // A manager owns a message aimed at its window or at any descendant, so keys typed into a
    // hosted native child reach the host's pre-filters.
    if (!hwnd || (pMsg->hwnd != hwnd && !::IsChild(hwnd, pMsg->hwnd))) continue;
    LRESULT result = 0;
    // Only the first owning manager is asked, and its pre-filters' answer stands, handled or not.
    return manager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, result);
  }
  return false;
}

void CPaintManagerUI::DeletePtr(void* ptr) {
  ::operator delete(ptr);
}

// --- The window ----------------------------------------------------------------------

void CPaintManagerUI::Init(HWND hWnd) {
  Impl& impl = *m_pImpl;
  // Binding the same window again changes nothing; binding another one first detaches the old
  // window, dropping its timers, listeners and tree.
  if (impl.hwnd_ == hWnd) return;
  if (impl.hwnd_) impl.Detach();
  impl.hwnd_ = hWnd;
  // So the new window's first real layout sends the window-init notification.
  impl.first_layout_ = true;
  // ICC_WIN95_CLASSES registers the common control classes, the tooltip class among them.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
}

HWND CPaintManagerUI::GetPaintWindow() const {
  return m_pImpl->hwnd_;
}
HWND CPaintManagerUI::GetTooltipWindow() const {
  return m_pImpl->tooltip_;
}
HDC CPaintManagerUI::GetPaintDC() const {
  return m_pImpl->measure_dc_.get();
}
POINT CPaintManagerUI::GetMousePos() const {
  return m_pImpl->mouse_;
}

SIZE CPaintManagerUI::GetClientSize() const {
  RECT rc = {};
  // With no window the size is 0 x 0.
  if (m_pImpl->hwnd_) ::GetClientRect(m_pImpl->hwnd_, &rc);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
  Impl& impl = *m_pImpl;
  // Applies only once a window exists and before a tree is attached; after that the window's size
  // is left alone.
  if (impl.root_ || !impl.hwnd_) return;
  ::SetWindowPos(impl.hwnd_, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

RECT CPaintManagerUI::GetCaptionRect() const {
  return m_pImpl->caption_;
}
void CPaintManagerUI::SetCaptionRect(const RECT& rcCaption) {
  m_pImpl->caption_ = rcCaption;
}
RECT CPaintManagerUI::GetSizeBox() const {
  return m_pImpl->sizebox_;
}
void CPaintManagerUI::SetSizeBox(const RECT& rcSizeBox) {
  m_pImpl->sizebox_ = rcSizeBox;
}
SIZE CPaintManagerUI::GetMinInfo() const {
  return m_pImpl->min_info_;
}
void CPaintManagerUI::SetMinInfo(int cx, int cy) {
  m_pImpl->min_info_ = SIZE{cx, cy};
}
SIZE CPaintManagerUI::GetMaxInfo() const {
  return m_pImpl->max_info_;
}
void CPaintManagerUI::SetMaxInfo(int cx, int cy) {
  m_pImpl->max_info_ = SIZE{cx, cy};
}

void CPaintManagerUI::Impl::Detach() {
  owner_->RemoveAllTimers();
  tooltip_ = nullptr;  // owned by the window, destroyed with it
  tooltip_added_ = false;
  async_notifications_.clear();
  async_posted_ = false;
  notifiers_.clear();
  pre_filters_.clear();
  filters_.clear();
  focus_ = hover_ = click_ = nullptr;
  mouse_tracking_ = false;
  update_needed_ = false;
  first_layout_ = true;
  offscreen_.Free();
  layered_ = false;
  layered_paint_posted_ = false;
  layered_white_.Free();
  hwnd_ = nullptr;
  // The tree is queued like any removed control: freed right away unless a handler is still
  // running, in which case the outermost DispatchScope frees it.
  if (root_) {
    delayed_cleanup_.push_back(root_);
    root_ = nullptr;
  }
  if (dispatch_depth_ == 0) FlushDelayedCleanup();
}

// --- Message routing -------------------------------------------------------------------

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  Impl& impl = *m_pImpl;
  // Once detached (from WM_NCDESTROY on) every message is left to the window's own handling.
  if (!impl.hwnd_) return false;
  Impl::DispatchScope scope(impl);
  // Filters come before any built-in handling and may take any message, the posted work and
  // layered paint messages included.
  if (Impl::RunFilters(impl.filters_, uMsg, wParam, lParam, lRes)) return true;
  if (uMsg == AsyncWorkMessage()) {
    impl.FlushAsyncNotifications();
    lRes = 0;
    return true;
  }
  if (uMsg == LayeredPaintMessage()) {
    impl.RenderLayered();
    lRes = 0;
    return true;
  }
  switch (uMsg) {
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SIZE:
    case WM_GETMINMAXINFO:
      return impl.OnPaintOrSizeMessage(uMsg, wParam, lParam, lRes);
    case WM_TIMER:
      return impl.OnTimerMessage(wParam, lParam, lRes);
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_SETCURSOR:
      return impl.OnMouseMessage(uMsg, wParam, lParam, lRes);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
      return impl.OnButtonMessage(uMsg, wParam, lParam, lRes);
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
      return impl.OnHoverMessage(uMsg, wParam, lParam, lRes);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      return impl.OnKeyboardMessage(uMsg, wParam, lParam, lRes);
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return impl.OnNativeChildMessage(uMsg, wParam, lParam, lRes);
    case WM_DESTROY:
      // Timers are killed while the window still exists; WM_NCDESTROY later forgets the rest.
      RemoveAllTimers();
      return false;  // the window's own handling goes on
    case WM_NCDESTROY:
      impl.Detach();
      return false;
    default:
      return false;
  }
}

}  // namespace DuiLib
