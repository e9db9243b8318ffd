#include "duilib/paint_manager.h"

#include <objidl.h>

#include <commctrl.h>
#include <gdiplus.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "duilib/control.h"
#include "duilib/render_engine.h"
#include "gdiplus_session.h"
#include "native_reflect.h"
#include "resource_store.h"

namespace DuiLib {
namespace {

// Posted to a paint window to deliver queued notifications.
UINT AsyncWorkMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"DuiLib.AsyncWork");
  return message;
}

// Every paint manager of the process, so that MessageLoop can find the one a message
// belongs to. UI thread only.
std::vector<CPaintManagerUI*>& LiveManagers() {
  static std::vector<CPaintManagerUI*> managers;
  return managers;
}

struct FontEntry {
  int id;
  HFONT font;
};

struct TimerEntry {
  CControlUI* control;
  UINT local_id;
  UINT_PTR window_id;
};

std::wstring LowerCase(LPCTSTR text) {
  std::wstring lower(text ? text : L"");
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  return lower;
}

CControlUI* CALLBACK FindAny(CControlUI* pControl, LPVOID /*pData*/) {
  return pControl;
}

CControlUI* CALLBACK FindByName(CControlUI* pControl, LPVOID pData) {
  return pControl->GetName() == static_cast<LPCTSTR>(pData) ? pControl : nullptr;
}

CControlUI* CALLBACK CollectAll(CControlUI* pControl, LPVOID pData) {
  static_cast<std::vector<CControlUI*>*>(pData)->push_back(pControl);
  return nullptr;
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Owns the DIB section of a cached image.
struct ImageEntry {
  TImageInfo info = {};
  ~ImageEntry() {
    if (info.hBitmap) ::DeleteObject(info.hBitmap);
  }
};

// Decodes with GDI+ and copies the pixels, premultiplied, into a DIB section: GDI's
// AlphaBlend then draws parts of it exactly and fast.
std::unique_ptr<ImageEntry> DecodeImage(std::vector<uint8_t>& bytes) {
  std::unique_ptr<Gdiplus::Image> image(
      CRenderEngine::GdiplusLoadImage(bytes.data(), bytes.size()));
  if (!image || image->GetType() != Gdiplus::ImageTypeBitmap) return nullptr;
  auto* bitmap = static_cast<Gdiplus::Bitmap*>(image.get());
  const INT width = static_cast<INT>(bitmap->GetWidth());
  const INT height = static_cast<INT>(bitmap->GetHeight());
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data = {};
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) !=
      Gdiplus::Ok) {
    return nullptr;
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  auto entry = std::make_unique<ImageEntry>();
  entry->info.hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (entry->info.hBitmap) {
    entry->info.nX = width;
    entry->info.nY = height;
    for (INT y = 0; y < height; ++y) {
      const auto* from =
          static_cast<const uint32_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride / 4;
      auto* to = static_cast<uint32_t*>(bits) + static_cast<ptrdiff_t>(y) * width;
      memcpy(to, from, static_cast<size_t>(width) * 4);
      for (INT x = 0; x < width && !entry->info.bAlpha; ++x) {
        entry->info.bAlpha = (to[x] >> 24) != 0xFF;
      }
    }
  }
  bitmap->UnlockBits(&data);
  if (!entry->info.hBitmap) return nullptr;
  return entry;
}

}  // namespace

struct CPaintManagerUI::Impl {
  HWND hwnd = nullptr;
  HDC measure_dc = nullptr;
  HWND tooltip = nullptr;
  bool tooltip_added = false;

  CControlUI* root = nullptr;
  CControlUI* focus = nullptr;
  CControlUI* hover = nullptr;
  CControlUI* click = nullptr;
  POINT mouse = {-1, -1};
  bool mouse_tracking = false;
  bool update_needed = false;
  bool first_layout = true;

  int dispatch_depth = 0;
  std::vector<CControlUI*> delayed_cleanup;
  std::deque<TNotifyUI> async_notifications;
  bool async_posted = false;

  std::vector<TimerEntry> timers;
  UINT_PTR next_timer_id = 0x1000;
  std::vector<INotifyUI*> notifiers;
  std::vector<IMessageFilterUI*> pre_filters;
  std::vector<IMessageFilterUI*> filters;
  std::map<std::wstring, std::vector<CControlUI*>> option_groups;

