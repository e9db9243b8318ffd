#pragma once
// Text entry. CEditUI hosts a native single-line EDIT control over its rectangle, so
// typing, selection, clipboard and input methods are the system's. The native control
// is shown only while the edit has the keyboard focus; otherwise the edit paints its
// text itself, like any control, so a panel drawn over it covers it; a panel laid over
// it while it has the focus takes the focus away. Enter sends
// "return"; gaining and losing the keyboard focus send "setfocus" and "killfocus";
// typing sends "textchanged". Mouse presses and releases on the edit (on the control
// or inside the native window) reach OnEvent as UIEVENT_BUTTONDOWN and UIEVENT_BUTTONUP;
// a press gives the edit the focus.
// CRichEditUI is the same control; with multiline="true" Enter starts a new line.

#include "duilib/label.h"
#include "win/scoped_gdi.h"

namespace DuiLib {

class UILIB_API CEditUI : public CLabelUI {
 public:
  CEditUI();
  ~CEditUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  UINT GetControlFlags() const override;

  CDuiString GetText() const override;
  void SetText(LPCTSTR pstrText) override;
  void SetLimitText(int iChars);  // 0: no limit
  int GetLimitText() const;
  void SetReadOnly(bool bReadOnly);
  bool IsReadOnly() const;
  void SetPasswordMode(bool bPasswordMode);
  bool IsPasswordMode() const;
  // Character positions; nEndChar -1 means the end of the text.
  void SetSel(long nStartChar, long nEndChar);
  void SetSelAll();
  void GetSel(long& nStartChar, long& nEndChar) const;
  HWND GetNativeWindow() const;

  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
  void DoInit() override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetVisible(bool bVisible = true) override;
  void SetInternVisible(bool bVisible = true) override;
  void SetEnabled(bool bEnable = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintText(HDC hDC) override;

 protected:
  virtual DWORD GetNativeStyle() const;
  virtual bool IsMultiLine() const;
  void CreateNativeWindow();
  void DestroyNativeWindow();
  void PlaceNativeWindow();
  LRESULT HandleNativeMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
  static LRESULT CALLBACK NativeProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR uIdSubclass, DWORD_PTR dwRefData);

  HWND m_hwndEdit;
  win::ScopedBrush m_hBkBrush;  // answers WM_CTLCOLOR* in m_dwBrushColor
  DWORD m_dwBrushColor;
  int m_iLimitText;
  bool m_bReadOnly;
  bool m_bPasswordMode;
};

class UILIB_API CRichEditUI : public CEditUI {
 public:
  CRichEditUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 protected:
  DWORD GetNativeStyle() const override;
  bool IsMultiLine() const override;

  bool m_bMultiLine;
};

}  // namespace DuiLib
