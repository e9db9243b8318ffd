#include "duilib/layouts.h"

#include <algorithm>
#include <vector>

#include "attribute_parsing.h"

namespace DuiLib {
namespace {

int Clamp(int value, int low, int high) {
  return std::min(high, std::max(low, value));
}

// The direction a line of children runs in. Along it they share the room; across it
// each one fills the inner rectangle unless it asks for a size of its own.
class Axis {
 public:
  static Axis Horizontal() { return Axis(true); }
  static Axis Vertical() { return Axis(false); }

  int Along(SIZE size) const { return horizontal_ ? size.cx : size.cy; }
  int Across(SIZE size) const { return horizontal_ ? size.cy : size.cx; }
  // The start and end edges of a rectangle or padding, along and across.
  LONG Start(const RECT& rc) const { return horizontal_ ? rc.left : rc.top; }
  LONG End(const RECT& rc) const { return horizontal_ ? rc.right : rc.bottom; }
  LONG CrossStart(const RECT& rc) const { return horizontal_ ? rc.top : rc.left; }
  LONG CrossEnd(const RECT& rc) const { return horizontal_ ? rc.bottom : rc.right; }
  int MinAlong(CControlUI* item) const {
    return horizontal_ ? item->GetMinWidth() : item->GetMinHeight();
  }
  int MaxAlong(CControlUI* item) const {
    return horizontal_ ? item->GetMaxWidth() : item->GetMaxHeight();
  }
  int MinAcross(CControlUI* item) const {
    return horizontal_ ? item->GetMinHeight() : item->GetMinWidth();
  }
  int MaxAcross(CControlUI* item) const {
    return horizontal_ ? item->GetMaxHeight() : item->GetMaxWidth();
  }
  RECT Rect(int along, int across, int length, int breadth) const {
    return horizontal_ ? RECT{along, across, along + length, across + breadth}
                       : RECT{across, along, across + breadth, along + length};
  }

 private:
  explicit Axis(bool horizontal) : horizontal_(horizontal) {}
  bool horizontal_;
};

// The sizes along the axis of the visible, non-floating children, in order. Fixed
// sizes come first; what is left is shared equally by the children that stretch, the
// last of them taking the odd pixels. A stretching child held back by its minimum or
// maximum keeps that size and the others share the rest again.
std::vector<int> ShareAxis(const std::vector<CControlUI*>& items, SIZE available, Axis axis,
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
    const RECT pad = item->GetPadding();
    Slot slot;
    slot.size = axis.Along(item->EstimateSize(available));
    slot.low = axis.MinAlong(item);
    slot.high = axis.MaxAlong(item);
    slot.stretch = slot.size == 0;
    if (!slot.stretch) slot.size = Clamp(slot.size, slot.low, slot.high);
    extra += axis.Start(pad) + axis.End(pad);
    slots.push_back(slot);
  }
  if (slots.size() > 1) extra += static_cast<int>(slots.size() - 1) * child_padding;
  const int length = axis.Along(available);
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

// Places the children one after the other along the axis inside `inner`, in order;
// floating children are handed to `place_floating`, invisible ones are skipped.
template <typename PlaceFloating>
void LayOutLine(const std::vector<CControlUI*>& items, const RECT& inner, Axis axis,
                int child_padding, bool need_invalidate, PlaceFloating place_floating) {
  const SIZE available = {inner.right - inner.left, inner.bottom - inner.top};
  const std::vector<int> lengths = ShareAxis(items, available, axis, child_padding);
  int along = axis.Start(inner);
  size_t next = 0;
  for (CControlUI* item : items) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      place_floating(item);
      continue;
    }
    const int length = lengths[next++];
    const RECT pad = item->GetPadding();
    const int wanted = axis.Across(item->EstimateSize(available));
    int breadth =
        wanted ? wanted : axis.Across(available) - axis.CrossStart(pad) - axis.CrossEnd(pad);
    breadth = std::max(0, Clamp(breadth, axis.MinAcross(item), axis.MaxAcross(item)));
    along += axis.Start(pad);
    const int across = axis.CrossStart(inner) + axis.CrossStart(pad);
    item->SetPos(axis.Rect(along, across, length, breadth), need_invalidate);
    along += length + axis.End(pad) + child_padding;
  }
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
  LayOutLine(m_items, GetInnerRect(), Axis::Horizontal(), m_iChildPadding, bNeedInvalidate,
             [&](CControlUI* item) { SetFloatPos(item, bNeedInvalidate); });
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
  LayOutLine(m_items, GetInnerRect(), Axis::Vertical(), m_iChildPadding, bNeedInvalidate,
             [&](CControlUI* item) { SetFloatPos(item, bNeedInvalidate); });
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
  // A new page waits to be selected; the selected page stays the same page.
  pControl->SetVisible(false);
  if (m_iCurSel >= 0 && iIndex <= m_iCurSel) ++m_iCurSel;
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
  const int index = GetItemIndex(pControl);
  if (!CContainerUI::Remove(pControl, bDoNotDestroy)) return false;
  if (index == m_iCurSel) {
    m_iCurSel = -1;  // nothing is selected until SelectItem says what is
  } else if (index < m_iCurSel) {
    --m_iCurSel;
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SetItemIndex(CControlUI* pControl, int iNewIndex) {
  CControlUI* selected = GetItemAt(m_iCurSel);
  if (!CContainerUI::SetItemIndex(pControl, iNewIndex)) return false;
  if (selected) m_iCurSel = GetItemIndex(selected);
  return true;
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
  // Only the selected page is ever visible, so a change touches two pages, not all.
  if (old >= 0) m_items[old]->SetVisible(false);
  m_items[iIndex]->SetVisible(true);
  NeedParentUpdate();
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, m_iCurSel, old);
  return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* pControl) {
  return SelectItem(GetItemIndex(pControl));
}

void CTabLayoutUI::DoInit() {
  // The skin's pages start on "selectedid", or the first one: the layout's first
  // state, which no listener could have heard of.
  if (m_iCurSel < 0 && GetCount() > 0) {
    m_iCurSel = m_iInitialSel >= 0 && m_iInitialSel < GetCount() ? m_iInitialSel : 0;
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
