/*
 * CControlUI is the base control: it holds geometry, size limits, colours, text, flags and its
 * bound paint manager and parent. Setters that change appearance call Invalidate to repaint its
 * rect. Setters that change size or placement call NeedParentUpdate, which asks the manager for a
 * layout pass. SetManager binds the control and, when asked, runs Init (DoInit, then OnInit).
 * DoPaint clips to the dirty area and runs the background colour, background image, status image,
 * text and border steps in turn; events go through OnEvent before DoEvent.
 */
#include "duilib/control.h"

#include <algorithm>

#include "attribute_parsing.h"
#include "duilib/render_engine.h"

namespace DuiLib {

// Max width and height start at 9999, so the container's clamp leaves estimates alone until a max
// is set.
CControlUI::CControlUI()
    : m_pManager(nullptr),
      m_pParent(nullptr),
      m_pTag(0),
      m_rcItem(),
      m_rcPadding(),
      m_rcPaint(),
      m_cXY(),
      m_cxyFixed(),
      m_cxyMin(),
      m_cxyMax{9999, 9999},
      m_dwBackColor(0),
      m_dwBorderColor(0),
      m_nBorderSize(0),
      m_bVisible(true),
      m_bInternVisible(true),
      m_bEnabled(true),
      m_bMouseEnabled(true),
      m_bKeyboardEnabled(true),
      m_bFocused(false),
      m_bFloat(false),
      m_bInOnSize(false) {}

CControlUI::~CControlUI() {
  // Listeners hear OnDestroy first. ReapObjects then drops every manager reference to this control
  // so none is left dangling.
  OnDestroy(this);
  if (m_pManager) m_pManager->ReapObjects(this);
}

CDuiString CControlUI::GetName() const {
  return m_sName;
}
void CControlUI::SetName(LPCTSTR pstrName) {
  m_sName = pstrName;
}
LPCTSTR CControlUI::GetClass() const {
  return _T("ControlUI");
}

LPVOID CControlUI::GetInterface(LPCTSTR pstrName) {
  return EqualsNoCase(pstrName, _T("Control")) ? this : nullptr;
}

UINT CControlUI::GetControlFlags() const {
  return 0;
}

bool CControlUI::Activate() {
  return IsVisible() && IsEnabled();
}

CPaintManagerUI* CControlUI::GetManager() const {
  return m_pManager;
}

// A null manager or bInit false binds without running Init.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  m_pManager = pManager;
  m_pParent = pParent;
  if (bInit && m_pManager) Init();
}

CControlUI* CControlUI::GetParent() const {
  return m_pParent;
}

CDuiString CControlUI::GetText() const {
  return m_sText;
}

void CControlUI::SetText(LPCTSTR pstrText) {
  // Setting the same text again triggers no repaint.
  if (m_sText == pstrText) return;
  m_sText = pstrText;
  Invalidate();
}

CDuiString CControlUI::GetToolTip() const {
  return m_sToolTip;
}
void CControlUI::SetToolTip(LPCTSTR pstrText) {
  m_sToolTip = pstrText;
}
const CDuiString& CControlUI::GetUserData() const {
  return m_sUserData;
}
void CControlUI::SetUserData(LPCTSTR pstrText) {
  m_sUserData = pstrText;
}
UINT_PTR CControlUI::GetTag() const {
  return m_pTag;
}
void CControlUI::SetTag(UINT_PTR pTag) {
  m_pTag = pTag;
}

DWORD CControlUI::GetBkColor() const {
  return m_dwBackColor;
}

void CControlUI::SetBkColor(DWORD dwBackColor) {
  if (m_dwBackColor == dwBackColor) return;
  m_dwBackColor = dwBackColor;
  Invalidate();
}

LPCTSTR CControlUI::GetBkImage() const {
  return m_sBkImage;
}

void CControlUI::SetBkImage(LPCTSTR pStrImage) {
  // Unchanged images cause no repaint, so controls may set them while painting.
  if (m_sBkImage == pStrImage) return;
  m_sBkImage = pStrImage;
  Invalidate();
}

