#pragma once
// Text controls: CLabelUI (one line) and CTextUI (wrapped lines).

#include "duilib/control.h"

namespace DuiLib {

class UILIB_API CLabelUI : public CControlUI {
 public:
  CLabelUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  void SetTextStyle(UINT uStyle);  // DT_* flags
  UINT GetTextStyle() const;
  void SetTextColor(DWORD dwTextColor);  // 0: the window's default colour
  DWORD GetTextColor() const;
  void SetDisabledTextColor(DWORD dwTextColor);
  DWORD GetDisabledTextColor() const;
  void SetFont(int index);  // an id of the window's <Font> list; -1 the default font
  int GetFont() const;
  RECT GetTextPadding() const;
  void SetTextPadding(RECT rc);

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintText(HDC hDC) override;

 protected:
  // The colour the text is painted in now.
  virtual DWORD CurrentTextColor() const;

  DWORD m_dwTextColor;
  DWORD m_dwDisabledTextColor;
  int m_iFont;
  UINT m_uTextStyle;
  RECT m_rcTextPadding;
};

class UILIB_API CTextUI : public CLabelUI {
 public:
  CTextUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
};

}  // namespace DuiLib
