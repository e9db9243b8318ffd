#pragma once
// CContainerUI: a control with children. The plain container gives every child its
// whole inner area (the container's rectangle less its inset and the child's padding),
// or the child's fixed size from the top-left corner. Floating children are placed at
// their fixed offset from the container's corner. The container owns its children.

#include <vector>

#include "duilib/control.h"

namespace DuiLib {

// The item operations of a container, as an interface of their own
// (GetInterface(_T("IContainer")) answers it).
class IContainerUI {
 public:
  virtual CControlUI* GetItemAt(int iIndex) const = 0;
  virtual int GetItemIndex(CControlUI* pControl) const = 0;
  virtual bool SetItemIndex(CControlUI* pControl, int iNewIndex) = 0;
  virtual int GetCount() const = 0;
  virtual bool Add(CControlUI* pControl) = 0;
  virtual bool AddAt(CControlUI* pControl, int iIndex) = 0;
  virtual bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) = 0;
  virtual bool RemoveAt(int iIndex, bool bDoNotDestroy = false) = 0;
  virtual void RemoveAll() = 0;

 protected:
  ~IContainerUI() = default;
};

class UILIB_API CContainerUI : public CControlUI, public IContainerUI {
 public:
  CContainerUI();
  ~CContainerUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  CControlUI* GetItemAt(int iIndex) const override;       // null when out of range
  int GetItemIndex(CControlUI* pControl) const override;  // -1 when not a child
  bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
  int GetCount() const override;
  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;  // 0..GetCount()
  // Removes a child; it is deleted (once no event is being handled) unless
  // bDoNotDestroy hands it back to the caller.
  bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
  bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
  void RemoveAll() override;

  virtual RECT GetInset() const;
  virtual void SetInset(RECT rcInset);
  virtual int GetChildPadding() const;
  virtual void SetChildPadding(int iPadding);  // space between children of a layout
  virtual bool IsAutoDestroy() const;
  virtual void SetAutoDestroy(bool bAuto);
  virtual bool IsMouseChildEnabled() const;
  virtual void SetMouseChildEnabled(bool bEnable = true);

  // Searches the subtree, this container included.
  CControlUI* FindSubControl(LPCTSTR pstrSubControlName);

  void SetVisible(bool bVisible = true) override;
  void SetInternVisible(bool bVisible = true) override;
  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;

 protected:
  RECT GetInnerRect() const;  // the rectangle less the inset
  void SetFloatPos(CControlUI* pControl, bool bNeedInvalidate);
  void Detach(CControlUI* pControl);   // unbinds a removed child from the manager
  void Dispose(CControlUI* pControl);  // deletes a removed child now or later

  std::vector<CControlUI*> m_items;
  RECT m_rcInset;
  int m_iChildPadding;
  bool m_bAutoDestroy;
  bool m_bMouseChildEnabled;
};

}  // namespace DuiLib
