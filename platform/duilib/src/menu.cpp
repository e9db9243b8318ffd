/*
 * Builds popup menus from a skin: CMenuWnd owns a top-most tool window with its own paint manager,
 * and CMenuElementUI is an item button that reports clicks to its window. Every CMenuWnd is listed
 * in a static registry while it exists; items find their window through it by paint manager, and
 * DestroyMenu closes every listed one. On WM_CREATE the skin is built, its root must be a Menu,
 * and the window is sized to the content's natural size inside the monitor's work area. A click
 * posts a heap MenuCmd to the owner window and closes the menu, which deletes itself in
 * OnFinalMessage.
 */
#include "duilib/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "attribute_parsing.h"
#include "duilib/dialog_builder.h"
#include "duilib/render_engine.h"
#include "win/scoped_gdi.h"

namespace DuiLib {
namespace {

// The menus whose windows exist, for DestroyMenu and for items to find their menu.
// UI thread only.
std::vector<CMenuWnd*>& OpenMenus() {
  static std::vector<CMenuWnd*> menus;
  return menus;
}

// The value stored in a check map for a checked item.
const int kCheckedMark = 1;

// Left text padding of an item, where the check tick is drawn.
constexpr int kCheckAreaWidth = 26;
constexpr int kDefaultItemHeight = 28;

}  // namespace

LPCTSTR CMenuUI::GetClass() const {
  return _T("MenuUI");
}

LPVOID CMenuUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Menu"))) return this;
  return CVerticalLayoutUI::GetInterface(pstrName);
}

CMenuElementUI::CMenuElementUI() : m_bChecked(false) {
  m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS;
  // Text starts after the check area, with 12 pixels kept free on the right.
  m_rcTextPadding = RECT{kCheckAreaWidth, 0, 12, 0};
  m_dwHotBkColor = 0xFFDDE8F6;
}

LPCTSTR CMenuElementUI::GetClass() const {
  return _T("MenuElementUI");
}

LPVOID CMenuElementUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("MenuElement"))) return this;
  return CButtonUI::GetInterface(pstrName);
}

// The caller's check map of the menu that owns this item's manager; null outside a menu or when
// none was given.
CStdStringPtrMap* CMenuElementUI::CheckMap() const {
  CMenuWnd* menu = CMenuWnd::FromManager(m_pManager);
  return menu ? menu->m_pCheckInfo : nullptr;
}

bool CMenuElementUI::Activate() {
  // When the base control refuses activation, nothing else happens.
  if (!CControlUI::Activate()) return false;
  CMenuWnd* menu = CMenuWnd::FromManager(m_pManager);
  if (!menu) return CButtonUI::Activate();  // an item outside a menu is a plain button
  menu->OnItemClick(this);
  return true;
}

void CMenuElementUI::DoInit() {
  if (CStdStringPtrMap* checks = CheckMap()) {
    // Only named items read their state from the map, where the name's presence means checked; an
    // unnamed item keeps its current state.
    if (!m_sName.IsEmpty()) m_bChecked = checks->Find(m_sName) != nullptr;
  }
}

SIZE CMenuElementUI::EstimateSize(SIZE /*szAvailable*/) {
  // A fixed width wins; otherwise the width is the text's plus both paddings, e.g. 60-pixel text
  // with the default padding gives 60+26+12 = 98. Height defaults to 28.
  SIZE size = m_cxyFixed;
  if (size.cx == 0 && m_pManager) {
    const SIZE text =
        CRenderEngine::GetTextSize(m_pManager->GetPaintDC(), m_pManager, GetText(), m_iFont);
    size.cx = text.cx + m_rcTextPadding.left + m_rcTextPadding.right;
  }
  if (size.cy == 0) size.cy = kDefaultItemHeight;
  return size;
}