  std::vector<FontEntry> fonts;
  HFONT default_font = nullptr;   // a <Font default="true">, one of `fonts`
  HFONT fallback_font = nullptr;  // made from the system's GUI font when needed
  std::map<std::wstring, std::unique_ptr<ImageEntry>> images;  // null: unreadable
  std::map<std::wstring, std::wstring> default_attributes;
  CPaintManagerUI* parent_resource = nullptr;

  RECT caption = {};
  RECT sizebox = {};
  SIZE min_info = {};
  SIZE max_info = {};
  DWORD default_font_color = 0xFF000000;
  DWORD default_disabled_color = 0xFFA7A6AA;

  HDC offscreen_dc = nullptr;
  HBITMAP offscreen_bitmap = nullptr;
  HGDIOBJ offscreen_old_bitmap = nullptr;
  SIZE offscreen_size = {};

  void FreeOffscreen() {
    if (!offscreen_dc) return;
    ::SelectObject(offscreen_dc, offscreen_old_bitmap);
    ::DeleteObject(offscreen_bitmap);
    ::DeleteDC(offscreen_dc);
    offscreen_dc = nullptr;
    offscreen_bitmap = nullptr;
    offscreen_size = SIZE{};
  }

  HDC Offscreen(int cx, int cy) {
    if (offscreen_dc && offscreen_size.cx == cx && offscreen_size.cy == cy) return offscreen_dc;
    FreeOffscreen();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    offscreen_dc = ::CreateCompatibleDC(nullptr);
    offscreen_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    offscreen_old_bitmap = ::SelectObject(offscreen_dc, offscreen_bitmap);
    offscreen_size = SIZE{cx, cy};
    return offscreen_dc;
  }
};

