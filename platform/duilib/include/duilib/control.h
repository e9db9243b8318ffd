#pragma once
// CControlUI: the base of every element of a skin. A control has a name, a position
// that its parent gives it, a fixed size or none (then it stretches), padding around
// it, a background colour and image, a border, text, tooltip, visibility, enabled
// state, a 64-bit tag and timers, and event sources that the window can listen to.

#include "duilib/delegate.h"
#include "duilib/paint_manager.h"

namespace DuiLib {

class UILIB_API CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  virtual CDuiString GetName() const;
  virtual void SetName(LPCTSTR pstrName);
  virtual LPCTSTR GetClass() const;
  // `this` when the control is of the named kind ("Control", "Button"...), else null.
  virtual LPVOID GetInterface(LPCTSTR pstrName);
  virtual UINT GetControlFlags() const;
  // What a click does; false when the control is hidden or disabled.
  virtual bool Activate();

  virtual CPaintManagerUI* GetManager() const;
  virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true);
  virtual CControlUI* GetParent() const;

  virtual CDuiString GetText() const;
  virtual void SetText(LPCTSTR pstrText);
  virtual CDuiString GetToolTip() const;
  virtual void SetToolTip(LPCTSTR pstrText);
  virtual const CDuiString& GetUserData() const;
  virtual void SetUserData(LPCTSTR pstrText);
  virtual UINT_PTR GetTag() const;
  virtual void SetTag(UINT_PTR pTag);

  DWORD GetBkColor() const;
  void SetBkColor(DWORD dwBackColor);  // 0xAARRGGBB; alpha 0 paints nothing
  LPCTSTR GetBkImage() const;
  void SetBkImage(LPCTSTR pStrImage);  // "a.png" or "file='a.png' source='l,t,r,b' ..."
  DWORD GetBorderColor() const;
  void SetBorderColor(DWORD dwBorderColor);
  int GetBorderSize() const;
  void SetBorderSize(int nSize);

  // --- Position and size -----------------------------------------------------------
  virtual const RECT& GetPos() const;
  virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual int GetX() const;
  virtual int GetY() const;
  virtual RECT GetPadding() const;
  virtual void SetPadding(RECT rcPadding);  // space kept free around the control
  virtual SIZE GetFixedXY() const;          // offset in the parent, for floating controls
  virtual void SetFixedXY(SIZE szXY);
  virtual int GetFixedWidth() const;  // 0: stretch
  virtual void SetFixedWidth(int cx);
  virtual int GetFixedHeight() const;  // 0: stretch
  virtual void SetFixedHeight(int cy);
  virtual int GetMinWidth() const;
  virtual void SetMinWidth(int cx);
  virtual int GetMaxWidth() const;
  virtual void SetMaxWidth(int cx);
  virtual int GetMinHeight() const;
  virtual void SetMinHeight(int cy);
  virtual int GetMaxHeight() const;
  virtual void SetMaxHeight(int cy);
  virtual bool IsFloat() const;
  virtual void SetFloat(bool bFloat = true);
  // The size the control asks of its parent; 0 in a dimension means "stretch".
  virtual SIZE EstimateSize(SIZE szAvailable);

  // --- State -----------------------------------------------------------------------
  virtual bool IsVisible() const;  // own visibility and that of every ancestor
  virtual void SetVisible(bool bVisible = true);
  virtual void SetInternVisible(bool bVisible = true);  // an ancestor's visibility changed
  virtual bool IsEnabled() const;
  virtual void SetEnabled(bool bEnable = true);
  virtual bool IsMouseEnabled() const;
  virtual void SetMouseEnabled(bool bEnable = true);
  virtual bool IsKeyboardEnabled() const;
  virtual void SetKeyboardEnabled(bool bEnable = true);
  virtual bool IsFocused() const;
  virtual void SetFocus();

  // --- Tree ------------------------------------------------------------------------
  virtual CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags);
  void Invalidate();
  bool IsUpdateNeeded() const;
  void NeedUpdate();
  void NeedParentUpdate();

  // --- Timers ----------------------------------------------------------------------
  // UIEVENT_TIMER events with wParam = nTimerID arrive at Event/OnEvent.
  bool SetTimer(UINT nTimerID, UINT nElapse);
  void KillTimer(UINT nTimerID);
  void KillTimer();

  // --- Life cycle and events -------------------------------------------------------
  void Init();  // once bound to a manager: DoInit, then OnInit
  virtual void DoInit();
  // OnEvent first; DoEvent unless a delegate of OnEvent answered false.
  virtual void Event(TEventUI& event);
  virtual void DoEvent(TEventUI& event);

  virtual void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);
  // Applies `name="value" name2='value2'...`.
  CControlUI* ApplyAttributeList(LPCTSTR pstrList);

  // --- Painting --------------------------------------------------------------------
  // Paints the control. rcPaint is the control's own position, what it draws into;
  // the DC is clipped to the area that needs painting (GetClipBox tells it), so an
  // override that draws over rcPaint lands on the control and covers nothing else.
  // m_rcPaint is the part of the control being painted. False once pStopControl was
  // painted.
  virtual bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl);
  virtual void PaintBkColor(HDC hDC);
  virtual void PaintBkImage(HDC hDC);
  virtual void PaintStatusImage(HDC hDC);
  virtual void PaintText(HDC hDC);
  virtual void PaintBorder(HDC hDC);
  // Draws an image description over the control's rectangle.
  bool DrawImage(HDC hDC, LPCTSTR pStrImage);

  CEventSource OnInit;     // param: the control
  CEventSource OnDestroy;  // param: the control
  CEventSource OnSize;     // param: the control, after each SetPos
  CEventSource OnEvent;    // param: TEventUI*
  CEventSource OnNotify;   // param: TNotifyUI*; its answer does not stop the notification

 protected:
  CPaintManagerUI* m_pManager;
  CControlUI* m_pParent;
  CDuiString m_sName;
  CDuiString m_sText;
  CDuiString m_sToolTip;
  CDuiString m_sUserData;
  CDuiString m_sBkImage;
  UINT_PTR m_pTag;
  RECT m_rcItem;
  RECT m_rcPadding;
  RECT m_rcPaint;  // the part of m_rcItem being painted
  SIZE m_cXY;
  SIZE m_cxyFixed;
  SIZE m_cxyMin;
  SIZE m_cxyMax;
  DWORD m_dwBackColor;
  DWORD m_dwBorderColor;
  int m_nBorderSize;
  bool m_bVisible;
  bool m_bInternVisible;
  bool m_bEnabled;
  bool m_bMouseEnabled;
  bool m_bKeyboardEnabled;
  bool m_bFocused;
  bool m_bFloat;
  bool m_bInOnSize;  // OnSize handlers may move the control again without recursing
};

}  // namespace DuiLib
