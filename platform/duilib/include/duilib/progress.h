#pragma once
// CProgressUI shows a value between a minimum and a maximum; CSliderUI lets the user
// drag it and sends "valuechanged" at every change the user makes: the press, each
// step of a drag, the release, the mouse wheel and the arrow keys. Values set from code
// are not notified.

#include "duilib/label.h"

namespace DuiLib {

class UILIB_API CProgressUI : public CLabelUI {
 public:
  CProgressUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  bool IsHorizontal() const;
  void SetHorizontal(bool bHorizontal = true);
  int GetMinValue() const;
  void SetMinValue(int nMin);
  int GetMaxValue() const;
  void SetMaxValue(int nMax);
  int GetValue() const;
  virtual void SetValue(int nValue);  // kept within the range
  LPCTSTR GetForeImage() const;
  void SetForeImage(LPCTSTR pStrImage);  // drawn over the filled part
  void SetForeColor(DWORD dwColor);      // fills the filled part when there is no image

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintStatusImage(HDC hDC) override;

 protected:
  RECT FilledRect() const;

  bool m_bHorizontal;
  int m_nMin;
  int m_nMax;
  int m_nValue;
  CDuiString m_sForeImage;
  DWORD m_dwForeColor;
};

class UILIB_API CSliderUI : public CProgressUI {
 public:
  CSliderUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  UINT GetControlFlags() const override;

  int GetChangeStep() const;
  void SetChangeStep(int step);  // for the mouse wheel and the arrow keys
  void SetThumbSize(SIZE szXY);
  RECT GetThumbRect() const;
  void SetThumbImage(LPCTSTR pStrImage);
  void SetThumbHotImage(LPCTSTR pStrImage);
  void SetThumbPushedImage(LPCTSTR pStrImage);
  void SetThumbColor(DWORD dwColor);  // the thumb when it has no image

  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintStatusImage(HDC hDC) override;

 protected:
  int ValueAt(POINT pt) const;
  void ChangeByUser(int nValue);

  int m_nStep;
  SIZE m_szThumb;
  UINT m_uButtonState;
  CDuiString m_sThumbImage;
  CDuiString m_sThumbHotImage;
  CDuiString m_sThumbPushedImage;
  DWORD m_dwThumbColor;
};

}  // namespace DuiLib
