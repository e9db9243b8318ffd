#pragma once
// Events, notifications and the small interfaces shared by the paint manager, the
// controls and the windows.

#include "duilib/dui_string.h"

namespace DuiLib {

class CControlUI;

// Control event types. The numbers are a contract with client code, which tests them
// as plain integers (11 mouse enter, 14 button up, 27 timer).
enum EVENTTYPE_UI {
  UIEVENT__FIRST = 1,
  UIEVENT__KEYBEGIN = 2,
  UIEVENT_KEYDOWN = 3,
  UIEVENT_KEYUP = 4,
  UIEVENT_CHAR = 5,
  UIEVENT__KEYEND = 7,
  UIEVENT__MOUSEBEGIN = 8,
  UIEVENT_MOUSEMOVE = 9,
  UIEVENT_MOUSELEAVE = 10,
  UIEVENT_MOUSEENTER = 11,
  UIEVENT_MOUSEHOVER = 12,
  UIEVENT_BUTTONDOWN = 13,
  UIEVENT_BUTTONUP = 14,
  UIEVENT_RBUTTONDOWN = 15,
  UIEVENT_DBLCLICK = 17,
  UIEVENT_SCROLLWHEEL = 19,
  UIEVENT__MOUSEEND = 20,
  UIEVENT_KILLFOCUS = 21,
  UIEVENT_SETFOCUS = 22,
  UIEVENT_SETCURSOR = 24,
  UIEVENT_TIMER = 27,
  UIEVENT__LAST = 28,
};

// Notification types as they arrive in TNotifyUI::sType.
#define DUI_MSGTYPE_WINDOWINIT _T("windowinit")
#define DUI_MSGTYPE_CLICK _T("click")
#define DUI_MSGTYPE_SELECTCHANGED _T("selectchanged")
#define DUI_MSGTYPE_TABSELECT _T("tabselect")
#define DUI_MSGTYPE_SETFOCUS _T("setfocus")
#define DUI_MSGTYPE_KILLFOCUS _T("killfocus")
#define DUI_MSGTYPE_RETURN _T("return")
#define DUI_MSGTYPE_TEXTCHANGED _T("textchanged")
#define DUI_MSGTYPE_VALUECHANGED _T("valuechanged")

// A menu item click, posted to the menu's owner window (see menu.h).
#define WM_MENUCLICK (WM_USER + 121)

// Flags of FindControl.
#define UIFIND_ALL 0x00000000
#define UIFIND_VISIBLE 0x00000001
#define UIFIND_ENABLED 0x00000002
#define UIFIND_HITTEST 0x00000004
#define UIFIND_TOP_FIRST 0x00000008
#define UIFIND_ME_FIRST 0x80000000

// Flags of CControlUI::GetControlFlags: what a control wants from the window.
#define UIFLAG_TABSTOP 0x00000001    // takes part in clicks and keyboard focus
#define UIFLAG_SETCURSOR 0x00000002  // chooses its own mouse cursor

// Button states.
#define UISTATE_FOCUSED 0x00000001
#define UISTATE_SELECTED 0x00000002
#define UISTATE_DISABLED 0x00000004
#define UISTATE_HOT 0x00000008
#define UISTATE_PUSHED 0x00000010
#define UISTATE_CAPTURED 0x00000040

typedef CControlUI*(CALLBACK* FINDCONTROLPROC)(CControlUI*, LPVOID);

struct TEventUI {
  int Type;
  CControlUI* pSender;
  DWORD dwTimestamp;
  POINT ptMouse;
  TCHAR chKey;
  WORD wKeyState;
  WPARAM wParam;
  LPARAM lParam;
};

struct TNotifyUI {
  CDuiString sType;
  CDuiString sVirtualWnd;
  CControlUI* pSender;
  DWORD dwTimestamp;
  POINT ptMouse;
  WPARAM wParam;
  LPARAM lParam;
};

class INotifyUI {
 public:
  virtual void Notify(TNotifyUI& msg) = 0;

 protected:
  ~INotifyUI() = default;
};

// Sees a window's messages before the framework does; setting bHandled swallows them.
class IMessageFilterUI {
 public:
  virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;

 protected:
  ~IMessageFilterUI() = default;
};

}  // namespace DuiLib
