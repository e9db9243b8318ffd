#pragma once
// CPaintManagerUI: binds a tree of controls to one window. It lays the tree out, paints
// it, turns the window's mouse, keyboard and timer messages into control events, keeps
// track of the hot, pushed and focused controls, shows tooltips, and delivers
// notifications to the window. Its static part holds the process-wide settings: the
// instance module, the resource folder and the resource zip.
//
// Everything runs on the thread of MessageLoop: windows, timers and notifications.

#include <vector>

#include "duilib/ui_defs.h"

namespace DuiLib {

// A decoded image: a top-down 32-bit DIB section with premultiplied alpha, drawn with
// AlphaBlend. Owned by the paint manager that loaded it.
struct TImageInfo {
  HBITMAP hBitmap;
  int nX;
  int nY;
  bool bAlpha;  // some pixel is not fully opaque
};

class UILIB_API CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // --- Process-wide settings -------------------------------------------------------
  static HINSTANCE GetInstance();
  static void SetInstance(HINSTANCE hInst);
  // The folder of the instance module, ending in a backslash.
  static CDuiString GetInstancePath();
  // The folder that resource names are relative to. A relative folder is looked up
  // inside the resource zip when one is set ("Skin" makes "a.xml" the entry
  // "Skin/a.xml") and under the instance path otherwise; an absolute folder is a folder
  // on disk.
  static void SetResourcePath(LPCTSTR pStrPath);
  static CDuiString GetResourcePath();
  // Reads every resource from this zip from now on. Entries may be encrypted with the
  // classic PKWARE scheme under `password`. The zip's directory is read once, and again
  // only for another path or when the file was replaced. bCachedResourceZip keeps the
  // file open between reads; without it the file is opened for each read and left free
  // in between.
  static void SetResourceZip(LPCTSTR pstrZip, bool bCachedResourceZip = false,
                             LPCTSTR password = nullptr);
  static CDuiString GetResourceZip();

  // Runs until WM_QUIT. Each message is first offered to the pre-message filters of
  // the paint manager whose window (or an ancestor of it) the message is for.
  static void MessageLoop();
  static bool TranslateMessage(const LPMSG pMsg);
  // Frees a record that the framework handed to a window (the WM_MENUCLICK command).
  static void DeletePtr(void* ptr);

  // --- The window ------------------------------------------------------------------
  void Init(HWND hWnd);
  HWND GetPaintWindow() const;
  HWND GetTooltipWindow() const;
  HDC GetPaintDC() const;  // a memory DC for measuring text
  POINT GetMousePos() const;
  SIZE GetClientSize() const;
  // Sizes the window; only before a control tree is attached (the <Window size=..>).
  void SetInitSize(int cx, int cy);
  RECT GetCaptionRect() const;
  void SetCaptionRect(const RECT& rcCaption);
  RECT GetSizeBox() const;
  void SetSizeBox(const RECT& rcSizeBox);
  SIZE GetMinInfo() const;
  void SetMinInfo(int cx, int cy);
  SIZE GetMaxInfo() const;
  void SetMaxInfo(int cx, int cy);
  // Per-pixel alpha: the window is drawn with UpdateLayeredWindow from a premultiplied
  // 32-bit picture, so the transparent and translucent parts of its skin show what lies
  // behind (rounded corners, an arrow tip, a shadow). For frameless windows; set by
  // <Window layered="true">.
  void SetLayered(bool bLayered);
  bool IsLayered() const;
  // Fonts, images and default attributes not found here are taken from pParent.
  void UseParentResource(CPaintManagerUI* pParent);
  CPaintManagerUI* GetParentResource() const;

  // --- Fonts, colours, images, default attributes -----------------------------------
  DWORD GetDefaultFontColor() const;
  void SetDefaultFontColor(DWORD dwColor);
  DWORD GetDefaultDisabledColor() const;
  void SetDefaultDisabledColor(DWORD dwColor);
  // nSize is the character height in pixels.
  HFONT AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                bool bDefault = false);
  HFONT GetFont(int id) const;  // the default font for -1 and unknown ids
  // Decoded and cached; null when the image cannot be read or decoded.
  const TImageInfo* GetImage(LPCTSTR bitmap);
  void AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList);
  LPCTSTR GetDefaultAttributeList(LPCTSTR pStrControlName) const;

  // --- The control tree ------------------------------------------------------------
  bool AttachDialog(CControlUI* pControl);
  // Binds a (sub)tree to this manager and initialises its controls.
  bool InitControls(CControlUI* pControl, CControlUI* pParent = nullptr);
  // Forgets every reference to the subtree: names, timers, focus, hot and pushed state,
  // pending notifications, option groups.
  void ReapObjects(CControlUI* pControl);
  // Deletes a removed control once no event of this window is being handled.
  void AddDelayedCleanup(CControlUI* pControl);
  CControlUI* GetRoot() const;
  CControlUI* FindControl(POINT pt) const;
  CControlUI* FindControl(LPCTSTR pstrName) const;
  CControlUI* FindSubControlByPoint(CControlUI* pParent, POINT pt) const;
  // Searches pParent's subtree, pParent included.
  CControlUI* FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const;
  bool AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl);
  const std::vector<CControlUI*>* GetOptionGroup(LPCTSTR pStrGroupName) const;
  void RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl);

  // --- Layout and painting ---------------------------------------------------------
  // Lays the whole tree out again before the next paint.
  void NeedUpdate();
  bool IsUpdateNeeded() const;
  void Invalidate();
  void Invalidate(const RECT& rcItem);

  // --- Focus, capture, timers ------------------------------------------------------
  CControlUI* GetFocus() const;
  void SetFocus(CControlUI* pControl, bool bFocusWnd = true);
  CControlUI* GetHotControl() const;
  bool SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse);
  bool KillTimer(CControlUI* pControl, UINT nTimerID);
  void KillTimer(CControlUI* pControl);
  void RemoveAllTimers();
  void SetCapture();
  void ReleaseCapture();
  bool IsCaptured() const;

  // --- Notifications and filters ---------------------------------------------------
  bool AddNotifier(INotifyUI* pNotifier);
  bool RemoveNotifier(INotifyUI* pNotifier);
  // Synchronous: the sender's OnNotify, then every notifier. Asynchronous: the same,
  // later, from the window's message queue.
  void SendNotify(TNotifyUI& Msg, bool bAsync = false);
  void SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0,
                  bool bAsync = false);
  bool AddPreMessageFilter(IMessageFilterUI* pFilter);
  bool RemovePreMessageFilter(IMessageFilterUI* pFilter);
  bool AddMessageFilter(IMessageFilterUI* pFilter);
  bool RemoveMessageFilter(IMessageFilterUI* pFilter);

  bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
  bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

 private:
  friend class CMenuWnd;
  struct Impl;

  void NotifyListeners(TNotifyUI& msg);  // the notifiers only, not the sender

  Impl* m_pImpl;
};

}  // namespace DuiLib
