/*
 * CContainerUI keeps an ordered list of child controls and builds child management, layout,
 * painting and search on top of CControlUI. AddAt binds a new child to the container's paint
 * manager, or only records the container as its parent when there is none. Removal either detaches
 * a child or, with auto-destroy on, deletes it through the manager's delayed cleanup when a
 * manager is bound. SetPos, DoPaint and FindControl walk the same list: layout and painting go in
 * list order, and searches with UIFIND_TOP_FIRST go in reverse, so later children count as on top.
 * Visibility changes reach children through SetInternVisible.
 */
#include "duilib/container.h"

#include <algorithm>

#include "attribute_parsing.h"

namespace DuiLib {
namespace {

// Search callback for FindControl: it returns the control whose name equals the string passed
// through pData, and null otherwise, which lets the walk go on.
CControlUI* CALLBACK FindByName(CControlUI* pControl, LPVOID pData) {
  return pControl->GetName() == static_cast<LPCTSTR>(pData) ? pControl : nullptr;
}

}  // namespace

CContainerUI::CContainerUI()
    : m_rcInset(), m_iChildPadding(0), m_bAutoDestroy(true), m_bMouseChildEnabled(true) {}

// Children are deleted here directly only when auto-destroy is on; otherwise whoever turned it off
// still owns them.
CContainerUI::~CContainerUI() {
  if (m_bAutoDestroy) {
    for (CControlUI* item : m_items) delete item;
  }
  m_items.clear();
}

LPCTSTR CContainerUI::GetClass() const {
  return _T("ContainerUI");
}

LPVOID CContainerUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Container"))) return this;
  // The static_cast moves the pointer to the IContainerUI base, so a caller asking for
  // "IContainer" gets a pointer usable as that interface.
  if (EqualsNoCase(pstrName, _T("IContainer"))) return static_cast<IContainerUI*>(this);
  return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
  // Out-of-range indexes give null, e.g. index 3 with three children.
  return iIndex >= 0 && iIndex < GetCount() ? m_items[iIndex] : nullptr;
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
  const auto found = std::find(m_items.begin(), m_items.end(), pControl);
  return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

// The target must be an existing slot. For [A,B,C], moving A to 2 erases it to give [B,C], then
// inserts at 2 (now the end) to give [B,C,A].
bool CContainerUI::SetItemIndex(CControlUI* pControl, int iNewIndex) {
  const int index = GetItemIndex(pControl);
  if (index < 0 || iNewIndex < 0 || iNewIndex >= GetCount()) return false;
  m_items.erase(m_items.begin() + index);
  m_items.insert(m_items.begin() + iNewIndex, pControl);
  NeedUpdate();
  return true;
}

int CContainerUI::GetCount() const {
  return static_cast<int>(m_items.size());
}

bool CContainerUI::Add(CControlUI* pControl) {
  return AddAt(pControl, GetCount());
}

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
  // Null, an index past the end (GetCount() itself means append) and a control already in this
  // list are all rejected, so no child appears twice.
  if (!pControl || iIndex < 0 || iIndex > GetCount() || GetItemIndex(pControl) >= 0) return false;
  m_items.insert(m_items.begin() + iIndex, pControl);
  // The child takes the container's effective visibility, so adding to a hidden container hides
  // it.
  pControl->SetInternVisible(IsVisible());
  // With a manager, InitControls binds the child's subtree with this container as parent and runs
  // Init. Without one, only the parent is set and Init waits until the container itself gets a
  // manager with bInit.
  if (m_pManager) {
    m_pManager->InitControls(pControl, this);
  } else {
    pControl->SetManager(nullptr, this, false);
  }
  NeedUpdate();
  return true;
}

void CContainerUI::Detach(CControlUI* pControl) {
  // ReapObjects clears the manager's focus, hover, click, timers, queued notifications and
  // option-group entries for the subtree while it is still bound.
  if (m_pManager) m_pManager->ReapObjects(pControl);
  pControl->SetManager(nullptr, nullptr, false);
}

