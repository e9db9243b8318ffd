#include "mainframe/image_show.h"

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>
#include <wchar.h>

namespace DuiLib {

CImageUI::CImageUI() : favicon_(nullptr) {}

CImageUI::~CImageUI() {
  delete favicon_;
}

LPCTSTR CImageUI::GetClass() const {
  return _T("ImageUI");
}

LPVOID CImageUI::GetInterface(LPCTSTR pstrName) {
  if (_wcsicmp(pstrName, _T("ImageShow")) == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

void CImageUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (_wcsicmp(pstrName, _T("bkicon")) == 0) {
    SetBkImage(pstrValue);
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

void CImageUI::SetFavicon(const void* bytes, size_t byte_count) {
  delete favicon_;
  favicon_ = CRenderEngine::GdiplusLoadImage(const_cast<void*>(bytes), byte_count);
  Invalidate();
}

bool CImageUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  // A favicon once given replaces the skin's icon for good, even when a later one fails.
  if (favicon_) SetBkImage(_T(""));
  const bool result = CControlUI::DoPaint(hDC, rcPaint, pStopControl);
  if (favicon_) {
    // rcPaint is the window's dirty area, which may span the whole tab: the favicon goes
    // on the control's own rectangle, clipped to what is being painted.
    RECT visible;
    if (::IntersectRect(&visible, &m_rcItem, &rcPaint)) {
      const int saved = ::SaveDC(hDC);
      ::IntersectClipRect(hDC, visible.left, visible.top, visible.right, visible.bottom);
      {
        Gdiplus::Graphics graphics(hDC);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQuality);
        graphics.DrawImage(favicon_, static_cast<INT>(m_rcItem.left),
                           static_cast<INT>(m_rcItem.top),
                           static_cast<INT>(m_rcItem.right - m_rcItem.left),
                           static_cast<INT>(m_rcItem.bottom - m_rcItem.top));
      }
      ::RestoreDC(hDC, saved);
    }
  }
  return result;
}

}  // namespace DuiLib
