/*
 * A horizontal or vertical progress bar, and a slider built on it that the user drags, clicks,
 * scrolls or steps with the arrow keys. Both keep min <= value <= max: the min and max setters
 * pull the other bound along and then re-clamp the value through SetValue. Painting clips to the
 * filled part computed by FilledRect. The slider maps the value to a thumb position in
 * GetThumbRect and back with ValueAt, which are inverses over the same travel. It reports a
 * changed value through the manager's ValueChanged notification only when the user caused it.
 */
#include "duilib/progress.h"

#include <algorithm>

#include "attribute_parsing.h"
#include "duilib/render_engine.h"

namespace DuiLib {

CProgressUI::CProgressUI()
    : m_bHorizontal(true), m_nMin(0), m_nMax(100), m_nValue(0), m_dwForeColor(0xFF3C8CE6) {
  // Label text defaults to one line, centred both ways over the bar.
  m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

LPCTSTR CProgressUI::GetClass() const {
  return _T("ProgressUI");
}

LPVOID CProgressUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Progress"))) return this;
  return CLabelUI::GetInterface(pstrName);
}

bool CProgressUI::IsHorizontal() const {
  return m_bHorizontal;
}

void CProgressUI::SetHorizontal(bool bHorizontal) {
  m_bHorizontal = bHorizontal;
  Invalidate();
}

int CProgressUI::GetMinValue() const {
  return m_nMin;
}

void CProgressUI::SetMinValue(int nMin) {
  m_nMin = nMin;
  // Raises max rather than rejecting the call, so min <= max still holds. Example: range 0..100
  // with value 30 and SetMinValue(150) gives 150..150 with value 150.
  if (m_nMax < m_nMin) m_nMax = m_nMin;
  // Re-clamps the current value into the new range.
  SetValue(m_nValue);
  Invalidate();
}

int CProgressUI::GetMaxValue() const {
  return m_nMax;
}

void CProgressUI::SetMaxValue(int nMax) {
  m_nMax = nMax;
  // Lowers min to keep min <= max, mirroring SetMinValue.
  if (m_nMin > m_nMax) m_nMin = m_nMax;
  SetValue(m_nValue);
  Invalidate();
}

int CProgressUI::GetValue() const {
  return m_nValue;
}

void CProgressUI::SetValue(int nValue) {
  // Clamps into [min, max]. Example: range 0..100, SetValue(130) stores 100.
  nValue = std::min(m_nMax, std::max(m_nMin, nValue));
  // An unchanged value skips the repaint. ChangeByUser relies on this to notify only on real
  // changes.
  if (nValue == m_nValue) return;
  m_nValue = nValue;
  Invalidate();
}

LPCTSTR CProgressUI::GetForeImage() const {
  return m_sForeImage;
}

void CProgressUI::SetForeImage(LPCTSTR pStrImage) {
  m_sForeImage = pStrImage;
  Invalidate();
}

void CProgressUI::SetForeColor(DWORD dwColor) {
  m_dwForeColor = dwColor;
  Invalidate();
}

void CProgressUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // Attribute names are matched without regard to case. Unknown names go to CLabelUI.
  if (EqualsNoCase(pstrName, _T("hor"))) {
    SetHorizontal(ParseBool(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("min"))) {
    SetMinValue(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("max"))) {
    SetMaxValue(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("value"))) {
    SetValue(ParseInt(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("foreimage"))) {
    SetForeImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("forecolor"))) {
    SetForeColor(ParseColor(pstrValue));
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

RECT CProgressUI::FilledRect() const {
  RECT rc = m_rcItem;
  // With min == max the range is 0, and the whole control counts as filled.
  const int range = m_nMax - m_nMin;
  if (range <= 0) return rc;
  // 64-bit so that size times progress cannot overflow before the division.
  const long long done = m_nValue - m_nMin;
  if (m_bHorizontal) {
    // Fills from the left. Example: 200 px wide, range 0..100, value 25 gives right = left + 50.
    rc.right = rc.left + static_cast<LONG>((rc.right - rc.left) * done / range);
  } else {
    // Vertical bars fill upward from the bottom edge.
    rc.top = rc.bottom - static_cast<LONG>((rc.bottom - rc.top) * done / range);
  }
  return rc;
}

void CProgressUI::PaintStatusImage(HDC hDC) {
  const RECT filled = FilledRect();
  // Nothing is drawn at the minimum value, when the filled rectangle is empty.
  if (filled.right <= filled.left || filled.bottom <= filled.top) return;
  // Saving the DC lets RestoreDC drop the clip set below, so later painting is not clipped.
  const int saved = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, filled.left, filled.top, filled.right, filled.bottom);
  // The image spans the whole control and is uncovered as the value grows.
  if (m_sForeImage.IsEmpty() || !DrawImage(hDC, m_sForeImage)) {
    // The colour is the fallback when there is no fore image or DrawImage reports failure.
    CRenderEngine::DrawColor(hDC, filled, m_dwForeColor);
  }
  ::RestoreDC(hDC, saved);
}

CSliderUI::CSliderUI()
    : m_nStep(1), m_szThumb{10, 10}, m_uButtonState(0), m_dwThumbColor(0xFF505A64) {}

LPCTSTR CSliderUI::GetClass() const {
  return _T("SliderUI");
}

LPVOID CSliderUI::GetInterface(LPCTSTR pstrName) {
  if (EqualsNoCase(pstrName, _T("Slider"))) return this;
  return CProgressUI::GetInterface(pstrName);
}

UINT CSliderUI::GetControlFlags() const {
  // Only an enabled slider asks the manager for set-cursor events, so only it shows the hand
  // cursor.
  return IsEnabled() ? UIFLAG_SETCURSOR : 0;
}

int CSliderUI::GetChangeStep() const {
  return m_nStep;
}
void CSliderUI::SetChangeStep(int step) {
  // Floors the step at 1, so wheel and arrow keys always move the value.
  m_nStep = std::max(1, step);
}

void CSliderUI::SetThumbSize(SIZE szXY) {
  m_szThumb = szXY;
  Invalidate();
}

RECT CSliderUI::GetThumbRect() const {
  // Kept at least 1 so an empty range cannot divide by zero, which places the thumb at the start.
  const int range = std::max(1, m_nMax - m_nMin);
  const long long done = m_nValue - m_nMin;
  if (m_bHorizontal) {
    // Travel is the width left once the thumb fits, so the thumb never passes the right edge.
    // Example: width 110, thumb 10, range 0..100, value 50 gives left = m_rcItem.left + 50.
    const int travel = std::max(0, GetWidth() - static_cast<int>(m_szThumb.cx));
    const int left = m_rcItem.left + static_cast<int>(travel * done / range);
    // Centred across the bar's thickness.
    const int top = (m_rcItem.top + m_rcItem.bottom - m_szThumb.cy) / 2;
    return RECT{left, top, left + m_szThumb.cx, top + m_szThumb.cy};
  }
  const int travel = std::max(0, GetHeight() - static_cast<int>(m_szThumb.cy));
  // Vertical sliders place the minimum at the bottom, so the thumb rises as the value grows.
  const int top = m_rcItem.bottom - m_szThumb.cy - static_cast<int>(travel * done / range);
  const int left = (m_rcItem.left + m_rcItem.right - m_szThumb.cx) / 2;
  return RECT{left, top, left + m_szThumb.cx, top + m_szThumb.cy};
}

void CSliderUI::SetThumbImage(LPCTSTR pStrImage) {
  m_sThumbImage = pStrImage;
  Invalidate();
}
void CSliderUI::SetThumbHotImage(LPCTSTR pStrImage) {
  m_sThumbHotImage = pStrImage;
  Invalidate();
}
void CSliderUI::SetThumbPushedImage(LPCTSTR pStrImage) {
  m_sThumbPushedImage = pStrImage;
  Invalidate();
}
void CSliderUI::SetThumbColor(DWORD dwColor) {
  m_dwThumbColor = dwColor;
  Invalidate();
}

int CSliderUI::ValueAt(POINT pt) const {
  const int range = m_nMax - m_nMin;
  long long offset, travel;
  if (m_bHorizontal) {
    // Floor of 1 avoids dividing by zero when the thumb is as wide as the control.
    travel = std::max(1, GetWidth() - static_cast<int>(m_szThumb.cx));
    // Measured from where the thumb's centre sits at the minimum, so clicking lands the thumb
    // centre under the pointer.
    offset = pt.x - m_rcItem.left - m_szThumb.cx / 2;
  } else {
    travel = std::max(1, GetHeight() - static_cast<int>(m_szThumb.cy));
    offset = m_rcItem.bottom - pt.y - m_szThumb.cy / 2;
  }
  // Clamped so clicks beyond either end give min or max.
  offset = std::min(travel, std::max(0LL, offset));
  // Rounds to the nearest value. Example: width 110, thumb 10, range 0..100, pt.x = left + 58
  // gives offset 53 and (5300 + 50) / 100 = 53.
  return m_nMin + static_cast<int>((offset * range + travel / 2) / travel);
}

void CSliderUI::ChangeByUser(int nValue) {
  const int old = m_nValue;
  SetValue(nValue);
  // Notifies only when clamping and SetValue left a different value. Example: pressing the right
  // arrow at max sends nothing.
  if (m_nValue != old && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_VALUECHANGED);
}

void CSliderUI::DoEvent(TEventUI& event) {
  // A disabled slider swallows mouse events but still lets the rest reach the switch.
  if (!IsEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      // Capturing makes later mouse moves drag the value until the button is released.
      m_uButtonState |= UISTATE_CAPTURED;
      ChangeByUser(ValueAt(event.ptMouse));
      Invalidate();
      return;
    case UIEVENT_MOUSEMOVE:
      // Heard at every step, so what the slider drives follows the drag.
      if (m_uButtonState & UISTATE_CAPTURED) ChangeByUser(ValueAt(event.ptMouse));
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        // Releasing ends the drag and applies the value at the release point.
        m_uButtonState &= ~UISTATE_CAPTURED;
        ChangeByUser(ValueAt(event.ptMouse));
        Invalidate();
      }
      return;
    case UIEVENT_SCROLLWHEEL:
      // HIWORD of wParam is the signed wheel delta: forward steps up, backward steps down, by one
      // step per message.
      ChangeByUser(m_nValue + (static_cast<short>(HIWORD(event.wParam)) > 0 ? m_nStep : -m_nStep));
      return;
    case UIEVENT_KEYDOWN:
      if (event.chKey == VK_RIGHT || event.chKey == VK_UP) ChangeByUser(m_nValue + m_nStep);
      if (event.chKey == VK_LEFT || event.chKey == VK_DOWN) ChangeByUser(m_nValue - m_nStep);
      return;
    case UIEVENT_MOUSEENTER:
      m_uButtonState |= UISTATE_HOT;
      Invalidate();
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      return;
    case UIEVENT_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
      return;
    default:
      // Events the slider does not handle go to the progress bar's handling.
      CProgressUI::DoEvent(event);
  }
}

void CSliderUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (EqualsNoCase(pstrName, _T("thumbsize"))) {
    SetThumbSize(ParseSize(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("thumbimage"))) {
    SetThumbImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("thumbhotimage"))) {
    SetThumbHotImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("thumbpushedimage"))) {
    SetThumbPushedImage(pstrValue);
  } else if (EqualsNoCase(pstrName, _T("thumbcolor"))) {
    SetThumbColor(ParseColor(pstrValue));
  } else if (EqualsNoCase(pstrName, _T("step"))) {
    SetChangeStep(ParseInt(pstrValue));
  } else {
    CProgressUI::SetAttribute(pstrName, pstrValue);
  }
}

void CSliderUI::PaintStatusImage(HDC hDC) {
  CProgressUI::PaintStatusImage(hDC);
  const RECT thumb = GetThumbRect();
  const CDuiString* image = &m_sThumbImage;
  // Pushed image beats hot, hot beats normal, and each is skipped when not set.
  if ((m_uButtonState & UISTATE_CAPTURED) && !m_sThumbPushedImage.IsEmpty()) {
    image = &m_sThumbPushedImage;
  } else if ((m_uButtonState & UISTATE_HOT) && !m_sThumbHotImage.IsEmpty()) {
    image = &m_sThumbHotImage;
  }
  // DrawImageString also returns true when the thumb is outside the paint area, so the colour
  // fallback runs only for an unset or unloadable image.
  if (!image->IsEmpty() &&
      CRenderEngine::DrawImageString(hDC, m_pManager, thumb, m_rcPaint, *image)) {
    return;
  }
  CRenderEngine::DrawColor(hDC, thumb, m_dwThumbColor);
}

}  // namespace DuiLib
