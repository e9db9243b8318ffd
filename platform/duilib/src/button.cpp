/*
 * Clickable controls: CButtonUI keeps hot, pushed and captured bits in m_uButtonState from mouse
 * events and sends "click" from Activate. COptionUI adds a selected flag, and its group is
 * registered in the paint manager so that selecting one member deselects the others. CCheckBoxUI
 * is an option seen through check names. For each of text colour, background colour and status
 * image, the most specific non-empty setting for the current state is chosen and the rest fall
 * back.
 */
#include "duilib/button.h"

#include "attribute_parsing.h"
#include "duilib/render_engine.h"

namespace DuiLib {

CButtonUI::CButtonUI()
    : m_uButtonState(0),
      m_dwHotBkColor(0),
      m_dwPushedBkColor(0),
      m_dwHotTextColor(0),
      m_dwPushedTextColor(0) {
  m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

LPCTSTR CButtonUI::GetClass() const {
  return _T("ButtonUI");
}

LPVOID CButtonUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Button"))) return this;
  return CLabelUI::GetInterface(pstrName);
}

UINT CButtonUI::GetControlFlags() const {
  // Keyboard-enabled buttons take part in tab focus, and enabled ones ask to set their own cursor
  // (the hand below).
  return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0);
}

bool CButtonUI::Activate() {
  if (!CControlUI::Activate()) return false;
  // The notification is sent synchronously, so every notifier has handled "click" before Activate
  // returns true.
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
  return true;
}

void CButtonUI::SetEnabled(bool bEnable) {
  CControlUI::SetEnabled(bEnable);
  // Clearing the state on disable drops any hot or pushed look, and also a captured press, which
  // then cannot end in a click once the button is enabled again.
  if (!IsEnabled()) m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
  // The mouse events are the types strictly between 8 and 20. A button that ignores the mouse
  // passes them to the label untouched.
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    CLabelUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      CLabelUI::DoEvent(event);
      return;
    case UIEVENT_KEYDOWN:
      // Only Space or Enter with keyboard use enabled activates. Every key-down is swallowed here
      // rather than passed to the label.
      if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) Activate();
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      // A double-click starts a press like a button-down. Capture is what lets later moves and the
      // release find this button.
      if (IsEnabled() && ::PtInRect(&m_rcItem, event.ptMouse)) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_uButtonState & UISTATE_CAPTURED) {
        // While captured, leaving the rectangle drops the pushed look and coming back restores it.
        // A repaint is requested only when the bit actually changes.
        const UINT pushed = ::PtInRect(&m_rcItem, event.ptMouse) ? UISTATE_PUSHED : 0;
        if ((m_uButtonState & UISTATE_PUSHED) != pushed) {
          m_uButtonState = (m_uButtonState & ~UISTATE_PUSHED) | pushed;
          Invalidate();
        }
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
        Invalidate();
        // The click fires only if the release lands inside: press, drag out and release gives no
        // click.
        if (::PtInRect(&m_rcItem, event.ptMouse)) Activate();
      }
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      // The hot bit is cleared whether or not the button is enabled, so a button disabled while
      // hovered is not left hot.
      if (m_uButtonState & UISTATE_HOT) {
        m_uButtonState &= ~UISTATE_HOT;
        Invalidate();
      }
      return;
    case UIEVENT_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
      return;
    default:
      CLabelUI::DoEvent(event);
  }
}