void CMenuElementUI::PaintStatusImage(HDC hDC) {
  CButtonUI::PaintStatusImage(hDC);
  if (!m_bChecked) return;
  // A tick in the middle of the check area.
  const int cx = m_rcItem.left + std::min<int>(kCheckAreaWidth, m_rcTextPadding.left) / 2;
  const int cy = (m_rcItem.top + m_rcItem.bottom) / 2;
  const win::ScopedPen pen(::CreatePen(PS_SOLID, 2, RGB(0x20, 0x20, 0x20)));
  // Declared after the pen, so its destructor runs before the pen's.
  const win::ScopedSelectObject selection(hDC, pen.get());
  const POINT tick[3] = {{cx - 5, cy}, {cx - 1, cy + 4}, {cx + 6, cy - 4}};
  ::Polyline(hDC, tick, 3);
}

void CMenuElementUI::SetChecked(bool bCheck) {
  m_bChecked = bCheck;
  Invalidate();
  CStdStringPtrMap* checks = CheckMap();
  // The map changes only for named items; each entry points at the shared kCheckedMark, so entries
  // are markers, not owned values.
  if (!checks || m_sName.IsEmpty()) return;
  if (bCheck) {
    checks->Set(m_sName, const_cast<int*>(&kCheckedMark));
  } else {
    checks->Remove(m_sName);
  }
}

bool CMenuElementUI::GetChecked() const {
  return m_bChecked;
}

CMenuWnd::CMenuWnd(LPCTSTR xml, POINT point, CPaintManagerUI* pOwnerManager,
                   CStdStringPtrMap* pCheckInfo, DWORD dwAlignment)
    : m_sXml(xml),
      m_ptBase(point),
      m_pOwnerManager(pOwnerManager),
      m_pCheckInfo(pCheckInfo),
      m_dwAlignment(dwAlignment),
      m_pLayout(nullptr) {
  // Listed at construction, so FromManager, IsOpen and DestroyMenu see it even before its window
  // exists; the destructor takes it off the list.
  OpenMenus().push_back(this);
}

CMenuWnd::~CMenuWnd() {
  auto& menus = OpenMenus();
  menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
}

CMenuWnd* CMenuWnd::FromManager(const CPaintManagerUI* pManager) {
  if (!pManager) return nullptr;
  for (CMenuWnd* menu : OpenMenus()) {
    if (&menu->m_pm == pManager) return menu;
  }
  return nullptr;
}

CMenuWnd* CMenuWnd::CreateMenu(CMenuElementUI* pOwner, LPCTSTR xml, POINT point,
                               CPaintManagerUI* pMainPaintManager, CStdStringPtrMap* pMenuCheckInfo,
                               DWORD dwAlignment) {
  // Any owner item means a sub-menu request, which is refused.
  if (pOwner) {
    ::OutputDebugStringW(L"DuiLib: sub-menus are not supported\n");
    return nullptr;
  }
  // Needs skin text and an owner whose window exists, since that window becomes the popup's owner.
  if (!xml || !*xml || !pMainPaintManager || !::IsWindow(pMainPaintManager->GetPaintWindow())) {
    return nullptr;
  }
  CMenuWnd* menu = new CMenuWnd(xml, point, pMainPaintManager, pMenuCheckInfo, dwAlignment);
  // Created with zero size; BuildMenu during WM_CREATE sizes and places it.
  HWND hwnd = menu->Create(pMainPaintManager->GetPaintWindow(), L"", WS_POPUP | WS_CLIPCHILDREN,
                           WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 0, 0, 0, 0);
  if (!hwnd) {
    // A failed WM_CREATE already ended in OnFinalMessage, which deleted the menu.
    auto& menus = OpenMenus();
    if (std::find(menus.begin(), menus.end(), menu) != menus.end()) delete menu;
    return nullptr;
  }
  ::ShowWindow(hwnd, SW_SHOW);
  ::SetForegroundWindow(hwnd);
  ::SetFocus(hwnd);
  // The object deletes itself when its window ends, so the returned pointer is usable only while
  // IsOpen finds it.
  return menu;
}

