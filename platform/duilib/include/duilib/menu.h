#pragma once
// Popup menus built from a skin whose root control is <Menu> (inside an optional
// <Window>). A click on a <MenuElement> posts WM_MENUCLICK to the owner window with a
// MenuCmd record in wParam, which the owner frees with CPaintManagerUI::DeletePtr, and
// closes the menu. "click" and "valuechanged" notifications of other controls in the
// menu (a button, a slider) are passed on to the owner's notifiers; a click also
// closes the menu. A menu closes when it loses the focus or on Escape.
//
// A menu object deletes itself once its window is gone, so a pointer kept to an open
// menu dangles after the menu closes (a click, Escape, losing the focus, DestroyMenu).
// Keep the menu's window handle instead and ask FromWindow for the menu each time it
// is needed: null once the menu has closed. IsOpen answers the same for a kept
// pointer without touching the object; as a menu opened later may be given the same
// address, the handle is the surer key.
//
// Check marks live in the owner's check map: an entry under an item's name means the
// item is checked, so the marks outlast the menu and show again when it reopens.

#include "duilib/button.h"
#include "duilib/layouts.h"
#include "duilib/string_ptr_map.h"
#include "duilib/window_wnd.h"

namespace DuiLib {

// Where the menu lies relative to the point: Left puts its left edge there, Right its
// right edge, Top its top edge, Bottom its bottom edge. Left and Top are the default.
enum MenuAlignment {
  eMenuAlignment_Left = 1 << 1,
  eMenuAlignment_Top = 1 << 2,
  eMenuAlignment_Right = 1 << 3,
  eMenuAlignment_Bottom = 1 << 4,
};

struct MenuCmd {
  TCHAR szName[256];  // the clicked item's name; first, as owners rely on it
  TCHAR szText[256];
  TCHAR szUserData[256];
  BOOL bChecked;
};

class UILIB_API CMenuUI : public CVerticalLayoutUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
};

class UILIB_API CMenuElementUI : public CButtonUI {
 public:
  CMenuElementUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  bool Activate() override;
  void DoInit() override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintStatusImage(HDC hDC) override;

  void SetChecked(bool bCheck = true);
  bool GetChecked() const;

 protected:
  CStdStringPtrMap* CheckMap() const;

  bool m_bChecked;
};

class UILIB_API CMenuWnd : public CWindowWnd, public INotifyUI {
 public:
  // Opens a menu from the skin `xml` at the screen point. pOwner (a parent item, for
  // sub-menus) must be null: sub-menus are not supported. Returns null when the skin
  // cannot be built or has no <Menu> root.
  static CMenuWnd* CreateMenu(CMenuElementUI* pOwner, LPCTSTR xml, POINT point,
                              CPaintManagerUI* pMainPaintManager,
                              CStdStringPtrMap* pMenuCheckInfo = nullptr,
                              DWORD dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top);
  // Closes every open menu (asynchronously: the objects live until their windows go).
  static void DestroyMenu();
  // The open menu whose window this is; null for any other window, or once it is gone.
  static CMenuWnd* FromWindow(HWND hWnd);
  // Whether pMenu is a menu whose window still exists; pMenu is never dereferenced.
  static bool IsOpen(const CMenuWnd* pMenu);

  CMenuUI* GetMenuUI() const;
  CPaintManagerUI* GetMenuManager();
  // Sizes the menu to its content (fixed sizes, texts) and places it at its point.
  void ResizeMenu();

  LPCTSTR GetWindowClassName() const override;
  void Notify(TNotifyUI& msg) override;

 protected:
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  friend class CMenuElementUI;

  CMenuWnd(LPCTSTR xml, POINT point, CPaintManagerUI* pOwnerManager, CStdStringPtrMap* pCheckInfo,
           DWORD dwAlignment);
  ~CMenuWnd() override;
  static CMenuWnd* FromManager(const CPaintManagerUI* pManager);
  bool BuildMenu();
  SIZE NaturalSize(CControlUI* pControl);
  void OnItemClick(CMenuElementUI* pItem);

  CPaintManagerUI m_pm;
  CDuiString m_sXml;
  POINT m_ptBase;
  CPaintManagerUI* m_pOwnerManager;
  CStdStringPtrMap* m_pCheckInfo;
  DWORD m_dwAlignment;
  CMenuUI* m_pLayout;
};

}  // namespace DuiLib