// Marks the handling of one message or notification: removed controls are deleted
// only once the outermost handling is over, so no handler up the stack loses its
// control under it.
class CPaintManagerUI::DispatchScope {
 public:
  explicit DispatchScope(CPaintManagerUI* manager) : manager_(manager) {
    ++manager_->m_pImpl->dispatch_depth;
  }
  ~DispatchScope() {
    if (--manager_->m_pImpl->dispatch_depth == 0) manager_->FlushDelayedCleanup();
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  CPaintManagerUI* manager_;
};

CPaintManagerUI::CPaintManagerUI() : m_pImpl(new Impl) {
  m_pImpl->measure_dc = ::CreateCompatibleDC(nullptr);
  LiveManagers().push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
  auto& managers = LiveManagers();
  managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
  Impl& d = *m_pImpl;
  RemoveAllTimers();
  if (d.root) d.delayed_cleanup.push_back(d.root);
  d.root = nullptr;
  d.dispatch_depth = 0;
  FlushDelayedCleanup();
  if (d.tooltip && ::IsWindow(d.tooltip)) ::DestroyWindow(d.tooltip);
  for (const FontEntry& entry : d.fonts) ::DeleteObject(entry.font);
  if (d.fallback_font) ::DeleteObject(d.fallback_font);
  d.images.clear();
  d.FreeOffscreen();
  ::DeleteDC(d.measure_dc);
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
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

bool CPaintManagerUI::TranslateMessage(const LPMSG pMsg) {
  const std::vector<CPaintManagerUI*> managers(LiveManagers());
  for (CPaintManagerUI* manager : managers) {
    if (!Contains(LiveManagers(), manager)) continue;
    HWND hwnd = manager->m_pImpl->hwnd;
    if (!hwnd || (pMsg->hwnd != hwnd && !::IsChild(hwnd, pMsg->hwnd))) continue;
    LRESULT result = 0;
    return manager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, result);
  }
  return false;
}

void CPaintManagerUI::DeletePtr(void* ptr) {
  ::operator delete(ptr);
}

// --- The window ----------------------------------------------------------------------

void CPaintManagerUI::Init(HWND hWnd) {
  Impl& d = *m_pImpl;
  if (d.hwnd == hWnd) return;
  if (d.hwnd) Detach();
  d.hwnd = hWnd;
  d.first_layout = true;
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
}

HWND CPaintManagerUI::GetPaintWindow() const {
  return m_pImpl->hwnd;
}
HWND CPaintManagerUI::GetTooltipWindow() const {
  return m_pImpl->tooltip;
}
HDC CPaintManagerUI::GetPaintDC() const {
  return m_pImpl->measure_dc;
}
POINT CPaintManagerUI::GetMousePos() const {
  return m_pImpl->mouse;
}

SIZE CPaintManagerUI::GetClientSize() const {
  RECT rc = {};
  if (m_pImpl->hwnd) ::GetClientRect(m_pImpl->hwnd, &rc);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
  Impl& d = *m_pImpl;
  if (d.root || !d.hwnd) return;
  ::SetWindowPos(d.hwnd, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

RECT CPaintManagerUI::GetCaptionRect() const {
  return m_pImpl->caption;
}
void CPaintManagerUI::SetCaptionRect(const RECT& rcCaption) {
  m_pImpl->caption = rcCaption;
}
RECT CPaintManagerUI::GetSizeBox() const {
  return m_pImpl->sizebox;
}
void CPaintManagerUI::SetSizeBox(const RECT& rcSizeBox) {
  m_pImpl->sizebox = rcSizeBox;
}
SIZE CPaintManagerUI::GetMinInfo() const {
  return m_pImpl->min_info;
}
void CPaintManagerUI::SetMinInfo(int cx, int cy) {
  m_pImpl->min_info = SIZE{cx, cy};
}
SIZE CPaintManagerUI::GetMaxInfo() const {
  return m_pImpl->max_info;
}
void CPaintManagerUI::SetMaxInfo(int cx, int cy) {
  m_pImpl->max_info = SIZE{cx, cy};
}
void CPaintManagerUI::UseParentResource(CPaintManagerUI* pParent) {
  m_pImpl->parent_resource = pParent == this ? nullptr : pParent;
}
CPaintManagerUI* CPaintManagerUI::GetParentResource() const {
  return m_pImpl->parent_resource;
}

// --- Fonts, colours, images, default attributes --------------------------------------

DWORD CPaintManagerUI::GetDefaultFontColor() const {
  return m_pImpl->default_font_color;
}
void CPaintManagerUI::SetDefaultFontColor(DWORD dwColor) {
  m_pImpl->default_font_color = dwColor;
}
DWORD CPaintManagerUI::GetDefaultDisabledColor() const {
  return m_pImpl->default_disabled_color;
}
void CPaintManagerUI::SetDefaultDisabledColor(DWORD dwColor) {
  m_pImpl->default_disabled_color = dwColor;
}

HFONT CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline,
                               bool bItalic, bool bDefault) {
  LOGFONTW font = {};
  font.lfHeight = -std::max(1, nSize);
  font.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
  font.lfUnderline = bUnderline;
  font.lfItalic = bItalic;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = ANTIALIASED_QUALITY;
  wcsncpy_s(font.lfFaceName, pStrFontName ? pStrFontName : L"", _TRUNCATE);
  HFONT handle = ::CreateFontIndirectW(&font);
  if (!handle) return nullptr;
  Impl& d = *m_pImpl;
  for (FontEntry& entry : d.fonts) {
    if (entry.id == id) {
      if (d.default_font == entry.font) d.default_font = handle;
      ::DeleteObject(entry.font);
      entry.font = handle;
      if (bDefault) d.default_font = handle;
      return handle;
    }
  }
  d.fonts.push_back(FontEntry{id, handle});
  if (bDefault) d.default_font = handle;
  return handle;
}

HFONT CPaintManagerUI::GetFont(int id) const {
  for (const CPaintManagerUI* pm = this; pm; pm = pm->m_pImpl->parent_resource) {
    for (const FontEntry& entry : pm->m_pImpl->fonts) {
      if (entry.id == id) return entry.font;
    }
  }
  for (const CPaintManagerUI* pm = this; pm; pm = pm->m_pImpl->parent_resource) {
    if (pm->m_pImpl->default_font) return pm->m_pImpl->default_font;
  }
  Impl& d = *m_pImpl;
  if (!d.fallback_font) {
    LOGFONTW font = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfHeight = -12;
    font.lfQuality = ANTIALIASED_QUALITY;
    d.fallback_font = ::CreateFontIndirectW(&font);
  }
  return d.fallback_font;
}

const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR bitmap) {
  Impl& d = *m_pImpl;
  if (d.parent_resource) return d.parent_resource->GetImage(bitmap);
  if (!bitmap || !*bitmap) return nullptr;
  const std::wstring key = LowerCase(bitmap);
  const auto found = d.images.find(key);
  if (found != d.images.end()) return found->second ? &found->second->info : nullptr;
  std::vector<uint8_t> bytes;
  std::wstring error;
  std::unique_ptr<ImageEntry> decoded;
  if (ResourceStore::Instance().Read(bitmap, &bytes, &error)) {
    decoded = DecodeImage(bytes);
    if (!decoded) error = std::wstring(bitmap) + L": not an image";
  }
  if (!decoded) ::OutputDebugStringW((L"DuiLib: cannot load image " + error + L"\n").c_str());
  std::unique_ptr<ImageEntry>& slot = d.images[key];  // failures are remembered too
  slot = std::move(decoded);
  return slot ? &slot->info : nullptr;
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR pStrControlName,
                                              LPCTSTR pStrControlAttrList) {
  m_pImpl->default_attributes[LowerCase(pStrControlName)] =
      pStrControlAttrList ? pStrControlAttrList : L"";
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR pStrControlName) const {
  const std::wstring key = LowerCase(pStrControlName);
  for (const CPaintManagerUI* pm = this; pm; pm = pm->m_pImpl->parent_resource) {
    const auto found = pm->m_pImpl->default_attributes.find(key);
    if (found != pm->m_pImpl->default_attributes.end()) return found->second.c_str();
  }
  return nullptr;
}

// --- The control tree ------------------------------------------------------------------

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
  Impl& d = *m_pImpl;
  if (!d.hwnd || !pControl) return false;
  if (d.root) {
    CControlUI* old = d.root;
    d.root = nullptr;
    ReapObjects(old);
    AddDelayedCleanup(old);
  }
  d.focus = d.hover = d.click = nullptr;
  d.root = pControl;
  d.first_layout = true;
  InitControls(pControl, nullptr);
  NeedUpdate();
  return true;
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent) {
  if (!pControl) return false;
  pControl->SetManager(this, pParent ? pParent : pControl->GetParent(), true);
  return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
  if (!pControl) return;
  Impl& d = *m_pImpl;
  std::vector<CControlUI*> subtree;
  pControl->FindControl(CollectAll, &subtree, UIFIND_ALL);
  for (CControlUI* control : subtree) {
    if (d.focus == control) d.focus = nullptr;
    if (d.click == control) d.click = nullptr;
    if (d.hover == control) {
      d.hover = nullptr;
      UpdateTooltip(false);
    }
    KillTimer(control);
    d.async_notifications.erase(
        std::remove_if(d.async_notifications.begin(), d.async_notifications.end(),
                       [control](const TNotifyUI& msg) { return msg.pSender == control; }),
        d.async_notifications.end());
    for (auto group = d.option_groups.begin(); group != d.option_groups.end();) {
      auto& members = group->second;
      members.erase(std::remove(members.begin(), members.end(), control), members.end());
      group = members.empty() ? d.option_groups.erase(group) : std::next(group);
    }
  }
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* pControl) {
  if (!pControl) return;
  Impl& d = *m_pImpl;
  d.delayed_cleanup.push_back(pControl);
  if (d.dispatch_depth == 0) FlushDelayedCleanup();
}

