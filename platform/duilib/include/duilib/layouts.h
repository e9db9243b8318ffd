#pragma once
// The layouts: children in a row, in a column, or one page at a time.

#include "duilib/container.h"

namespace DuiLib {

// Children side by side from left to right. A child with a fixed width gets it; the
// width left over is shared equally by the children without one. A child without a
// fixed height gets the layout's inner height.
class UILIB_API CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

// The same from top to bottom.
class UILIB_API CVerticalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

// One child shown at a time. The selection changes only through SelectItem, which
// sends "tabselect" (wParam the new index, lParam the old one or -1) whenever the
// selected page changes. The pages of a skin start on "selectedid" (or the first page)
// when the layout is initialised. Later, a page added is hidden until selected, and
// adding or removing other pages keeps the selected page; removing the selected page
// leaves nothing selected (GetCurSel -1, no page shown) until the next SelectItem.
class UILIB_API CTabLayoutUI : public CContainerUI {
 public:
  CTabLayoutUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
  void RemoveAll() override;
  bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;

  int GetCurSel() const;                // -1 when nothing is selected
  virtual bool SelectItem(int iIndex);  // false when out of range
  virtual bool SelectItem(CControlUI* pControl);

  void DoInit() override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 protected:
  void ShowOnly(int iIndex);

  int m_iCurSel;
  int m_iInitialSel;  // "selectedid", applied once the pages exist
};

}  // namespace DuiLib
