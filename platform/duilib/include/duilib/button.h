#pragma once
// Clickable controls: CButtonUI sends "click"; COptionUI is a button that stays
// selected (alone in its group) and sends "selectchanged"; CCheckBoxUI is an option
// that toggles.

#include "duilib/label.h"

namespace DuiLib {

class UILIB_API CButtonUI : public CLabelUI {
 public:
  CButtonUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  UINT GetControlFlags() const override;
  bool Activate() override;  // sends "click"
  void SetEnabled(bool bEnable = true) override;
  void DoEvent(TEventUI& event) override;

  LPCTSTR GetNormalImage() const;
  void SetNormalImage(LPCTSTR pStrImage);
  LPCTSTR GetHotImage() const;
  void SetHotImage(LPCTSTR pStrImage);
  LPCTSTR GetPushedImage() const;
  void SetPushedImage(LPCTSTR pStrImage);
  LPCTSTR GetFocusedImage() const;
  void SetFocusedImage(LPCTSTR pStrImage);
  LPCTSTR GetDisabledImage() const;
  void SetDisabledImage(LPCTSTR pStrImage);
  void SetHotBkColor(DWORD dwColor);
  void SetPushedBkColor(DWORD dwColor);
  void SetHotTextColor(DWORD dwColor);
  void SetPushedTextColor(DWORD dwColor);
  UINT GetButtonState() const;  // UISTATE_* flags

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;

 protected:
  DWORD CurrentTextColor() const override;

  UINT m_uButtonState;
  CDuiString m_sNormalImage;
  CDuiString m_sHotImage;
  CDuiString m_sPushedImage;
  CDuiString m_sFocusedImage;
  CDuiString m_sDisabledImage;
  DWORD m_dwHotBkColor;
  DWORD m_dwPushedBkColor;
  DWORD m_dwHotTextColor;
  DWORD m_dwPushedTextColor;
};

class UILIB_API COptionUI : public CButtonUI {
 public:
  COptionUI();
  ~COptionUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
  // A click selects a grouped option and toggles one without a group.
  bool Activate() override;

  LPCTSTR GetGroup() const;
  void SetGroup(LPCTSTR pStrGroupName);
  bool IsSelected() const;
  // Changes the selection and sends "selectchanged" when it changed. Selecting an
  // option clears the other options of its group; in a group only the newly selected
  // option sends the notification.
  virtual void Selected(bool bSelected, bool bTriggerEvent = true);

  void SetSelectedImage(LPCTSTR pStrImage);
  void SetSelectedHotImage(LPCTSTR pStrImage);
  void SetSelectedTextColor(DWORD dwTextColor);
  void SetSelectedBkColor(DWORD dwBkColor);

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;

 protected:
  DWORD CurrentTextColor() const override;

  bool m_bSelected;
  CDuiString m_sGroupName;
  CDuiString m_sSelectedImage;
  CDuiString m_sSelectedHotImage;
  DWORD m_dwSelectedTextColor;
  DWORD m_dwSelectedBkColor;
};

class UILIB_API CCheckBoxUI : public COptionUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetCheck(bool bCheck, bool bTriggerEvent = true);
  bool GetCheck() const;
};

}  // namespace DuiLib