DWORD CControlUI::GetBorderColor() const {
  return m_dwBorderColor;
}

void CControlUI::SetBorderColor(DWORD dwBorderColor) {
  m_dwBorderColor = dwBorderColor;
  Invalidate();
}

int CControlUI::GetBorderSize() const {
  return m_nBorderSize;
}

void CControlUI::SetBorderSize(int nSize) {
  // Negative sizes become 0, which turns border painting off.
  m_nBorderSize = std::max(0, nSize);
  Invalidate();
}

const RECT& CControlUI::GetPos() const {
  return m_rcItem;
}

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // An inverted rect collapses to zero size instead of going negative.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  const RECT old = m_rcItem;
  m_rcItem = rc;
  // Both the old and the new rect are invalidated so the area left behind is repainted too; an
  // unchanged rect invalidates nothing.
  if (bNeedInvalidate && m_pManager && !::EqualRect(&old, &rc)) {
    m_pManager->Invalidate(old);
    m_pManager->Invalidate(rc);
  }
  // The flag stops an OnSize handler that calls SetPos from re-entering OnSize; the inner call
  // still stores its rect.
  if (!m_bInOnSize) {
    m_bInOnSize = true;
    OnSize(this);
    m_bInOnSize = false;
  }
}

int CControlUI::GetWidth() const {
  return m_rcItem.right - m_rcItem.left;
}
int CControlUI::GetHeight() const {
  return m_rcItem.bottom - m_rcItem.top;
}
int CControlUI::GetX() const {
  return m_rcItem.left;
}
int CControlUI::GetY() const {
  return m_rcItem.top;
}
RECT CControlUI::GetPadding() const {
  return m_rcPadding;
}

void CControlUI::SetPadding(RECT rcPadding) {
  m_rcPadding = rcPadding;
  NeedParentUpdate();
}

SIZE CControlUI::GetFixedXY() const {
  return m_cXY;
}

void CControlUI::SetFixedXY(SIZE szXY) {
  m_cXY = szXY;
  NeedParentUpdate();
}

int CControlUI::GetFixedWidth() const {
  return m_cxyFixed.cx;
}

void CControlUI::SetFixedWidth(int cx) {
  // Negative values and unchanged values are ignored. A fixed size of 0 means "not fixed":
  // EstimateSize returns it, and containers then fill that dimension.
  if (cx < 0 || m_cxyFixed.cx == cx) return;
  m_cxyFixed.cx = cx;
  NeedParentUpdate();
}

int CControlUI::GetFixedHeight() const {
  return m_cxyFixed.cy;
}

void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0 || m_cxyFixed.cy == cy) return;
  m_cxyFixed.cy = cy;
  NeedParentUpdate();
}

int CControlUI::GetMinWidth() const {
  return m_cxyMin.cx;
}
void CControlUI::SetMinWidth(int cx) {
  // Min and max setters clamp at 0, but nothing keeps min below max.
  m_cxyMin.cx = std::max(0, cx);
  NeedParentUpdate();
}
int CControlUI::GetMaxWidth() const {
  return m_cxyMax.cx;
}
void CControlUI::SetMaxWidth(int cx) {
  m_cxyMax.cx = std::max(0, cx);
  NeedParentUpdate();
}
int CControlUI::GetMinHeight() const {
  return m_cxyMin.cy;
}
void CControlUI::SetMinHeight(int cy) {
  m_cxyMin.cy = std::max(0, cy);
  NeedParentUpdate();
}
int CControlUI::GetMaxHeight() const {
  return m_cxyMax.cy;
}
void CControlUI::SetMaxHeight(int cy) {
  m_cxyMax.cy = std::max(0, cy);
  NeedParentUpdate();
}

bool CControlUI::IsFloat() const {
  return m_bFloat;
}

void CControlUI::SetFloat(bool bFloat) {
  if (m_bFloat == bFloat) return;
  m_bFloat = bFloat;
  NeedParentUpdate();
}