LPCTSTR CButtonUI::GetNormalImage() const {
  return m_sNormalImage;
}
void CButtonUI::SetNormalImage(LPCTSTR pStrImage) {
  m_sNormalImage = pStrImage;
  Invalidate();
}
LPCTSTR CButtonUI::GetHotImage() const {
  return m_sHotImage;
}
void CButtonUI::SetHotImage(LPCTSTR pStrImage) {
  m_sHotImage = pStrImage;
  Invalidate();
}
LPCTSTR CButtonUI::GetPushedImage() const {
  return m_sPushedImage;
}
void CButtonUI::SetPushedImage(LPCTSTR pStrImage) {
  m_sPushedImage = pStrImage;
  Invalidate();
}
LPCTSTR CButtonUI::GetFocusedImage() const {
  return m_sFocusedImage;
}
void CButtonUI::SetFocusedImage(LPCTSTR pStrImage) {
  m_sFocusedImage = pStrImage;
  Invalidate();
}
LPCTSTR CButtonUI::GetDisabledImage() const {
  return m_sDisabledImage;
}
void CButtonUI::SetDisabledImage(LPCTSTR pStrImage) {
  m_sDisabledImage = pStrImage;
  Invalidate();
}
void CButtonUI::SetHotBkColor(DWORD dwColor) {
  // The colour setters do not invalidate, so a new colour shows only at the next repaint.
  m_dwHotBkColor = dwColor;
}
void CButtonUI::SetPushedBkColor(DWORD dwColor) {
  m_dwPushedBkColor = dwColor;
}
void CButtonUI::SetHotTextColor(DWORD dwColor) {
  m_dwHotTextColor = dwColor;
}
void CButtonUI::SetPushedTextColor(DWORD dwColor) {
  m_dwPushedTextColor = dwColor;
}
UINT CButtonUI::GetButtonState() const {
  return m_uButtonState;
}

void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // Names compare without case, and names not listed here go on to the label.
  if (EqualsNoCase(pstrName, _T("normalimage"))) {
    SetNormalImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("hotimage"))) {
    SetHotImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("pushedimage"))) {
    SetPushedImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("focusedimage"))) {
    SetFocusedImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("disabledimage"))) {
    SetDisabledImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("hotbkcolor"))) {
    SetHotBkColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("pushedbkcolor"))) {
    SetPushedBkColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("hottextcolor"))) {
    SetHotTextColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("pushedtextcolor"))) {
    SetPushedTextColor(ParseColor(pstrValue));
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

DWORD CButtonUI::CurrentTextColor() const {
  if (IsEnabled()) {
    // Pushed beats hot. A colour of 0 means unset and falls back to the label's colour, as does
    // any disabled button.
    if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor) return m_dwPushedTextColor;
    if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor) return m_dwHotTextColor;
  }
  return CLabelUI::CurrentTextColor();
}

void CButtonUI::PaintBkColor(HDC hDC) {
  DWORD color = m_dwBackColor;
  // Same order as the text colour. Without a state colour, the plain background colour is drawn.
  if (IsEnabled() && (m_uButtonState & UISTATE_PUSHED) && m_dwPushedBkColor) {
    color = m_dwPushedBkColor;
  } else if (IsEnabled() && (m_uButtonState & UISTATE_HOT) && m_dwHotBkColor) {
    color = m_dwHotBkColor;
  }
  CRenderEngine::DrawColor(hDC, m_rcItem, color);
}

void CButtonUI::PaintStatusImage(HDC hDC) {
  // The image of the strongest state that has one; the normal image otherwise.
  if (!IsEnabled()) {
    if (!m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage)) return;
  } else if (m_uButtonState & UISTATE_PUSHED) {
    if (!m_sPushedImage.IsEmpty() && DrawImage(hDC, m_sPushedImage)) return;
  } else if (m_uButtonState & UISTATE_HOT) {
    if (!m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage)) return;
  } else if (IsFocused()) {
    if (!m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage)) return;
  }
  // Also reached when the state image is set but DrawImage fails.
  if (!m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage);
}

COptionUI::COptionUI() : m_bSelected(false), m_dwSelectedTextColor(0), m_dwSelectedBkColor(0) {}

COptionUI::~COptionUI() {
  // Removing itself from the group keeps the manager's group list free of a pointer to a deleted
  // option.
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

LPCTSTR COptionUI::GetClass() const {
  return _T("OptionUI");
}

LPVOID COptionUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Option"))) return this;
  return CButtonUI::GetInterface(pstrName);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  CButtonUI::SetManager(pManager, pParent, bInit);
  if (bInit && m_pManager && !m_sGroupName.IsEmpty()) {
    // An option whose group was set before it had a manager joins the group here, when it is
    // initialised.
    m_pManager->AddOptionGroup(m_sGroupName, this);
  }
}

bool COptionUI::Activate() {
  if (!CButtonUI::Activate()) return false;
  // "click" is sent first. An ungrouped option then toggles, while a grouped one always ends
  // selected, so clicking a selected option in a group changes nothing.
  Selected(m_sGroupName.IsEmpty() ? !m_bSelected : true);
  return true;
}