void CMenuWnd::DestroyMenu() {
  for (CMenuWnd* menu : OpenMenus()) menu->Close();
}

CMenuWnd* CMenuWnd::FromWindow(HWND hWnd) {
  if (!hWnd) return nullptr;
  for (CMenuWnd* menu : OpenMenus()) {
    if (menu->m_hWnd == hWnd) return menu;
  }
  return nullptr;
}

bool CMenuWnd::IsOpen(const CMenuWnd* pMenu) {
  const auto& menus = OpenMenus();
  return pMenu && std::find(menus.begin(), menus.end(), pMenu) != menus.end();
}

CMenuUI* CMenuWnd::GetMenuUI() const {
  return m_pLayout;
}
CPaintManagerUI* CMenuWnd::GetMenuManager() {
  return &m_pm;
}
LPCTSTR CMenuWnd::GetWindowClassName() const {
  return _T("DuiLibMenuWnd");
}

bool CMenuWnd::BuildMenu() {
  m_pm.Init(m_hWnd);
  m_pm.UseParentResource(m_pOwnerManager);
  CDialogBuilder builder;
  CControlUI* root = builder.Create(m_sXml, nullptr, nullptr, &m_pm);
  // GetInterface with Menu gives null for any other root, so a wrong root fails here; WM_CREATE
  // then returns -1 and no window is made.
  m_pLayout = root ? static_cast<CMenuUI*>(root->GetInterface(_T("Menu"))) : nullptr;
  if (!m_pLayout) {
    const std::wstring reason =
        root ? m_sXml.GetData() + std::wstring(L": the root control is not a <Menu>")
             : std::wstring(builder.GetLastErrorMessage());
    ::OutputDebugStringW((L"DuiLib: " + reason + L"\n").c_str());
    // The rejected tree was never attached to the manager, so it is deleted here.
    delete root;
    return false;
  }
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  ResizeMenu();
  return true;
}

// The size a control wants with no room given. Fixed sides win; containers add their visible,
// non-floating children along their direction and take the largest across, plus padding, child
// gaps and inset. For example a vertical menu with two 28-pixel items, child padding 2 and inset 1
// all round is 28+28+2+1+1 = 60 high.
SIZE CMenuWnd::NaturalSize(CControlUI* pControl) {
  const SIZE fixed = {pControl->GetFixedWidth(), pControl->GetFixedHeight()};
  if (fixed.cx > 0 && fixed.cy > 0) return fixed;
  SIZE size = {0, 0};
  if (CContainerUI* container =
          static_cast<CContainerUI*>(pControl->GetInterface(_T("Container")))) {
    const bool row = pControl->GetInterface(_T("HorizontalLayout")) != nullptr;
    const bool column = pControl->GetInterface(_T("VerticalLayout")) != nullptr;
    int shown = 0;
    for (int i = 0; i < container->GetCount(); ++i) {
      CControlUI* item = container->GetItemAt(i);
      if (!item->IsVisible() || item->IsFloat()) continue;
      SIZE part = NaturalSize(item);
      const RECT pad = item->GetPadding();
      part.cx += pad.left + pad.right;
      part.cy += pad.top + pad.bottom;
      size.cx = row ? size.cx + part.cx : std::max(size.cx, part.cx);
      size.cy = column ? size.cy + part.cy : std::max(size.cy, part.cy);
      ++shown;
    }
    if (shown > 1 && row) size.cx += (shown - 1) * container->GetChildPadding();
    if (shown > 1 && column) size.cy += (shown - 1) * container->GetChildPadding();
    const RECT inset = container->GetInset();
    size.cx += inset.left + inset.right;
    size.cy += inset.top + inset.bottom;
  } else {
    // Offered ample room so a control's estimate isn't reduced by the room offered.
    size = pControl->EstimateSize(SIZE{9999, 9999});
    if ((size.cx == 0 || size.cy == 0) && pControl->GetInterface(_T("Label"))) {
      // Texts without a fixed size take what their text needs.
      CLabelUI* label = static_cast<CLabelUI*>(pControl);
      const SIZE text =
          CRenderEngine::GetTextSize(m_pm.GetPaintDC(), &m_pm, label->GetText(), label->GetFont());
      const RECT pad = label->GetTextPadding();
      // Adds 8 pixels beyond the text and its padding on each unset side.
      if (size.cx == 0) size.cx = text.cx + pad.left + pad.right + 8;
      if (size.cy == 0) size.cy = text.cy + pad.top + pad.bottom + 8;
    }
  }
  if (fixed.cx > 0) size.cx = fixed.cx;
  if (fixed.cy > 0) size.cy = fixed.cy;
  return size;
}