// The base estimate ignores the space available and returns the fixed size.
SIZE CControlUI::EstimateSize(SIZE /*szAvailable*/) {
  return m_cxyFixed;
}

bool CControlUI::IsVisible() const {
  // A control is visible only if its own flag and the flag its parent pushes down are both set.
  return m_bVisible && m_bInternVisible;
}

void CControlUI::SetVisible(bool bVisible) {
  if (m_bVisible == bVisible) return;
  const bool was_visible = IsVisible();
  m_bVisible = bVisible;
  // A focused control that becomes hidden gives focus back to the manager.
  if (m_bFocused && !IsVisible() && m_pManager) m_pManager->SetFocus(nullptr);
  // A layout pass is requested only when effective visibility changes; showing a control inside a
  // hidden parent changes nothing on screen.
  if (IsVisible() != was_visible) NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool bVisible) {
  // Unlike SetVisible, this requests no layout pass; the container that pushes the value does its
  // own.
  m_bInternVisible = bVisible;
  if (m_bFocused && !IsVisible() && m_pManager) m_pManager->SetFocus(nullptr);
}

bool CControlUI::IsEnabled() const {
  return m_bEnabled;
}

void CControlUI::SetEnabled(bool bEnable) {
  if (m_bEnabled == bEnable) return;
  m_bEnabled = bEnable;
  if (m_bFocused && !bEnable && m_pManager) m_pManager->SetFocus(nullptr);
  Invalidate();
}

bool CControlUI::IsMouseEnabled() const {
  return m_bMouseEnabled;
}
void CControlUI::SetMouseEnabled(bool bEnable) {
  m_bMouseEnabled = bEnable;
}
bool CControlUI::IsKeyboardEnabled() const {
  return m_bKeyboardEnabled;
}
void CControlUI::SetKeyboardEnabled(bool bEnable) {
  m_bKeyboardEnabled = bEnable;
}
bool CControlUI::IsFocused() const {
  return m_bFocused;
}

void CControlUI::SetFocus() {
  if (m_pManager) m_pManager->SetFocus(this);
}

CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
  if ((uFlags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
  if ((uFlags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
  // Hit tests also need mouse input on. pData must point to a POINT when UIFIND_HITTEST is set.
  if ((uFlags & UIFIND_HITTEST) &&
      (!m_bMouseEnabled || !::PtInRect(&m_rcItem, *static_cast<const POINT*>(pData)))) {
    return nullptr;
  }
  // The callback decides the result; null tells containers to keep searching.
  return Proc(this, pData);
}

void CControlUI::Invalidate() {
  // Invisible or unbound controls don't invalidate anything.
  if (m_pManager && IsVisible()) m_pManager->Invalidate(m_rcItem);
}

bool CControlUI::IsUpdateNeeded() const {
  return m_pManager && m_pManager->IsUpdateNeeded();
}

void CControlUI::NeedUpdate() {
  if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
  // Here this is the same as NeedUpdate: the whole manager is marked for layout.
  NeedUpdate();
}

bool CControlUI::SetTimer(UINT nTimerID, UINT nElapse) {
  // Fails without a manager.
  return m_pManager && m_pManager->SetTimer(this, nTimerID, nElapse);
}

void CControlUI::KillTimer(UINT nTimerID) {
  if (m_pManager) m_pManager->KillTimer(this, nTimerID);
}

void CControlUI::KillTimer() {
  if (m_pManager) m_pManager->KillTimer(this);
}

void CControlUI::Init() {
  DoInit();
  OnInit(this);
}

void CControlUI::DoInit() {}

void CControlUI::Event(TEventUI& event) {
  // When OnEvent returns false, DoEvent is skipped.
  if (OnEvent(&event)) DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      break;
    // SetFocus only asks the manager; the focus flag itself changes only in these two events.
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      Invalidate();
      break;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      Invalidate();
      break;
    case UIEVENT_SCROLLWHEEL:
      // The wheel event goes to the parent's DoEvent, not Event, so the parent's OnEvent listeners
      // don't see it.
      if (m_pParent) m_pParent->DoEvent(event);
      break;
    default:
      break;
  }
}

void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // Left and top become the fixed offset, and the differences become the fixed size; e.g. left 10,
  // top 20, right 110, bottom 60 give offset (10,20), width 100 and height 40. Unknown names fall
  // through and are ignored.
  if (EqualsNoCase(pstrName, _T("pos"))) {
    const RECT rc = ParseRect(pstrValue);
    SetFixedXY(SIZE{rc.left, rc.top});
    // 0L matches the LONG fields of RECT, which std::max requires.
    SetFixedWidth(std::max(0L, rc.right - rc.left));
    SetFixedHeight(std::max(0L, rc.bottom - rc.top));
  } else if (EqualsNoCase(pstrName, _T("padding"))) {
    SetPadding(ParseRect(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("bkcolor"))) {
    SetBkColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("bordercolor"))) {
    SetBorderColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("bordersize"))) {
    SetBorderSize(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("bkimage"))) {
    SetBkImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("width"))) {
    SetFixedWidth(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("height"))) {
    SetFixedHeight(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("minwidth"))) {
    SetMinWidth(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("maxwidth"))) {
    SetMaxWidth(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("minheight"))) {
    SetMinHeight(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("maxheight"))) {
    SetMaxHeight(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("name"))) {
    SetName(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("text"))) {
    SetText(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("tooltip"))) {
    SetToolTip(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("userdata"))) {
    SetUserData(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("enabled"))) {
    SetEnabled(ParseBool(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("mouse"))) {
    SetMouseEnabled(ParseBool(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("keyboard"))) {
    SetKeyboardEnabled(ParseBool(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("visible"))) {
    SetVisible(ParseBool(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("float"))) {
    SetFloat(ParseBool(pstrValue));
  }
}

CControlUI* CControlUI::ApplyAttributeList(LPCTSTR pstrList) {
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  ParseAttributeList(pstrList, &pairs);
  // Pairs are applied in order, so a repeated name ends with its last value. The method returns
  // this for chaining.
  for (const auto& pair : pairs) SetAttribute(pair.first.c_str(), pair.second.c_str());
  return this;
}

bool CControlUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  RECT dirty;
  if (::GetClipBox(hDC, &dirty) <= NULLREGION) return true;
  RECT own;
  if (!::IntersectRect(&own, &rcPaint, &m_rcItem)) return true;
  // m_rcPaint becomes the overlap of the clip box, rcPaint and the control's rect; DrawImage uses
  // it. Early returns report true, even for the stop control.
  if (!::IntersectRect(&m_rcPaint, &dirty, &own)) return true;
  const int saved = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, m_rcPaint.left, m_rcPaint.top, m_rcPaint.right, m_rcPaint.bottom);
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  PaintStatusImage(hDC);
  PaintText(hDC);
  PaintBorder(hDC);
  ::RestoreDC(hDC, saved);
  // False only when this is pStopControl, which stops the containers' paint loops above it.
  return this != pStopControl;
}

void CControlUI::PaintBkColor(HDC hDC) {
  CRenderEngine::DrawColor(hDC, m_rcItem, m_dwBackColor);
}

void CControlUI::PaintBkImage(HDC hDC) {
  if (!m_sBkImage.IsEmpty()) DrawImage(hDC, m_sBkImage);
}

void CControlUI::PaintStatusImage(HDC /*hDC*/) {}
void CControlUI::PaintText(HDC /*hDC*/) {}

void CControlUI::PaintBorder(HDC hDC) {
  // The border is drawn only when its size is positive and the top 8 bits of the colour are
  // nonzero.
  if (m_nBorderSize > 0 && (m_dwBorderColor >> 24) != 0) {
    CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, m_dwBorderColor);
  }
}

bool CControlUI::DrawImage(HDC hDC, LPCTSTR pStrImage) {
  // Images are drawn against m_rcItem, clipped to m_rcPaint from the latest DoPaint.
  return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, pStrImage);
}

}  // namespace DuiLib
