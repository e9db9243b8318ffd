#pragma once
// CWindowWnd: a Win32 window owned by a C++ object. The window class is registered on
// first use under GetWindowClassName; messages go to HandleMessage; OnFinalMessage is
// the last call once the handle is gone (the object may delete itself there).
//
// An object stands for one handle at a time: the one it created last. Creating a
// handle while an earlier one is still open moves the object (GetHWND, HandleMessage,
// OnFinalMessage, and in a skinned window its controls and timers) to the new handle.
// The earlier handle stays open as a plain window with default handling only: its paint
// requests are validated, and closing or destroying it reaches neither the object nor
// the newer handle (no HandleMessage, no OnFinalMessage). A ShowModal running for it
// still ends when it goes, with the code given to its close. A window that outlives its
// object (the object deleted while a handle is open) is left with default handling.

#include "duilib/export.h"

namespace DuiLib {

class UILIB_API CWindowWnd {
 public:
  CWindowWnd();
  virtual ~CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  HWND GetHWND() const;
  operator HWND() const;  // NOLINT: the object stands for its window

  virtual LPCTSTR GetWindowClassName() const = 0;
  virtual UINT GetClassStyle() const;
  bool RegisterWindowClass();

  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc,
              HMENU hMenu = nullptr);
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle,
              int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
              int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
  // Creates the window at the origin; a skinned window takes its size from its skin.
  HWND CreateDuiWindow(HWND hwndParent, LPCTSTR pstrWindowName, DWORD dwStyle = 0,
                       DWORD dwExStyle = 0);

  void ShowWindow(bool bShow = true, bool bTakeFocus = true);
  // Shows the window, disables its owner and runs a message loop until the window is
  // destroyed. Returns the code given to Close (the wParam of the last WM_CLOSE).
  UINT ShowModal();
  // Posts WM_CLOSE with nRet as its wParam.
  void Close(UINT nRet = IDOK);
  // Centres over the owner, or on the work area of the window's monitor.
  void CenterWindow();
  // Sizes the window so that its client area is cx by cy (-1 keeps a dimension).
  void ResizeClient(int cx = -1, int cy = -1);

  LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0L);
  LRESULT PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0L);

 protected:
  virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  virtual void OnFinalMessage(HWND hWnd);
  static LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Detaches the object from its handles, which get default handling from then on: for
  // destructors, before the parts that messages would reach are gone.
  void ReleaseHandles();

  HWND m_hWnd;

 private:
  UINT* m_pModalResult;   // the running ShowModal's result, while one runs
  HWND m_hWndModal;       // the handle that ShowModal runs for
  HWND m_hWndModalOwner;  // re-enabled as soon as the modal window is destroyed
};

}  // namespace DuiLib
