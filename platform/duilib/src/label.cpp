/*
 * Implements a text-drawing control and a word-wrapping variant of it. Colors, font index, padding
 * and DrawText format flags are stored as given, by setter or skin attribute, and each setter
 * invalidates the control so it repaints. PaintText shrinks the item rectangle by the padding and
 * draws with the color CurrentTextColor picks. Attributes the label doesn't know go on to the base
 * control.
 */
#include "duilib/label.h"

#include "attribute_parsing.h"
#include "duilib/render_engine.h"

namespace DuiLib {

// Zero colors mean unset and fall back at paint time; m_iFont starts at -1 and is handed to
// DrawText unchanged; the default style is one vertically centred line.
CLabelUI::CLabelUI()
    : m_dwTextColor(0),
      m_dwDisabledTextColor(0),
      m_iFont(-1),
      m_uTextStyle(DT_VCENTER | DT_SINGLELINE),
      m_rcTextPadding() {}

LPCTSTR CLabelUI::GetClass() const {
  return _T("LabelUI");
}

LPVOID CLabelUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Label"))) return this;
  return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetTextStyle(UINT uStyle) {
  m_uTextStyle = uStyle;
  Invalidate();
}

UINT CLabelUI::GetTextStyle() const {
  return m_uTextStyle;
}

void CLabelUI::SetTextColor(DWORD dwTextColor) {
  m_dwTextColor = dwTextColor;
  Invalidate();
}

DWORD CLabelUI::GetTextColor() const {
  return m_dwTextColor;
}

void CLabelUI::SetDisabledTextColor(DWORD dwTextColor) {
  m_dwDisabledTextColor = dwTextColor;
  Invalidate();
}

DWORD CLabelUI::GetDisabledTextColor() const {
  return m_dwDisabledTextColor;
}

void CLabelUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}

int CLabelUI::GetFont() const {
  return m_iFont;
}
RECT CLabelUI::GetTextPadding() const {
  return m_rcTextPadding;
}

void CLabelUI::SetTextPadding(RECT rc) {
  m_rcTextPadding = rc;
  Invalidate();
}

void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // align clears all three horizontal flags first; center and right set theirs, and any other
  // value leaves DT_LEFT, which is zero. For example align=right on the default style gives
  // DT_VCENTER|DT_SINGLELINE|DT_RIGHT.
  if (EqualsNoCase(pstrName, _T("align"))) {
    m_uTextStyle &= ~(DT_LEFT | DT_CENTER | DT_RIGHT);
    if (EqualsNoCase(pstrValue, _T("center"))) {
      m_uTextStyle |= DT_CENTER;
    } else if (EqualsNoCase(pstrValue, _T("right"))) {
      m_uTextStyle |= DT_RIGHT;
    }
  } else if (EqualsNoCase(pstrName, _T("valign"))) {
    // Same for valign: any value but vcenter or bottom leaves DT_TOP, which is zero.
    m_uTextStyle &= ~(DT_TOP | DT_VCENTER | DT_BOTTOM);
    if (EqualsNoCase(pstrValue, _T("vcenter"))) {
      m_uTextStyle |= DT_VCENTER;
    } else if (EqualsNoCase(pstrValue, _T("bottom"))) {
      m_uTextStyle |= DT_BOTTOM;
    }
  } else if (EqualsNoCase(pstrName, _T("endellipsis"))) {
    if (ParseBool(pstrValue)) {
      m_uTextStyle |= DT_END_ELLIPSIS;
    } else {
      m_uTextStyle &= ~DT_END_ELLIPSIS;
    }
  } else if (EqualsNoCase(pstrName, _T("wordbreak"))) {
    if (ParseBool(pstrValue)) {
      // Word breaking and single-line are switched together, since DrawText wraps only without
      // DT_SINGLELINE.
      m_uTextStyle = (m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK;
    } else {
      m_uTextStyle = (m_uTextStyle & ~DT_WORDBREAK) | DT_SINGLELINE;
    }
  } else if (EqualsNoCase(pstrName, _T("font"))) {
    SetFont(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("textcolor"))) {
    SetTextColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("disabledtextcolor"))) {
    SetDisabledTextColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("textpadding"))) {
    SetTextPadding(ParseRect(pstrValue));
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

DWORD CLabelUI::CurrentTextColor() const {
  // A disabled label uses its own disabled color, then the manager's default, then a fixed gray
  // when it has no manager; an enabled one follows the same order with black last.
  if (!IsEnabled()) {
    if (m_dwDisabledTextColor) return m_dwDisabledTextColor;
    return m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AA;
  }
  if (m_dwTextColor) return m_dwTextColor;
  return m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000;
}

void CLabelUI::PaintText(HDC hDC) {
  const CDuiString text = GetText();
  // Empty text draws nothing, whatever the padding.
  if (text.IsEmpty()) return;
  RECT rc = m_rcItem;
  rc.left += m_rcTextPadding.left;
  rc.top += m_rcTextPadding.top;
  rc.right -= m_rcTextPadding.right;
  rc.bottom -= m_rcTextPadding.bottom;
  CRenderEngine::DrawText(hDC, m_pManager, rc, text, CurrentTextColor(), m_iFont, m_uTextStyle);
}

// Replaces the whole style: wrapped text at the top left, with neither DT_SINGLELINE nor
// DT_VCENTER.
CTextUI::CTextUI() {
  m_uTextStyle = DT_WORDBREAK;
}

LPCTSTR CTextUI::GetClass() const {
  return _T("TextUI");
}

LPVOID CTextUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Text"))) return this;
  return CLabelUI::GetInterface(pstrName);
}

}  // namespace DuiLib