void CContainerUI::Dispose(CControlUI* pControl) {
  CPaintManagerUI* manager = m_pManager;
  Detach(pControl);
  // With auto-destroy off, the control is only detached and the caller keeps ownership.
  if (!m_bAutoDestroy) return;
  // AddDelayedCleanup deletes at once unless the manager is dispatching, in which case deletion
  // waits for the flush.
  if (manager) {
    manager->AddDelayedCleanup(pControl);
  } else {
    delete pControl;
  }
}

bool CContainerUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
  const int index = GetItemIndex(pControl);
  if (index < 0) return false;
  // The child leaves m_items before it is detached or disposed, so the list never holds a deleted
  // pointer.
  m_items.erase(m_items.begin() + index);
  if (bDoNotDestroy) {
    Detach(pControl);
  } else {
    Dispose(pControl);
  }
  NeedUpdate();
  return true;
}

bool CContainerUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
  CControlUI* item = GetItemAt(iIndex);
  // An invalid index short-circuits to false without touching the list.
  return item && Remove(item, bDoNotDestroy);
}

void CContainerUI::RemoveAll() {
  std::vector<CControlUI*> items;
  // Swapping empties m_items before any child is disposed, so nothing can reach the list being
  // torn down. Every child is disposed; there is no keep-alive option here.
  items.swap(m_items);
  for (CControlUI* item : items) Dispose(item);
  NeedUpdate();
}

RECT CContainerUI::GetInset() const {
  return m_rcInset;
}

void CContainerUI::SetInset(RECT rcInset) {
  m_rcInset = rcInset;
  NeedUpdate();
}

int CContainerUI::GetChildPadding() const {
  return m_iChildPadding;
}

void CContainerUI::SetChildPadding(int iPadding) {
  m_iChildPadding = iPadding;
  NeedUpdate();
}

bool CContainerUI::IsAutoDestroy() const {
  return m_bAutoDestroy;
}
void CContainerUI::SetAutoDestroy(bool bAuto) {
  m_bAutoDestroy = bAuto;
}
bool CContainerUI::IsMouseChildEnabled() const {
  return m_bMouseChildEnabled;
}
void CContainerUI::SetMouseChildEnabled(bool bEnable) {
  m_bMouseChildEnabled = bEnable;
}

CControlUI* CContainerUI::FindSubControl(LPCTSTR pstrSubControlName) {
  // Both paths use UIFIND_ME_FIRST, so a container whose own name matches returns itself.
  if (m_pManager) return m_pManager->FindSubControlByName(this, pstrSubControlName);
  return FindControl(FindByName, const_cast<LPTSTR>(pstrSubControlName),
                     UIFIND_ALL | UIFIND_ME_FIRST);
}

void CContainerUI::SetVisible(bool bVisible) {
  // The base call runs first so IsVisible() already reflects the new state. Children get the
  // combined value while their own visible flags stay as they were.
  CControlUI::SetVisible(bVisible);
  for (CControlUI* item : m_items) item->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool bVisible) {
  CControlUI::SetInternVisible(bVisible);
  for (CControlUI* item : m_items) item->SetInternVisible(IsVisible());
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  // Children first, so that a container initialises with initialised children.
  for (CControlUI* item : m_items) item->SetManager(pManager, this, bInit);
  CControlUI::SetManager(pManager, pParent, bInit);
}

