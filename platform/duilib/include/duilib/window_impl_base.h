#pragma once
// WindowImplBase: a frameless window built from a skin. On WM_CREATE it builds the
// skin file GetSkinFile() from the resource folder GetSkinFolder(), attaches the tree
// to its paint manager m_pm and calls InitWindow. Notifications arrive at Notify, and
// "click" from there at OnClick, whose default handles the caption buttons named
// closebtn (Close(IDCANCEL)), minbtn, maxbtn and restorebtn. When the skin cannot be
// built, creation fails: CreateDuiWindow returns null and no window is shown.
//
// Each handle gets a tree of its own: creating another handle while one is open builds
// the skin again for the new handle and leaves the earlier one a plain, empty window
// (see CWindowWnd).
//
// Message order: the On* hooks below, then HandleCustomMessage, then the paint
// manager, then DefWindowProc. A hook that leaves bHandled FALSE passes the message on.

#include "duilib/dialog_builder.h"
#include "duilib/window_wnd.h"

namespace DuiLib {

class UILIB_API WindowImplBase : public CWindowWnd,
                                 public INotifyUI,
                                 public IMessageFilterUI,
                                 public IDialogBuilderCallback {
 public:
  WindowImplBase();
  ~WindowImplBase() override;

  virtual CDuiString GetSkinFolder() = 0;
  virtual CDuiString GetSkinFile() = 0;
  LPCTSTR GetWindowClassName() const override = 0;
  UINT GetClassStyle() const override;

  // After the skin is built and attached.
  virtual void InitWindow();
  // Custom skin elements; null for names the window does not know.
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void Notify(TNotifyUI& msg) override;
  virtual void OnClick(TNotifyUI& msg);
  // Sees the window's messages first, from the message loop; see IMessageFilterUI.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcCalcSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcActivate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // Messages none of the hooks above takes; bHandled arrives FALSE.
  virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  void OnFinalMessage(HWND hWnd) override;

  CPaintManagerUI* GetPaintManager();

 protected:
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  CPaintManagerUI m_pm;
};

}  // namespace DuiLib