void CPaintManagerUI::FlushDelayedCleanup() {
  Impl& d = *m_pImpl;
  while (!d.delayed_cleanup.empty()) {
    std::vector<CControlUI*> doomed;
    doomed.swap(d.delayed_cleanup);
    for (CControlUI* control : doomed) delete control;
  }
}

CControlUI* CPaintManagerUI::GetRoot() const {
  return m_pImpl->root;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  return FindSubControlByPoint(m_pImpl->root, pt);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
  return FindSubControlByName(m_pImpl->root, pstrName);
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* pParent, POINT pt) const {
  if (!pParent) return nullptr;
  return pParent->FindControl(FindAny, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const {
  if (!pParent || !pstrName || !*pstrName) return nullptr;
  return pParent->FindControl(FindByName, const_cast<LPTSTR>(pstrName),
                              UIFIND_ALL | UIFIND_ME_FIRST);
}

bool CPaintManagerUI::AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
  if (!pStrGroupName || !*pStrGroupName || !pControl) return false;
  auto& members = m_pImpl->option_groups[pStrGroupName];
  if (Contains(members, pControl)) return false;
  members.push_back(pControl);
  return true;
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR pStrGroupName) const {
  if (!pStrGroupName) return nullptr;
  const auto found = m_pImpl->option_groups.find(pStrGroupName);
  return found == m_pImpl->option_groups.end() ? nullptr : &found->second;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
  if (!pStrGroupName) return;
  const auto found = m_pImpl->option_groups.find(pStrGroupName);
  if (found == m_pImpl->option_groups.end()) return;
  auto& members = found->second;
  members.erase(std::remove(members.begin(), members.end(), pControl), members.end());
  if (members.empty()) m_pImpl->option_groups.erase(found);
}

// --- Layout and painting -------------------------------------------------------------

void CPaintManagerUI::NeedUpdate() {
  m_pImpl->update_needed = true;
  if (m_pImpl->hwnd) ::InvalidateRect(m_pImpl->hwnd, nullptr, FALSE);
}

bool CPaintManagerUI::IsUpdateNeeded() const {
  return m_pImpl->update_needed;
}

void CPaintManagerUI::Invalidate() {
  if (m_pImpl->hwnd) ::InvalidateRect(m_pImpl->hwnd, nullptr, FALSE);
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
  if (m_pImpl->hwnd) ::InvalidateRect(m_pImpl->hwnd, &rcItem, FALSE);
}

void CPaintManagerUI::UpdateLayout() {
  Impl& d = *m_pImpl;
  if (!d.root || !d.hwnd) return;
  RECT client;
  ::GetClientRect(d.hwnd, &client);
  if (::IsRectEmpty(&client)) return;  // minimised or not sized yet: later
  d.update_needed = false;
  d.root->SetPos(client, false);
  ::InvalidateRect(d.hwnd, nullptr, FALSE);
  if (d.first_layout && d.root) {
    d.first_layout = false;
    SendNotify(d.root, DUI_MSGTYPE_WINDOWINIT);
  }
}

void CPaintManagerUI::Paint(HDC hDC, const RECT& rcPaint) {
  Impl& d = *m_pImpl;
  HBRUSH window = ::GetSysColorBrush(COLOR_WINDOW);
  ::FillRect(hDC, &rcPaint, window);
  if (!d.root) return;
  const int saved = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, rcPaint.left, rcPaint.top, rcPaint.right, rcPaint.bottom);
  d.root->DoPaint(hDC, rcPaint, nullptr);
  ::RestoreDC(hDC, saved);
}