// Each side is clamped so the result never has negative size; e.g. a width of 10 with insets 8 and
// 8 gives right equal to left.
RECT CContainerUI::GetInnerRect() const {
  RECT rc = m_rcItem;
  rc.left += m_rcInset.left;
  rc.top += m_rcInset.top;
  rc.right -= m_rcInset.right;
  rc.bottom -= m_rcInset.bottom;
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// Floats are placed from the outer rect, so insets and padding don't apply. A fixed size of 0
// fills the rest: container width 200, x offset 50 and width 0 give cx 150, reaching the right
// edge.
void CContainerUI::SetFloatPos(CControlUI* pControl, bool bNeedInvalidate) {
  const SIZE xy = pControl->GetFixedXY();
  int cx = pControl->GetFixedWidth();
  int cy = pControl->GetFixedHeight();
  if (cx == 0) cx = std::max(0, GetWidth() - static_cast<int>(xy.cx));
  if (cy == 0) cy = std::max(0, GetHeight() - static_cast<int>(xy.cy));
  const RECT rc = {m_rcItem.left + xy.cx, m_rcItem.top + xy.cy, m_rcItem.left + xy.cx + cx,
                   m_rcItem.top + xy.cy + cy};
  pControl->SetPos(rc, bNeedInvalidate);
}

// Each visible non-float child gets the inner rect shrunk by its own padding, and every child
// starts from the same top-left corner, so children overlap. A positive estimated dimension is
// clamped to the child's min and max (max wins if min exceeds it); zero fills. E.g. an estimate of
// 50 with min width 80 gives width 80.
void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT inner = GetInnerRect();
  for (CControlUI* item : m_items) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      SetFloatPos(item, bNeedInvalidate);
      continue;
    }
    const RECT pad = item->GetPadding();
    RECT child = {inner.left + pad.left, inner.top + pad.top, inner.right - pad.right,
                  inner.bottom - pad.bottom};
    const SIZE size = item->EstimateSize(SIZE{child.right - child.left, child.bottom - child.top});
    if (size.cx > 0) {
      child.right =
          child.left + std::min(item->GetMaxWidth(), std::max(item->GetMinWidth(), int(size.cx)));
    }
    if (size.cy > 0) {
      child.bottom =
          child.top + std::min(item->GetMaxHeight(), std::max(item->GetMinHeight(), int(size.cy)));
    }
    item->SetPos(child, bNeedInvalidate);
  }
}

bool CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  RECT dirty, paint;
  // No clip area, or no overlap with this container, returns true so the parent keeps painting
  // siblings.
  if (::GetClipBox(hDC, &dirty) <= NULLREGION || !::IntersectRect(&paint, &dirty, &m_rcItem)) {
    return true;
  }
  // The base returns false when this is pStopControl; then children are skipped and false travels
  // up.
  if (!CControlUI::DoPaint(hDC, rcPaint, pStopControl)) return false;
  const int saved = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, paint.left, paint.top, paint.right, paint.bottom);
  bool go_on = true;
  for (CControlUI* item : m_items) {
    RECT overlap;
    // Invisible children and children outside the painted area are skipped. The clip set above
    // keeps children from drawing outside the container.
    if (!item->IsVisible() || !::IntersectRect(&overlap, &paint, &item->GetPos())) continue;
    // A child that reaches the stop control ends the loop, and false is returned after the DC is
    // restored.
    if (!item->DoPaint(hDC, item->GetPos(), pStopControl)) {
      go_on = false;
      break;
    }
  }
  ::RestoreDC(hDC, saved);
  return go_on;
}

// Only these three names are handled here; any other name goes to the base mapping.
void CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (EqualsNoCase(pstrName, _T("inset"))) {
    SetInset(ParseRect(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("childpadding"))) {
    SetChildPadding(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("mousechild"))) {
    SetMouseChildEnabled(ParseBool(pstrValue));
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
  if ((uFlags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
  if ((uFlags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
  // For hit tests pData must point to a POINT. The container's own mouse flag isn't checked here;
  // the base call does that.
  if ((uFlags & UIFIND_HITTEST) && !::PtInRect(&m_rcItem, *static_cast<const POINT*>(pData))) {
    return nullptr;
  }
  // With ME_FIRST the container is tried before its children; otherwise it is tried last.
  if (uFlags & UIFIND_ME_FIRST) {
    if (CControlUI* found = CControlUI::FindControl(Proc, pData, uFlags)) return found;
  }
  // With mouse-child off, hit tests skip the children, so only the container itself can be hit.
  if (!(uFlags & UIFIND_HITTEST) || m_bMouseChildEnabled) {
    // Hit tests look at the children painted last (on top) first.
    const int count = GetCount();
    const bool top_first = (uFlags & UIFIND_TOP_FIRST) != 0;
    for (int i = 0; i < count; ++i) {
      // With TOP_FIRST and 3 children, the order is index 2, 1, 0.
      CControlUI* item = m_items[top_first ? count - 1 - i : i];
      if (CControlUI* found = item->FindControl(Proc, pData, uFlags)) return found;
    }
  }
  if (!(uFlags & UIFIND_ME_FIRST)) return CControlUI::FindControl(Proc, pData, uFlags);
  return nullptr;
}

}  // namespace DuiLib
