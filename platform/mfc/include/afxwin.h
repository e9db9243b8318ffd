#pragma once
// A small stand-in for the parts of the application framework that the installer uses:
// the application object with its message loop, frame windows whose messages are routed
// through static message maps, and the command-line parameter hook. It sits directly on
// Win32 and keeps the framework's names, so the installer builds unchanged against the
// real framework on Windows (ZORQ_MFC_STANDIN=OFF).

#include <windows.h>

#include <string>

// Marks message handlers, as in the framework; expands to nothing.
#define afx_msg

class CWnd;
class CWinApp;

// ---------------------------------------------------------------------------------------
// Message maps

// One entry: the message and a thunk that unpacks wParam/lParam for the handler of the
// class that declared the entry. A null handler ends a table.
struct AFX_MSGMAP_ENTRY {
  UINT message;
  LRESULT (*handler)(CWnd* wnd, WPARAM wParam, LPARAM lParam);
};

// A class's table and the way to its base class's table (null for CWnd).
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*base_map)();
  const AFX_MSGMAP_ENTRY* entries;
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                  \
 protected:                                    \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    typedef theClass ThisClass;                                                     \
    typedef baseClass TheBaseClass;                                                 \
    static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                      \
      {0, nullptr}};                                                           \
    static_assert(sizeof(ThisClass) > 0, "message map of an incomplete class"); \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};  \
    return &map;                                                               \
  }

// Entries. Each lambda runs in the scope of ThisClass, so handlers may be protected.
#define ON_WM_CREATE()                                                                 \
  {WM_CREATE, [](CWnd* w, WPARAM, LPARAM l) -> LRESULT {                               \
     return static_cast<ThisClass*>(w)->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(l)); \
   }},
#define ON_WM_DESTROY()                              \
  {WM_DESTROY, [](CWnd* w, WPARAM, LPARAM) -> LRESULT { \
     static_cast<ThisClass*>(w)->OnDestroy();          \
     return 0;                                         \
   }},
#define ON_WM_TIMER()                                        \
  {WM_TIMER, [](CWnd* w, WPARAM wp, LPARAM) -> LRESULT {        \
     static_cast<ThisClass*>(w)->OnTimer(static_cast<UINT_PTR>(wp)); \
     return 0;                                                 \
   }},
#define ON_WM_QUERYENDSESSION()                                  \
  {WM_QUERYENDSESSION, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {    \
     return static_cast<ThisClass*>(w)->OnQueryEndSession();       \
   }},
#define ON_WM_ENDSESSION()                                            \
  {WM_ENDSESSION, [](CWnd* w, WPARAM wp, LPARAM) -> LRESULT {           \
     static_cast<ThisClass*>(w)->OnEndSession(static_cast<BOOL>(wp));   \
     return 0;                                                          \
   }},
// memberFxn: LRESULT (ThisClass::*)(WPARAM, LPARAM), written &Class::Handler.
#define ON_MESSAGE(message, memberFxn)                            \
  {message, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {          \
     return (static_cast<ThisClass*>(w)->*(memberFxn))(wp, lp);     \
   }},
// clang-format on

// ---------------------------------------------------------------------------------------
// Windows

class CWnd {
 public:
  CWnd() = default;
  // Destroys the window if it still exists. The object is detached first, so the
  // destruction messages no longer reach a half-destroyed object.
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // lpszClassName null: the default frame class; otherwise a class whose window
  // procedure is AfxWndProc. On failure, a frame that had received messages has already
  // deleted itself (PostNcDestroy) and one refused before its first message has not: make
  // it the main window before creating it, and the exit processing deletes it exactly
  // when it still exists.
  BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                const RECT& rect, HWND hWndParent, HMENU hMenu);
  virtual BOOL DestroyWindow();

  void SetWindowTextW(LPCWSTR lpszString);
  // Removes then adds extended styles; nFlags non-zero also applies them with
  // SetWindowPos. TRUE when the style changed.
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL EnableWindow(BOOL bEnable = TRUE);
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Offered every message of the loop that is addressed to this window or its children
  // before it is dispatched; TRUE swallows it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);

  // Routes a message through the message maps, most derived class first.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The system's default handling of the message being handled.
  LRESULT Default();
  // Runs after the window has gone (WM_NCDESTROY); the object is already detached.
  virtual void PostNcDestroy() {}

  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnEndSession(BOOL bEnding);

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

 private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND hwnd);
  void Detach();
};

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class CFrameWnd : public CWnd {
 public:
  // The system chooses position and size.
  static const RECT rectDefault;

  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
              LPCWSTR lpszMenuName = nullptr, DWORD dwExStyle = 0);

 protected:
  // Frames live on the heap and delete themselves when their window is gone.
  void PostNcDestroy() override;

  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// Command line

class CCommandLineInfo {
 public:
  CCommandLineInfo() = default;
  virtual ~CCommandLineInfo() = default;
  // Called once per argument, left to right: pszParam is the argument without its
  // leading '-' or '/' when bFlag is TRUE; bLast marks the last argument. The framework's
  // own switches (printing, DDE, registration) mean nothing here, so the base ignores
  // every argument.
  virtual void ParseParam(const wchar_t* pszParam, BOOL bFlag, BOOL bLast);
};

// ---------------------------------------------------------------------------------------
// Application

class CWinApp {
 public:
  explicit CWinApp(LPCWSTR lpszAppName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // TRUE runs the message loop, FALSE ends the program.
  virtual BOOL InitInstance();
  // The message loop: every message is offered to PreTranslateMessage, the rest are
  // translated and dispatched. Ends at WM_QUIT, or at once without a main window.
  // Answers the quit code.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Called once at the end of every run; its answer is the process exit code. The base
  // answers the quit code of the loop (0 when it never ran).
  virtual int ExitInstance();

  // Where the framework would keep the application's settings (HKCU\Software\<key>).
  void SetRegistryKey(LPCWSTR lpszRegistryKey);
  const std::wstring& registry_key() const { return registry_key_; }

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPWSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCWSTR m_pszAppName = nullptr;

 private:
  std::wstring registry_key_;
  int quit_code_ = 0;
};

// The one application object of the process (null before it is constructed).
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();

// Drives the application object: InitInstance; Run when it answered TRUE; ExitInstance in
// every case, whose answer is returned.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