void CPaintManagerUI::OnPaintMessage() {
  Impl& d = *m_pImpl;
  if (d.update_needed) UpdateLayout();
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(d.hwnd, &ps);
  if (dc && !::IsRectEmpty(&ps.rcPaint)) {
    RECT client;
    ::GetClientRect(d.hwnd, &client);
    // Painted off screen first, so the window never shows a half-drawn tree.
    HDC offscreen = d.Offscreen(std::max(1L, client.right), std::max(1L, client.bottom));
    Paint(offscreen, ps.rcPaint);
    ::BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, offscreen, ps.rcPaint.left, ps.rcPaint.top,
             SRCCOPY);
  }
  ::EndPaint(d.hwnd, &ps);
}

// --- Focus, capture, timers ----------------------------------------------------------

CControlUI* CPaintManagerUI::GetFocus() const {
  return m_pImpl->focus;
}

void CPaintManagerUI::SetFocus(CControlUI* pControl, bool bFocusWnd) {
  Impl& d = *m_pImpl;
  if (bFocusWnd && d.hwnd && ::GetFocus() != d.hwnd) ::SetFocus(d.hwnd);
  if (pControl == d.focus) return;
  CControlUI* old = d.focus;
  d.focus = nullptr;
  if (old) SendEvent(old, UIEVENT_KILLFOCUS);
  if (pControl && pControl->GetManager() == this && pControl->IsVisible() &&
      pControl->IsEnabled() && !d.focus) {
    d.focus = pControl;
    SendEvent(pControl, UIEVENT_SETFOCUS);
  }
}

CControlUI* CPaintManagerUI::GetHotControl() const {
  return m_pImpl->hover;
}

void CPaintManagerUI::SetHotControl(CControlUI* pControl) {
  Impl& d = *m_pImpl;
  if (pControl == d.hover) return;
  CControlUI* old = d.hover;
  d.hover = pControl;
  if (old) SendEvent(old, UIEVENT_MOUSELEAVE);
  if (pControl && d.hover == pControl) SendEvent(pControl, UIEVENT_MOUSEENTER);
}

bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse) {
  Impl& d = *m_pImpl;
  if (!d.hwnd || !pControl) return false;
  for (const TimerEntry& timer : d.timers) {
    if (timer.control == pControl && timer.local_id == nTimerID) {
      return ::SetTimer(d.hwnd, timer.window_id, uElapse, nullptr) != 0;  // restarts it
    }
  }
  const UINT_PTR window_id = d.next_timer_id++;
  if (!::SetTimer(d.hwnd, window_id, uElapse, nullptr)) return false;
  d.timers.push_back(TimerEntry{pControl, nTimerID, window_id});
  return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID) {
  Impl& d = *m_pImpl;
  for (auto timer = d.timers.begin(); timer != d.timers.end(); ++timer) {
    if (timer->control == pControl && timer->local_id == nTimerID) {
      if (d.hwnd) ::KillTimer(d.hwnd, timer->window_id);
      d.timers.erase(timer);
      return true;
    }
  }
  return false;
}

void CPaintManagerUI::KillTimer(CControlUI* pControl) {
  Impl& d = *m_pImpl;
  for (auto timer = d.timers.begin(); timer != d.timers.end();) {
    if (timer->control == pControl) {
      if (d.hwnd) ::KillTimer(d.hwnd, timer->window_id);
      timer = d.timers.erase(timer);
    } else {
      ++timer;
    }
  }
}

void CPaintManagerUI::RemoveAllTimers() {
  Impl& d = *m_pImpl;
  if (d.hwnd) {
    for (const TimerEntry& timer : d.timers) ::KillTimer(d.hwnd, timer.window_id);
  }
  d.timers.clear();
}

void CPaintManagerUI::SetCapture() {
  if (m_pImpl->hwnd) ::SetCapture(m_pImpl->hwnd);
}

void CPaintManagerUI::ReleaseCapture() {
  if (IsCaptured()) ::ReleaseCapture();
}

bool CPaintManagerUI::IsCaptured() const {
  return m_pImpl->hwnd && ::GetCapture() == m_pImpl->hwnd;
}