void CMenuWnd::ResizeMenu() {
  if (!m_pLayout || !::IsWindow(m_hWnd)) return;
  const SIZE size = NaturalSize(m_pLayout);
  int x = m_ptBase.x, y = m_ptBase.y;
  // Alignment flags make the base point the menu's right or bottom edge; then the menu is pushed
  // inside the work area, the left and top edges winning when it is larger than the area.
  if (m_dwAlignment & eMenuAlignment_Right) x = m_ptBase.x - size.cx;
  if (m_dwAlignment & eMenuAlignment_Bottom) y = m_ptBase.y - size.cy;
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  if (::GetMonitorInfoW(::MonitorFromPoint(m_ptBase, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    x = std::max<int>(work.left, std::min<int>(x, work.right - size.cx));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - size.cy));
  }
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE);
  // Lays the tree out again for the new window size.
  m_pm.NeedUpdate();
}

void CMenuWnd::OnItemClick(CMenuElementUI* pItem) {
  // Strings longer than MenuCmd's buffers are cut, not rejected. Once the post succeeds this code
  // no longer frees the command; only a failed post deletes it here through
  // CPaintManagerUI::DeletePtr.
  MenuCmd* command = static_cast<MenuCmd*>(::operator new(sizeof(MenuCmd)));
  *command = MenuCmd();
  wcsncpy_s(command->szName, pItem->GetName(), _TRUNCATE);
  wcsncpy_s(command->szText, pItem->GetText(), _TRUNCATE);
  wcsncpy_s(command->szUserData, pItem->GetUserData(), _TRUNCATE);
  command->bChecked = pItem->GetChecked();
  HWND owner = m_pOwnerManager ? m_pOwnerManager->GetPaintWindow() : nullptr;
  if (!owner || !::PostMessageW(owner, WM_MENUCLICK, reinterpret_cast<WPARAM>(command), 0)) {
    CPaintManagerUI::DeletePtr(command);
  }
  Close();
}

void CMenuWnd::Notify(TNotifyUI& msg) {
  // Only clicks and value changes are passed to the owner's listeners, and only a click closes the
  // menu.
  const bool click = msg.sType == DUI_MSGTYPE_CLICK;
  if (!click && msg.sType != DUI_MSGTYPE_VALUECHANGED) return;
  if (m_pOwnerManager && m_pOwnerManager->GetPaintWindow()) {
    m_pOwnerManager->NotifyListeners(msg);
  }
  if (click) Close();
}

LRESULT CMenuWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CREATE:
      return BuildMenu() ? 0 : -1;
    // Losing the keyboard to any other window closes the menu.
    case WM_KILLFOCUS:
      Close();
      break;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        Close();
        return 0;
      }
      break;
    case WM_CLOSE: {
      // Give the keyboard back to the owner when the menu had it.
      HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
      if (owner && ::GetFocus() == m_hWnd) ::SetFocus(owner);
      break;
    }
    default:
      break;
  }
  LRESULT result = 0;
  // The menu's own manager sees every message, even those handled above, and only unclaimed ones
  // reach the default window procedure.
  if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CMenuWnd::OnFinalMessage(HWND /*hWnd*/) {
  // Deleting here also takes the menu off the open list, through the destructor.
  delete this;
}

}  // namespace DuiLib
