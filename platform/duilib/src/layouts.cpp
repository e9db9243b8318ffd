#include "duilib/layouts.h"

#include <algorithm>
#include <vector>

#include "attribute_parsing.h"

namespace DuiLib {
namespace {

int Clamp(int value, int low, int high) {
  return std::min(high, std::max(low, value));
}

// The sizes along a layout's axis of its visible, non-floating children, in order.
// Fixed sizes come first; what is left is shared equally by the children that stretch,
// the last of them taking the odd pixels. A stretching child held back by its minimum
// or maximum keeps that size and the others share the rest again.
std::vector<int> ShareAxis(const std::vector<CControlUI*>& items, SIZE available, bool horizontal,
                           int child_padding) {
  struct Slot {
    int size;
    int low;
    int high;
    bool stretch;
  };
  std::vector<Slot> slots;
  int extra = 0;
  for (CControlUI* item : items) {
    if (!item->IsVisible() || item->IsFloat()) continue;
    const SIZE estimate = item->EstimateSize(available);
    const RECT pad = item->GetPadding();
    Slot slot;
    slot.size = horizontal ? estimate.cx : estimate.cy;
    slot.low = horizontal ? item->GetMinWidth() : item->GetMinHeight();
    slot.high = horizontal ? item->GetMaxWidth() : item->GetMaxHeight();
    slot.stretch = slot.size == 0;
    if (!slot.stretch) slot.size = Clamp(slot.size, slot.low, slot.high);
    extra += horizontal ? pad.left + pad.right : pad.top + pad.bottom;
    slots.push_back(slot);
  }
  if (slots.size() > 1) extra += static_cast<int>(slots.size() - 1) * child_padding;
  const int length = horizontal ? available.cx : available.cy;
  for (bool settled = false; !settled;) {
    int fixed = extra, stretching = 0;
    for (const Slot& slot : slots) {
      if (slot.stretch) {
        ++stretching;
      } else {
        fixed += slot.size;
      }
    }
    settled = true;
    if (stretching == 0) break;
    const int left_over = std::max(0, length - fixed);
    const int share = left_over / stretching;
    int remainder = left_over - share * stretching, seen = 0;
    for (Slot& slot : slots) {
      if (!slot.stretch) continue;
      const int size = share + (++seen == stretching ? remainder : 0);
      const int clamped = Clamp(size, slot.low, slot.high);
      if (clamped != size) {
        slot.stretch = false;  // held back: settle the others again
        slot.size = clamped;
        settled = false;
      }
    }
    if (settled) {
      seen = 0;
      for (Slot& slot : slots) {
        if (slot.stretch) slot.size = share + (++seen == stretching ? remainder : 0);
      }
    }
  }
  std::vector<int> sizes;
  for (const Slot& slot : slots) sizes.push_back(slot.size);
  return sizes;
}

}  // namespace

LPCTSTR CHorizontalLayoutUI::GetClass() const {
  return _T("HorizontalLayoutUI");
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("HorizontalLayout"))) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT inner = GetInnerRect();
  const SIZE available = {inner.right - inner.left, inner.bottom - inner.top};
  const std::vector<int> widths = ShareAxis(m_items, available, true, m_iChildPadding);
  int x = inner.left;
  size_t next = 0;
  for (CControlUI* item : m_items) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      SetFloatPos(item, bNeedInvalidate);
      continue;
    }
    const int cx = widths[next++];
    const SIZE size = item->EstimateSize(available);
    const RECT pad = item->GetPadding();
    int cy = size.cy ? size.cy : available.cy - pad.top - pad.bottom;
    cy = std::max(0, Clamp(cy, item->GetMinHeight(), item->GetMaxHeight()));
    x += pad.left;
    const int top = inner.top + pad.top;
    item->SetPos(RECT{x, top, x + cx, top + cy}, bNeedInvalidate);
    x += cx + pad.right + m_iChildPadding;
  }
}

LPCTSTR CVerticalLayoutUI::GetClass() const {
  return _T("VerticalLayoutUI");
}

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("VerticalLayout"))) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT inner = GetInnerRect();
  const SIZE available = {inner.right - inner.left, inner.bottom - inner.top};
  const std::vector<int> heights = ShareAxis(m_items, available, false, m_iChildPadding);
  int y = inner.top;
  size_t next = 0;
  for (CControlUI* item : m_items) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      SetFloatPos(item, bNeedInvalidate);
      continue;
    }
    const int cy = heights[next++];
    const SIZE size = item->EstimateSize(available);
    const RECT pad = item->GetPadding();
    int cx = size.cx ? size.cx : available.cx - pad.left - pad.right;
    cx = std::max(0, Clamp(cx, item->GetMinWidth(), item->GetMaxWidth()));
    y += pad.top;
    const int left = inner.left + pad.left;
    item->SetPos(RECT{left, y, left + cx, y + cy}, bNeedInvalidate);
    y += cy + pad.bottom + m_iChildPadding;
  }
}

CTabLayoutUI::CTabLayoutUI() : m_iCurSel(-1), m_iInitialSel(-1) {}

LPCTSTR CTabLayoutUI::GetClass() const {
  return _T("TabLayoutUI");
}

LPVOID CTabLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("TabLayout"))) return this;
  return CContainerUI::GetInterface(pstrName);
}

bool CTabLayoutUI::Add(CControlUI* pControl) {
  return AddAt(pControl, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!CContainerUI::AddAt(pControl, iIndex)) return false;
  if (m_iCurSel < 0 && pControl->IsVisible()) {
    m_iCurSel = iIndex;
  } else {
    pControl->SetVisible(false);
    if (m_iCurSel >= 0 && iIndex <= m_iCurSel) ++m_iCurSel;  // the same page stays shown
  }
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
  const int index = GetItemIndex(pControl);
  if (!CContainerUI::Remove(pControl, bDoNotDestroy)) return false;
  if (index == m_iCurSel) {
    // The next page takes the removed one's place, or the new last page.
    m_iCurSel = GetCount() == 0 ? -1 : std::min(index, GetCount() - 1);
    ShowOnly(m_iCurSel);
  } else if (index < m_iCurSel) {
    --m_iCurSel;
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
}

int CTabLayoutUI::GetCurSel() const {
  return m_iCurSel;
}

void CTabLayoutUI::ShowOnly(int iIndex) {
  for (int i = 0; i < GetCount(); ++i) m_items[i]->SetVisible(i == iIndex);
  NeedParentUpdate();
}

bool CTabLayoutUI::SelectItem(int iIndex) {
  if (iIndex < 0 || iIndex >= GetCount()) return false;
  if (iIndex == m_iCurSel) return true;
  const int old = m_iCurSel;
  m_iCurSel = iIndex;
  ShowOnly(iIndex);
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, m_iCurSel, old);
  return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* pControl) {
  return SelectItem(GetItemIndex(pControl));
}

void CTabLayoutUI::DoInit() {
  if (m_iInitialSel >= 0 && m_iInitialSel < GetCount()) {
    m_iCurSel = m_iInitialSel;
    ShowOnly(m_iCurSel);
  }
  m_iInitialSel = -1;
}

void CTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (EqualsNoCase(pstrName, _T("selectedid"))) {
    m_iInitialSel = ParseInt(pstrValue);
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

}  // namespace DuiLib