// --- Notifications and filters -------------------------------------------------------

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) {
  if (!pNotifier || Contains(m_pImpl->notifiers, pNotifier)) return false;
  m_pImpl->notifiers.push_back(pNotifier);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) {
  auto& list = m_pImpl->notifiers;
  const auto found = std::find(list.begin(), list.end(), pNotifier);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

void CPaintManagerUI::NotifyListeners(TNotifyUI& msg) {
  const std::vector<INotifyUI*> notifiers(m_pImpl->notifiers);
  for (INotifyUI* notifier : notifiers) {
    // A notifier may remove others (or the window may go away) meanwhile.
    if (Contains(m_pImpl->notifiers, notifier)) notifier->Notify(msg);
  }
}

void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool bAsync) {
  Impl& d = *m_pImpl;
  Msg.ptMouse = d.mouse;
  Msg.dwTimestamp = ::GetTickCount();
  if (bAsync) {
    if (!d.hwnd) return;
    d.async_notifications.push_back(Msg);
    if (!d.async_posted) {
      d.async_posted = ::PostMessageW(d.hwnd, AsyncWorkMessage(), 0, 0) != FALSE;
    }
    return;
  }
  DispatchScope scope(this);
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

void CPaintManagerUI::FlushAsyncNotifications() {
  Impl& d = *m_pImpl;
  d.async_posted = false;
  while (!d.async_notifications.empty() && d.hwnd) {
    TNotifyUI msg = d.async_notifications.front();
    d.async_notifications.pop_front();
    if (msg.pSender && msg.pSender->OnNotify) msg.pSender->OnNotify(&msg);
    NotifyListeners(msg);
  }
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) {
  if (!pFilter || Contains(m_pImpl->pre_filters, pFilter)) return false;
  m_pImpl->pre_filters.push_back(pFilter);
  return true;
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
  auto& list = m_pImpl->pre_filters;
  const auto found = std::find(list.begin(), list.end(), pFilter);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
  if (!pFilter || Contains(m_pImpl->filters, pFilter)) return false;
  m_pImpl->filters.push_back(pFilter);
  return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
  auto& list = m_pImpl->filters;
  const auto found = std::find(list.begin(), list.end(), pFilter);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  DispatchScope scope(this);
  const std::vector<IMessageFilterUI*> filters(m_pImpl->pre_filters);
  for (IMessageFilterUI* filter : filters) {
    if (!Contains(m_pImpl->pre_filters, filter)) continue;
    bool handled = false;
    const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
    if (handled) {
      lRes = result;
      return true;
    }
  }
  return false;
}

void CPaintManagerUI::SendEvent(CControlUI* pControl, int type, WPARAM wParam, LPARAM lParam) {
  TEventUI event = {};
  event.Type = type;
  event.pSender = pControl;
  event.dwTimestamp = ::GetTickCount();
  event.ptMouse = m_pImpl->mouse;
  event.chKey = static_cast<TCHAR>(wParam);
  event.wKeyState = static_cast<WORD>((::GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0) |
                                      (::GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0));
  event.wParam = wParam;
  event.lParam = lParam;
  pControl->Event(event);
}

void CPaintManagerUI::UpdateTooltip(bool bShow) {
  Impl& d = *m_pImpl;
  TOOLINFOW info = {};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  info.hwnd = d.hwnd;
  info.uId = 1;
  if (!bShow) {
    if (d.tooltip && d.tooltip_added)
      ::SendMessageW(d.tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    return;
  }
  if (!d.hover || !d.hwnd) return;
  const CDuiString text = d.hover->GetToolTip();
  if (text.IsEmpty()) return;
  if (!d.tooltip) {
    d.tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, d.hwnd, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (!d.tooltip) return;
    ::SendMessageW(d.tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  info.rect = d.hover->GetPos();
  info.lpszText = const_cast<LPWSTR>(text.GetData());
  if (!d.tooltip_added) {
    d.tooltip_added = ::SendMessageW(d.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  } else {
    ::SendMessageW(d.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  }
  POINT at = d.mouse;
  ::ClientToScreen(d.hwnd, &at);
  ::SendMessageW(d.tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x + 12, at.y + 20));
  ::SendMessageW(d.tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

void CPaintManagerUI::Detach() {
  Impl& d = *m_pImpl;
  RemoveAllTimers();
  d.tooltip = nullptr;  // owned by the window, destroyed with it
  d.tooltip_added = false;
  d.async_notifications.clear();
  d.async_posted = false;
  d.notifiers.clear();
  d.pre_filters.clear();
  d.filters.clear();
  d.focus = d.hover = d.click = nullptr;
  d.mouse_tracking = false;
  d.update_needed = false;
  d.first_layout = true;
  d.FreeOffscreen();
  d.hwnd = nullptr;
  if (d.root) {
    d.delayed_cleanup.push_back(d.root);
    d.root = nullptr;
  }
  if (d.dispatch_depth == 0) FlushDelayedCleanup();
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  Impl& d = *m_pImpl;
  if (!d.hwnd) return false;
  DispatchScope scope(this);
  {
    const std::vector<IMessageFilterUI*> filters(d.filters);
    for (IMessageFilterUI* filter : filters) {
      if (!Contains(d.filters, filter)) continue;
      bool handled = false;
      const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
      if (handled) {
        lRes = result;
        return true;
      }
    }
  }
  if (uMsg == AsyncWorkMessage()) {
    FlushAsyncNotifications();
    lRes = 0;
    return true;
  }
  switch (uMsg) {
    case WM_ERASEBKGND:
      lRes = 1;
      return true;
    case WM_PAINT:
      OnPaintMessage();
      lRes = 0;
      return true;
    case WM_PRINTCLIENT: {
      if (d.update_needed) UpdateLayout();
      RECT client;
      ::GetClientRect(d.hwnd, &client);
      Paint(reinterpret_cast<HDC>(wParam), client);
      lRes = 0;
      return true;
    }
    case WM_SIZE:
      if (d.root && wParam != SIZE_MINIMIZED) {
        d.update_needed = true;
        UpdateLayout();
      }
      lRes = 0;
      return true;
    case WM_GETMINMAXINFO: {
      MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
      MONITORINFO monitor = {};
      monitor.cbSize = sizeof(monitor);
      if (::GetMonitorInfoW(::MonitorFromWindow(d.hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // Maximised, a frameless skin covers the work area, not the task bar.
        info->ptMaxPosition.x = monitor.rcWork.left - monitor.rcMonitor.left;
        info->ptMaxPosition.y = monitor.rcWork.top - monitor.rcMonitor.top;
        info->ptMaxSize.x = monitor.rcWork.right - monitor.rcWork.left;
        info->ptMaxSize.y = monitor.rcWork.bottom - monitor.rcWork.top;
      }
      if (d.min_info.cx > 0) info->ptMinTrackSize.x = d.min_info.cx;
      if (d.min_info.cy > 0) info->ptMinTrackSize.y = d.min_info.cy;
      if (d.max_info.cx > 0) info->ptMaxTrackSize.x = d.max_info.cx;
      if (d.max_info.cy > 0) info->ptMaxTrackSize.y = d.max_info.cy;
      lRes = 0;
      return true;
    }
    case WM_TIMER:
      for (const TimerEntry& timer : d.timers) {
        if (timer.window_id == wParam) {
          SendEvent(timer.control, UIEVENT_TIMER, timer.local_id, lParam);
          lRes = 0;
          return true;
        }
      }
      return false;
    case WM_MOUSEMOVE: {
      d.mouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (!d.mouse_tracking) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, d.hwnd, HOVER_DEFAULT};
        d.mouse_tracking = ::TrackMouseEvent(&track) != FALSE;
      }
      CControlUI* target = FindControl(d.mouse);
      if (target != d.hover) {
        UpdateTooltip(false);
        SetHotControl(target);
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER, d.hwnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);  // hover again over the new control
      }
      CControlUI* receiver = d.click ? d.click : d.hover;
      if (receiver) SendEvent(receiver, UIEVENT_MOUSEMOVE, wParam, lParam);
      lRes = 0;
      return true;
    }
    case WM_MOUSEHOVER:
      d.mouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (d.hover) {
        UpdateTooltip(true);
        if (d.hover) SendEvent(d.hover, UIEVENT_MOUSEHOVER, wParam, lParam);
      }
      lRes = 0;
      return true;
    case WM_MOUSELEAVE:
      d.mouse_tracking = false;
      UpdateTooltip(false);
      if (!d.click) SetHotControl(nullptr);
      lRes = 0;
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      d.mouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UpdateTooltip(false);
      CControlUI* target = FindControl(d.mouse);
      if (!target) {
        SetFocus(nullptr);
        return false;
      }
      d.click = target;
      ::SetCapture(d.hwnd);
      SetFocus((target->GetControlFlags() & UIFLAG_TABSTOP) ? target : nullptr);
      if (d.click == target) {
        SendEvent(target, uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, wParam,
                  lParam);
      }
      lRes = 0;
      return true;
    }
    case WM_LBUTTONUP: {
      d.mouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      CControlUI* target = d.click;
      d.click = nullptr;
      if (::GetCapture() == d.hwnd) ::ReleaseCapture();
      if (!target) return false;
      SendEvent(target, UIEVENT_BUTTONUP, wParam, lParam);
      lRes = 0;
      return true;
    }
    case WM_RBUTTONDOWN: {
      d.mouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (CControlUI* target = FindControl(d.mouse)) {
        SendEvent(target, UIEVENT_RBUTTONDOWN, wParam, lParam);
      }
      return false;
    }
    case WM_MOUSEWHEEL: {
      POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ScreenToClient(d.hwnd, &pt);
      d.mouse = pt;
      CControlUI* target = FindControl(pt);
      if (!target) return false;
      SendEvent(target, UIEVENT_SCROLLWHEEL, wParam, lParam);
      lRes = 0;
      return true;
    }
    case WM_SETCURSOR: {
      if (LOWORD(lParam) != HTCLIENT) return false;
      POINT pt;
      ::GetCursorPos(&pt);
      ::ScreenToClient(d.hwnd, &pt);
      CControlUI* target = FindControl(pt);
      if (target && (target->GetControlFlags() & UIFLAG_SETCURSOR)) {
        SendEvent(target, UIEVENT_SETCURSOR, wParam, lParam);
      } else {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      }
      lRes = TRUE;
      return true;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      if (!d.focus) return false;
      SendEvent(d.focus,
                uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN
                : uMsg == WM_KEYUP ? UIEVENT_KEYUP
                                   : UIEVENT_CHAR,
                wParam, lParam);
      lRes = 0;
      return true;
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HWND child = reinterpret_cast<HWND>(lParam);
      if (!child || !::GetPropW(child, kHostedControlProperty)) return false;
      lRes = ::SendMessageW(child, kReflectedMessageBase + uMsg, wParam, lParam);
      return true;
    }
    case WM_DESTROY:
      RemoveAllTimers();
      return false;
    case WM_NCDESTROY:
      Detach();
      return false;
    default:
      return false;
  }
}

}  // namespace DuiLib