LPCTSTR COptionUI::GetGroup() const {
  return m_sGroupName;
}

void COptionUI::SetGroup(LPCTSTR pStrGroupName) {
  // Setting the same group is a no-op. Otherwise membership moves from the old group to the new
  // one.
  if (m_sGroupName == pStrGroupName) return;
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
  m_sGroupName = pStrGroupName;
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

bool COptionUI::IsSelected() const {
  return m_bSelected;
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
  // Unchanged state sends nothing. Without a manager only the flag and the repaint happen.
  if (m_bSelected == bSelected) return;
  m_bSelected = bSelected;
  Invalidate();
  if (!m_pManager) return;
  if (m_sGroupName.IsEmpty()) {
    if (bTriggerEvent) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
    return;
  }
  // Deselecting a grouped option sends no notification and selects no other member, so a group can
  // end with none selected.
  if (!m_bSelected) return;
  if (const std::vector<CControlUI*>* group = m_pManager->GetOptionGroup(m_sGroupName)) {
    // Looping over a copy means changes to the group's list during the loop cannot disturb it. For
    // example, with A selected, selecting B deselects A silently (no event), and then only B sends
    // "selectchanged".
    const std::vector<CControlUI*> members(*group);
    for (CControlUI* member : members) {
      if (member != this) static_cast<COptionUI*>(member)->Selected(false, false);
    }
  }
  if (bTriggerEvent) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
}

void COptionUI::SetSelectedImage(LPCTSTR pStrImage) {
  m_sSelectedImage = pStrImage;
  Invalidate();
}
void COptionUI::SetSelectedHotImage(LPCTSTR pStrImage) {
  m_sSelectedHotImage = pStrImage;
  Invalidate();
}
void COptionUI::SetSelectedTextColor(DWORD dwTextColor) {
  m_dwSelectedTextColor = dwTextColor;
}
void COptionUI::SetSelectedBkColor(DWORD dwBkColor) {
  m_dwSelectedBkColor = dwBkColor;
}

void COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (EqualsNoCase(pstrName, _T("group"))) {
    SetGroup(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("selected"))) {
    Selected(ParseBool(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("selectedimage"))) {
    SetSelectedImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("selectedhotimage"))) {
    SetSelectedHotImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("selectedtextcolor"))) {
    SetSelectedTextColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("selectedbkcolor"))) {
    SetSelectedBkColor(ParseColor(pstrValue));
  } else {
    CButtonUI::SetAttribute(pstrName, pstrValue);
  }
}

DWORD COptionUI::CurrentTextColor() const {
  // When enabled and set, the selected text colour beats the pushed and hot colours.
  if (m_bSelected && IsEnabled() && m_dwSelectedTextColor) return m_dwSelectedTextColor;
  return CButtonUI::CurrentTextColor();
}

void COptionUI::PaintBkColor(HDC hDC) {
  // Unlike the text colour, the selected background applies even to a disabled option.
  if (m_bSelected && m_dwSelectedBkColor) {
    CRenderEngine::DrawColor(hDC, m_rcItem, m_dwSelectedBkColor);
  } else {
    CButtonUI::PaintBkColor(hDC);
  }
}

void COptionUI::PaintStatusImage(HDC hDC) {
  if (m_bSelected) {
    // The selected-hot image comes first, then the selected image. If neither draws, the button's
    // state images are used.
    if ((m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.IsEmpty() &&
        DrawImage(hDC, m_sSelectedHotImage)) {
      return;
    }
    if (!m_sSelectedImage.IsEmpty() && DrawImage(hDC, m_sSelectedImage)) return;
  }
  CButtonUI::PaintStatusImage(hDC);
}

LPCTSTR CCheckBoxUI::GetClass() const {
  return _T("CheckBoxUI");
}

LPVOID CCheckBoxUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("CheckBox"))) return this;
  return COptionUI::GetInterface(pstrName);
}

void CCheckBoxUI::SetCheck(bool bCheck, bool bTriggerEvent) {
  // A checkbox given a group behaves like one member of that group: checking it unchecks the
  // others.
  Selected(bCheck, bTriggerEvent);
}
bool CCheckBoxUI::GetCheck() const {
  return IsSelected();
}

}  // namespace DuiLib
